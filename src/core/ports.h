#pragma once
// The outside world behind small interfaces. Production adapters live in ui/;
// tests use the fakes of tests/support/.

#include "core/pagenames.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QCoro/QCoroTask>
#include <functional>
#include <optional>

namespace zelmo {

// Dialogs a flow can show and wait for. Every way a dialog can close resolves
// the awaited task, so a flow never hangs on a dialog that is gone.
class Dialogs {
public:
    enum class Overlay { Loading, FullScreenLoading, Block };
    virtual ~Dialogs() = default;
    // Completes when the user pressed "Entendi" (the only way to close it).
    virtual QCoro::Task<void> warning(QString message) = 0;
    // true for "Sim", false for "Cancelar", no answer when closed otherwise.
    virtual QCoro::Task<std::optional<bool>> confirm(QString title, QString message) = 0;
    // Waiting overlays: shown until the caller closes them.
    virtual void openOverlay(Overlay overlay) = 0;
    virtual void closeOverlay() = 0;
};

// A page to show: its name (one of pages::, core/pagenames.h) and its properties.
struct Page {
    QString name;
    QVariantMap properties;
    static Page error(const QString &title, const QString &message)
    {
        return {pages::error, {{QStringLiteral("title"), title}, {QStringLiteral("message"), message}}};
    }
    bool operator==(const Page &) const = default;
};

class Navigator {
public:
    enum class Transition { SlideFromRight, SlideFromLeft, Default };
    virtual ~Navigator() = default;
    // Opens the page on top of the stack.
    virtual void push(Page page, Transition transition = Transition::SlideFromRight) = 0;
    // Opens the page on top and completes with its result when it is closed.
    virtual QCoro::Task<QVariant> pushForResult(Page page, Transition transition = Transition::SlideFromRight) = 0;
    // Replaces every page with this one (nothing left below it).
    virtual void replaceAll(Page page, Transition transition = Transition::Default) = 0;
    // Closes the top page, handing its result to whoever awaits it.
    virtual void pop(QVariant result = {}) = 0;
    // Opens a bottom sheet.
    virtual void openSheet(Page page) = 0;
};

// Per-user typed values by key. A read of a key whose stored type differs from the
// asked one reports an error text instead of a value.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;
    virtual bool contains(const QString &key) const = 0;
    virtual QVariant value(const QString &key) const = 0;   // invalid QVariant when absent
    virtual void setValue(const QString &key, const QVariant &value) = 0;
    virtual void remove(const QString &key) = 0;
    // Empty when the store can be used, else the store's error text.
    virtual QString error() const = 0;
    virtual void sync() = 0;
};

// Protected per-user credential store (keychain, or the owner-only fallback file).
class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    virtual QCoro::Task<bool> write(QString key, QString secret) = 0;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // Several secrets, in the order given; true when every one was written. A store that can
    // keeps them with one write; by default they are written one after another.
    virtual QCoro::Task<bool> writeAll(QList<std::pair<QString, QString>> secrets);
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString &text) = 0;
};

class Launcher {
public:
    virtual ~Launcher() = default;
    virtual bool openUrl(const QString &url) = 0;
    virtual bool openFile(const QString &path) = 0;
};

class AlarmPlayer {
public:
    virtual ~AlarmPlayer() = default;
    virtual QStringList outputDevices() const = 0;
    virtual bool isPlaying() const = 0;
    virtual void play(double volume) = 0;
    virtual void stop() = 0;
};

class MachineId {
public:
    virtual ~MachineId() = default;
    // The raw machine id as the platform keeps it (may hold braces); empty when missing.
    virtual QString read() const = 0;
};

// How one download ended.
struct DownloadResult {
    int status = 0;          // the answer's HTTP status; 0 when none arrived
    bool cancelled = false;  // cancel() stopped it
    QString error;           // why it failed (transport, TLS, incomplete, file); empty when it did not
    // The whole file arrived with status 200 and now is at the path.
    bool complete() const { return status == 200 && !cancelled && error.isEmpty(); }
};

class Downloader {
public:
    virtual ~Downloader() = default;
    // Downloads url to path; progress(received, total) is called as data arrives (total
    // -1 while unknown). The file at path is replaced only by a whole file that arrived
    // with status 200: a cancelled, broken or refused download leaves it as it was.
    virtual QCoro::Task<DownloadResult> download(QString url, QString path,
                                                 std::function<void(qint64, qint64)> progress) = 0;
    // Stops the running download; it completes as cancelled.
    virtual void cancel() = 0;
};

// One line to the shop's remote log. Never fails.
class RemoteLog {
public:
    virtual ~RemoteLog() = default;
    virtual QCoro::Task<void> write(QString message) = 0;
};

} // namespace zelmo
