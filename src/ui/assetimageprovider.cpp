#include "ui/assetimageprovider.h"

#include <QHash>
#include <QImageReader>
#include <algorithm>
#include <future>
#include <mutex>
#include <optional>

namespace zelmo {

namespace {

QImage readAsset(const QString &id, const QSize &requestedSize)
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
    QImage image = reader.read();
    // Handed over in the format the scene graph draws from, which would otherwise convert
    // it on the GUI thread: for the artwork read ahead, that work stays on the reading thread.
    if (!image.isNull())
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return image;
}

// The images read ahead, each handed out once: the pixmap cache keeps it from then on, and
// nothing here holds it after that.
struct Prefetched {
    std::mutex mutex;
    std::future<QHash<QString, QImage>> reading;   // valid until the first request
    QHash<QString, QImage> images;

    std::optional<QImage> take(const QString &id)
    {
        const std::lock_guard lock(mutex);
        if (reading.valid())
            images = reading.get();   // waits for the reading thread, once
        const auto found = images.constFind(id);
        if (found == images.cend())
            return std::nullopt;
        QImage image = *found;
        images.erase(found);
        return image;
    }

    int release()
    {
        const std::lock_guard lock(mutex);
        if (reading.valid())
            images = reading.get();
        const auto count = std::count_if(images.cbegin(), images.cend(), [](const QImage &image) { return !image.isNull(); });
        images = {};
        return int(count);
    }
};

Prefetched &prefetched()
{
    static Prefetched instance;
    return instance;
}

} // namespace

AssetImageProvider::AssetImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage AssetImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    std::optional<QImage> ahead;
    if (requestedSize.width() <= 0 && requestedSize.height() <= 0)
        ahead = prefetched().take(id);
    const QImage image = ahead && !ahead->isNull() ? *ahead : readAsset(id, requestedSize);
    if (size)
        *size = image.size();
    return image;
}

void prefetchAssetImages(const QStringList &names)
{
    Prefetched &store = prefetched();
    const std::lock_guard lock(store.mutex);
    if (store.reading.valid() || !store.images.isEmpty())
        return;
    store.reading = std::async(std::launch::async, [names] {
        QHash<QString, QImage> images;
        for (const QString &name : names)
            images.insert(name, readAsset(name, {}));
        return images;
    });
}

int releasePrefetchedAssetImages()
{
    return prefetched().release();
}

} // namespace zelmo
