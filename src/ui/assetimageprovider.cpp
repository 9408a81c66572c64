#include "ui/assetimageprovider.h"

#include <QHash>
#include <QImageReader>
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
    return reader.read();
}

// The images read ahead: each is handed out once (the pixmap cache keeps it from then on),
// so that the process does not hold a second copy.
struct Prefetched {
    std::mutex mutex;
    std::optional<std::shared_future<QHash<QString, QImage>>> reading;
    QHash<QString, QImage> images;
    bool collected = false;

    std::optional<QImage> take(const QString &id)
    {
        std::shared_future<QHash<QString, QImage>> pending;
        {
            const std::lock_guard lock(mutex);
            if (!reading)
                return std::nullopt;
            pending = *reading;
        }
        const QHash<QString, QImage> &read = pending.get();
        const std::lock_guard lock(mutex);
        if (!collected) {
            images = read;
            collected = true;
        }
        const auto found = images.constFind(id);
        if (found == images.cend())
            return std::nullopt;
        QImage image = *found;
        images.erase(found);
        return image;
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
    if (store.reading)
        return;
    store.reading = std::async(std::launch::async, [names] {
                        QHash<QString, QImage> images;
                        for (const QString &name : names)
                            images.insert(name, readAsset(name, {}));
                        return images;
                    }).share();
}

} // namespace zelmo
