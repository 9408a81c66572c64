#pragma once
// Updating the app: download the newer installer with progress and cancel, ask whether to
// install it, start it and close the app. The update screen shows this object's state
// (downloading, progress) and redraws on changed().
//
// The installer is code from the network, so: only an https installerUrl is downloaded;
// the file at installerPath is replaced only by a whole installer (the downloader writes
// elsewhere first); only a download that completed in this run is ever started.

#include "core/context.h"

#include <QObject>
#include <chrono>
#include <functional>

namespace zelmo {

// An address the installer may come from: https with a host.
bool installerUrlAllowed(const QString &url);

class UpdateFlow : public QObject {
    Q_OBJECT
public:
    // How long the app waits after starting the installer before it closes.
    static constexpr std::chrono::milliseconds closeDelay{800};
    // Switches the keep-the-display-awake request on (true) or off (false).
    using KeepAwake = std::function<void(bool)>;

    UpdateFlow(Context &ctx, KeepAwake keepAwake, QObject *parent = nullptr);
    ~UpdateFlow() override;

    bool downloading() const { return m_downloading; }
    // Floor of received / total in percent; 0 while the total is not announced.
    int downloadProgress() const { return m_progress; }
    bool totalKnown() const { return m_totalKnown; }
    qint64 receivedBytes() const { return m_received; }

    // "Atualizar": logs, keeps the display awake while downloading, and after a whole
    // download asks "Deseja instalar?"; "Sim" installs. Ignored while a download runs.
    QCoro::Task<void> startUpdate();
    // Downloads installerUrl to installerPath; true only for a whole file with status 200.
    // A failure (other than a cancel or another 2xx status) shows the download warning.
    QCoro::Task<bool> downloadFile();
    // Starts the installer and asks the app to close closeDelay later.
    QCoro::Task<void> installFile();
    // "Cancelar": stops the running download ("Cancelado pelo usuário").
    void cancel();

    void setCloseDelayForTests(std::chrono::milliseconds delay) { m_closeDelay = delay; }

signals:
    void changed();
    // The installer runs: close the window, which ends the app.
    void closeAppRequested();

private:
    void onProgress(qint64 received, qint64 total);
    void setDownloading(bool downloading);
    void resetProgress();

    Context &m_ctx;
    KeepAwake m_keepAwake;
    bool m_downloading = false;
    int m_progress = 0;
    bool m_totalKnown = false;
    qint64 m_received = 0;
    bool m_cancelRequested = false;
    bool m_transferRunning = false;
    std::chrono::milliseconds m_closeDelay = closeDelay;
};

} // namespace zelmo
