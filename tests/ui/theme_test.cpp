// The palette's hexadecimal colours, the card's shadow opacity and the dot grid.
#include "ui/AppTheme.h"
#include "ui/DotGridBackground.h"
#include "ui/RetroCard.h"

#include <QLabel>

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

TEST(DotGrid, DotsEveryTwentyFromTheTopLeft) {
    const QList<QPoint> exact = DotGridBackground::dotOrigins(QSize(1000, 800));
    EXPECT_EQ(exact.size(), 2000);
    EXPECT_EQ(exact.front(), QPoint(0, 0));
    EXPECT_EQ(exact.back(), QPoint(980, 780));

    const QList<QPoint> wider = DotGridBackground::dotOrigins(QSize(1001, 800));
    EXPECT_EQ(wider.size(), 51 * 40);
    EXPECT_EQ(wider.back(), QPoint(1000, 780));

    EXPECT_TRUE(DotGridBackground::dotOrigins(QSize(0, 800)).isEmpty());
    EXPECT_TRUE(DotGridBackground::dotOrigins(QSize(1000, -1)).isEmpty());
    EXPECT_EQ(DotGridBackground::dotOrigins(QSize(1, 1)).size(), 1);
}

}  // namespace
