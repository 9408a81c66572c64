#pragma once
// The downloader port over the network: HTTPS only, TLS verified with the system's CAs
// and the installation's extra ones, the body written to a temporary file beside the
// target and moved into place only when the whole file arrived with status 200 (and the
// announced size, when there was one). A cancelled, broken or refused download leaves the
// target as it was, so a half-written installer can never be started.

#include "core/ports.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <chrono>

class QNetworkReply;

namespace zelmo {

class NetworkDownloader : public QObject, public Downloader {
    Q_OBJECT
public:
    // A download that receives nothing for this long fails.
    static constexpr std::chrono::milliseconds stallLimit{30000};

    // tls: the settings that trust the installation's extra CAs besides the system's
    // (Http::tlsConfiguration()); a null one trusts the system's alone.
    explicit NetworkDownloader(QSslConfiguration tls = {}, QObject *parent = nullptr);

    QCoro::Task<DownloadResult> download(QString url, QString path,
                                         std::function<void(qint64, qint64)> progress) override;
    void cancel() override;

    void setStallLimitForTests(std::chrono::milliseconds limit) { m_stallLimit = limit; }

private:
    QNetworkAccessManager m_manager;
    QSslConfiguration m_tls;
    QPointer<QNetworkReply> m_reply;
    bool m_cancelled = false;
    std::chrono::milliseconds m_stallLimit = stallLimit;
};

} // namespace zelmo
