#include "ui/networkdownloader.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QSslConfiguration>
#include <QUrl>
#include <memory>

namespace zelmo {

namespace {

struct ReplyDeleter {
    void operator()(QNetworkReply *reply) const
    {
        reply->disconnect();
        reply->deleteLater();
    }
};

int statusOf(const QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// The Content-Length of the answer, -1 when it announced none.
qint64 announcedSize(const QNetworkReply *reply)
{
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() ? length.toLongLong() : -1;
}

} // namespace

NetworkDownloader::NetworkDownloader(QSslConfiguration tls, QObject *parent)
    : QObject(parent)
    , m_tls(std::move(tls))
{
}

QCoro::Task<DownloadResult> NetworkDownloader::download(QString url, QString path,
                                                        std::function<void(qint64, qint64)> progress)
{
    DownloadResult result;
    const QUrl target(url, QUrl::StrictMode);
    if (!target.isValid() || target.scheme() != QLatin1String("https") || target.host().isEmpty()) {
        result.error = QStringLiteral("o endereço não usa HTTPS");
        co_return result;
    }
    if (m_reply) {
        result.error = QStringLiteral("outro download em andamento");
        co_return result;
    }

    // Written beside the target, renamed over it only by commit().
    auto file = std::make_unique<QSaveFile>(path);
    file->setDirectWriteFallback(false);
    if (!file->open(QIODevice::WriteOnly)) {
        result.error = file->errorString();
        co_return result;
    }

    QNetworkRequest request(target);
    if (!m_tls.isNull())
        request.setSslConfiguration(m_tls);
    // Never follow a redirect to plain HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The bytes as sent, so that the announced size is the size received.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setTransferTimeout(int(m_stallLimit.count()));

    m_cancelled = false;
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(m_manager.get(request));
    m_reply = reply.get();
    QSaveFile *out = file.get();
    QNetworkReply *in = reply.get();
    qint64 received = 0;
    qint64 written = 0;
    QString writeError;
    // Progress is counted here: the reply's own progress signal is throttled and can stay
    // silent when a download stalls right after its first chunk.
    connect(in, &QNetworkReply::readyRead, this, [in, out, &received, &written, &writeError, &progress] {
        const QByteArray chunk = in->readAll();
        received += chunk.size();
        if (progress)
            progress(received, announcedSize(in));
        // Only the body of a 200 answer can become the file.
        if (statusOf(in) != 200 || !writeError.isEmpty())
            return;
        if (out->write(chunk) != chunk.size())
            writeError = out->errorString();
        written += chunk.size();
    });

    co_await in;
    m_reply = nullptr;

    result.status = statusOf(in);
    const qint64 announced = announcedSize(in);
    if (m_cancelled) {
        result.cancelled = true;
    } else if (in->error() == QNetworkReply::OperationCanceledError) {
        result.error = QStringLiteral("nada recebido por %1 s").arg(m_stallLimit.count() / 1000.0);
    } else if (in->error() != QNetworkReply::NoError) {
        result.error = in->errorString();
    } else if (result.status == 200) {
        const QByteArray rest = in->readAll();
        if (!rest.isEmpty() && writeError.isEmpty()) {
            if (out->write(rest) != rest.size())
                writeError = out->errorString();
            written += rest.size();
            if (progress)
                progress(written, announced);
        }
        if (!writeError.isEmpty())
            result.error = writeError;
        else if (announced >= 0 && written != announced)
            result.error = QStringLiteral("download incompleto: %1 de %2 bytes").arg(written).arg(announced);
        else if (!out->commit())
            result.error = out->errorString();
    }
    if (!result.complete()) {
        out->cancelWriting();
        reply.reset();
        file.reset();   // removes the temporary file; the target stays as it was
    }
    co_return result;
}

void NetworkDownloader::cancel()
{
    if (!m_reply)
        return;
    m_cancelled = true;
    m_reply->abort();
}

} // namespace zelmo
