#include "ui/SymbolImage.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <QtMath>

namespace SymbolImage {

QPixmap pixmap(const QString& name, int height, const QColor& color, qreal devicePixelRatio) {
    QSvgRenderer renderer(QStringLiteral(":/icons/%1.svg").arg(name));
    if (!renderer.isValid() || height <= 0) {
        return {};
    }
    const QSizeF drawing = renderer.defaultSize();
    const int width = qMax(1, qRound(height * drawing.width() / qMax<qreal>(1.0, drawing.height())));
    const QSize pixels(qCeil(width * devicePixelRatio), qCeil(height * devicePixelRatio));

    QImage image(pixels, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    // Ink becomes the colour; its darkness is its coverage, so white strokes cut gaps.
    const QRgb ink = color.rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            const int coverage = qAlpha(pixel) * (255 - qGray(pixel)) / 255;
            line[x] = qRgba(qRed(ink), qGreen(ink), qBlue(ink), coverage * color.alpha() / 255);
        }
    }
    QPixmap result = QPixmap::fromImage(image);
    result.setDevicePixelRatio(devicePixelRatio);
    return result;
}

}  // namespace SymbolImage
