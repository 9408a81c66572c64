#pragma once
// The app's own PNG artwork for QML, as "image://assets/<name>" (Theme.image). Read with the
// format named: a reader left to find the format itself first loads every image-format
// plugin of the system (and the libraries behind them) to ask each one, while the start-up
// screen is being built.

#include <QQuickImageProvider>

namespace zelmo {

class AssetImageProvider : public QQuickImageProvider {
public:
    static constexpr auto providerId = "assets";

    AssetImageProvider();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

// Starts reading the named artwork, whole, on a thread of its own. The first request for
// each of them at its own size takes the image read there (waiting for it, if it is still
// being read) instead of reading it again on the GUI thread. Used for the start-up screen's
// artwork, read while the window is being set up.
void prefetchAssetImages(const QStringList &names);

// Lets go of the artwork read ahead that no request took (the window opened on another page
// than the one it was read for, such as the page about a broken installation), waiting for
// the reading thread if it is still at work. Gives how many images it let go.
int releasePrefetchedAssetImages();

} // namespace zelmo
