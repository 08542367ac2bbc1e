// The palette's hexadecimal colours, the card's shadow opacity and the dot grid.
#include "ui/AppTheme.h"
#include "ui/DotGridBackground.h"
#include "ui/RetroCard.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRegion>

#include <gtest/gtest.h>

namespace {

struct HexCase {
    const char* text;
    int r, g, b, alpha;  // out of 255
};

class ColorFromHex : public ::testing::TestWithParam<HexCase> {};

TEST_P(ColorFromHex, Channels) {
    const HexCase c = GetParam();
    const QColor colour = colorFromHex(QString::fromUtf8(c.text));
    EXPECT_EQ(colour.red(), c.r) << c.text;
    EXPECT_EQ(colour.green(), c.g) << c.text;
    EXPECT_EQ(colour.blue(), c.b) << c.text;
    EXPECT_EQ(colour.alpha(), c.alpha) << c.text;
    EXPECT_NEAR(colour.redF(), c.r / 255.0, 1e-4);
    EXPECT_NEAR(colour.alphaF(), c.alpha / 255.0, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, ColorFromHex,
                         ::testing::Values(HexCase{"FF004D", 255, 0, 77, 255},      // bare
                                           HexCase{"#FF004D", 255, 0, 77, 255},     // leading sign dropped
                                           HexCase{"  #ff004d;", 255, 0, 77, 255},  // trimmed at both ends
                                           HexCase{"FFF", 255, 255, 255, 255},   // 4 bits per channel × 17
                                           HexCase{"1A3", 17, 170, 51, 255},     // the same, mixed digits
                                           HexCase{"80FF0000", 255, 0, 0, 128},  // alpha first
                                           HexCase{"GG0000", 0, 0, 0, 255},    // no digit read, 6 characters
                                           HexCase{"12G456", 0, 0, 18, 255},   // reading stops at G
                                           HexCase{"0x1234", 0, 18, 52, 255},  // 0x prefix read, 6 characters
                                           HexCase{"12345", 1, 1, 0, 1},       // other length: the fallback
                                           HexCase{"", 1, 1, 0, 1},            // empty
                                           HexCase{"#", 1, 1, 0, 1},           // nothing left after trimming
                                           HexCase{"F0#0F", 1, 1, 0, 1},       // inner characters stay
                                           HexCase{"E0E0E0", 224, 224, 224, 255}));

TEST(AppTheme, Palette) {
    EXPECT_EQ(AppTheme::background(), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(AppTheme::cardBackground(), QColor(Qt::white));
    EXPECT_EQ(AppTheme::accent(), QColor(0xFF, 0x00, 0x4D));
    EXPECT_EQ(AppTheme::secondaryAccent(), QColor(0x29, 0xAD, 0xFF));
    EXPECT_EQ(AppTheme::success(), QColor(0x00, 0xE4, 0x36));
    EXPECT_EQ(AppTheme::warning(), QColor(0xFF, 0x6B, 0x9D));
    EXPECT_EQ(AppTheme::text(), QColor(0x1D, 0x1D, 0x1D));
    EXPECT_EQ(AppTheme::secondaryText(), QColor(0x5F, 0x57, 0x4F));
    EXPECT_EQ(AppTheme::borderColor(), QColor(Qt::black));
}

TEST(RetroCard, ShadowOpacityMultipliesTheGivenOne) {
    RetroCard black(new QLabel, Qt::black);
    EXPECT_NEAR(black.shadowColor().alphaF(), 0.12, 1e-3);
    RetroCard faint(new QLabel, AppTheme::withOpacity(AppTheme::success(), 0.3));
    EXPECT_NEAR(faint.shadowColor().alphaF(), 0.036, 1e-3);
    EXPECT_EQ(faint.shadowColor().rgb(), AppTheme::success().rgb());
}

// The grid as its definition says, dot by dot: a 2 px antialiased dot at every multiple of 20 px (x, y)
// inside the area, black at 5 %, over `background`.
QImage dotByDot(QSize size, const QColor& background) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0, 0, 0, DotGridBackground::kDotOpacity));
    for (int x = 0; x < size.width(); x += DotGridBackground::kSpacing) {
        for (int y = 0; y < size.height(); y += DotGridBackground::kSpacing) {
            painter.drawEllipse(
                QRectF(x, y, DotGridBackground::kDotDiameter, DotGridBackground::kDotDiameter));
        }
    }
    return image;
}

// The widget's pixels over `background`, painting only `painted` of it (a partial repaint).
QImage rendered(DotGridBackground& grid, const QColor& background, const QRect& painted) {
    QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    grid.render(&image, painted.topLeft(), QRegion(painted), QWidget::RenderFlags());
    return image;
}

TEST(DotGrid, PaintsTheSamePixelsAsTheDotsOneByOne) {
    const QColor background = AppTheme::background();
    DotGridBackground grid;
    grid.resize(1001, 805);
    const QImage expected = dotByDot(grid.size(), background);
    EXPECT_EQ(rendered(grid, background, grid.rect()), expected);
    // A repaint of part of it, not aligned with the grid, keeps the grid anchored at the top-left.
    const QRect part(37, 53, 301, 219);
    EXPECT_EQ(rendered(grid, background, part).copy(part), expected.copy(part));
    // Nothing is drawn between the dots.
    EXPECT_EQ(expected.pixelColor(10, 10), background);
    EXPECT_NE(expected.pixelColor(1000, 800), background);
}

}  // namespace
