#include "ui/assetimageprovider.h"

#include <QImageReader>

namespace zelmo {

AssetImageProvider::AssetImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage AssetImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    QImageReader reader(QStringLiteral(":/Zelmo/assets/img/") + id + QStringLiteral(".png"), "png");
    reader.setAutoDetectImageFormat(false);
    const QSize full = reader.size();
    if (full.isValid() && (requestedSize.width() > 0 || requestedSize.height() > 0)) {
        // A requested width or height alone keeps the image's proportions.
        QSize scaled = requestedSize;
        if (scaled.width() <= 0)
            scaled.setWidth(qMax(1, full.width() * scaled.height() / full.height()));
        else if (scaled.height() <= 0)
            scaled.setHeight(qMax(1, full.height() * scaled.width() / full.width()));
        reader.setScaledSize(scaled);
    }
    const QImage image = reader.read();
    if (size)
        *size = image.size();
    return image;
}

} // namespace zelmo
