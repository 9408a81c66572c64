#include "core/http.h"

#include "core/log.h"
#include "core/records/jsonfields.h"

#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>
#include <QCoro/QCoroNetworkReply>
#include <algorithm>
#include <memory>

namespace zelmo {

namespace {

// A request body that can be read once and not rewound after its first byte: Qt sends a
// request again only when it can rewind its body, so a drop after the body went out ends
// the request with an error instead of a second copy at the server.
class OnceBody : public QIODevice {
public:
    explicit OnceBody(QByteArray data)
        : m_data(std::move(data))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return m_read == 0; }
    qint64 bytesAvailable() const override { return m_data.size() - m_read; }
    bool atEnd() const override { return m_read >= m_data.size(); }

protected:
    qint64 readData(char *out, qint64 max) override
    {
        const qint64 n = std::min<qint64>(max, m_data.size() - m_read);
        std::copy_n(m_data.constData() + m_read, n, out);
        m_read += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_read = 0;
};


bool hasHeader(const Headers &headers, QByteArrayView key)
{
    for (const auto &[k, v] : headers)
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

HttpAnswer substitute(int status, const QString &body)
{
    HttpAnswer answer;
    answer.status = status;
    answer.body = body;
    answer.rawBody = body.toUtf8();
    answer.substitute = true;
    return answer;
}

// Characters kept as they are in a path; everything else is percent-encoded.
bool keptInPath(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArrayView("-._~!$&'()*+,;=:@/").contains(c);
}

bool keptInSegment(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_'
           || c == '~';
}

// What encodePathSegment gives for a value that cannot be a segment: a control character,
// which no encoder here ever emits, so send() knows the URL for one it must not send.
const QString refusedSegment = QStringLiteral("\x7F");

// A URL that must not leave the machine: it holds a control character (a refused segment,
// or a raw line break from outside that no encoder let through).
bool unsendable(const QString &url)
{
    for (const QChar c : url) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

std::chrono::milliseconds scaled(std::chrono::milliseconds duration, double scale)
{
    return std::chrono::milliseconds(std::max<qint64>(1, qint64(double(duration.count()) * scale)));
}

QString percentEncode(const QString &text, bool (*kept)(char))
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char c : text.toUtf8()) {
        if (kept(c)) {
            out.append(c);
        } else {
            const auto b = static_cast<unsigned char>(c);
            out.append('%').append(hex[b >> 4]).append(hex[b & 0xF]);
        }
    }
    return QString::fromLatin1(out);
}

} // namespace

HttpRequest &HttpRequest::text(const QString &value)
{
    body = value.toUtf8();
    bodyKind = BodyKind::Text;
    return *this;
}

HttpRequest &HttpRequest::json(const nlohmann::ordered_json &value)
{
    body = QByteArray::fromStdString(value.dump());
    bodyKind = BodyKind::Text;
    return *this;
}

HttpRequest &HttpRequest::form(const QList<std::pair<QString, QString>> &fields)
{
    QStringList parts;
    for (const auto &[key, value] : fields)
        parts << formEncode(key) + QLatin1Char('=') + formEncode(value);
    body = parts.join(QLatin1Char('&')).toUtf8();
    bodyKind = BodyKind::Form;
    return *this;
}

std::optional<nlohmann::ordered_json> HttpAnswer::json() const
{
    const QByteArray utf8 = body.toUtf8();
    return jsonfield::parseDocument(std::string_view(utf8.constData(), size_t(utf8.size())));
}

Http::Http(QObject *parent)
    : QObject(parent)
{
    // Replies are deleted by send(); no cookies are kept between requests.
    m_manager.setAutoDeleteReplies(false);
    m_manager.setCookieJar(nullptr);
    // The manager's own reply for a connection opened ahead (see preconnect) has no owner.
    connect(&m_manager, &QNetworkAccessManager::finished, this, [](QNetworkReply *reply) {
        if (reply->url().scheme().startsWith(QLatin1String("preconnect")))
            reply->deleteLater();
    });
}

bool Http::addTrustedCaFile(const QString &pemFile, QString *error)
{
    QFile file(pemFile);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("não foi possível abrir %1: %2").arg(pemFile, file.errorString());
        return false;
    }
    file.close();
    // Added by the file's path, the system's roots stay trusted: Qt goes on looking them up
    // in the system's folders as a handshake needs them. Certificates added as a list would
    // replace them, and every service signed by a public CA would be refused.
    QSslConfiguration tls = m_tls.value_or(QSslConfiguration::defaultConfiguration());
    if (!tls.addCaCertificates(pemFile, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString)) {
        if (error)
            *error = QStringLiteral("nenhum certificado PEM em %1").arg(pemFile);
        return false;
    }
    m_tls = std::move(tls);
    return true;
}

void Http::preconnect(const QStringList &urls)
{
    for (const QString &text : urls) {
        const QUrl url(text);
        if (!url.isValid() || url.host().isEmpty() || url.scheme() != QLatin1String("https"))
            continue;
        // HTTP/1.1 as the requests speak it, so that the first one takes this connection.
        QSslConfiguration tls = m_tls.value_or(QSslConfiguration::defaultConfiguration());
        tls.setAllowedNextProtocols({QSslConfiguration::NextProtocolHttp1_1});
        m_manager.connectToHostEncrypted(url.host(), quint16(url.port(443)), tls);
    }
}

QCoro::Task<HttpAnswer> Http::send(HttpRequest request)
{
    const QString url = request.url;
    HttpAnswer answer = co_await exchange(std::move(request));
    emit answered(url, answer);
    co_return answer;
}

QCoro::Task<HttpAnswer> Http::exchange(HttpRequest request)
{
    if (unsendable(request.url))
        co_return substitute(500, request.errorPrefix + QStringLiteral("endereço inválido: um valor não cabe em um segmento do caminho"));
    const QUrl url = QUrl::fromEncoded(request.url.toUtf8(), QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty() || url.scheme().isEmpty())
        co_return substitute(500, request.errorPrefix + QStringLiteral("endereço inválido"));

    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);   // keeps header case
    // Qt follows redirects by default, carrying the authorization header along and turning
    // a POST into a GET on 301-303: the 3xx itself is the answer.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Plain HTTP (the local server, the registry) leaves the TLS library alone.
    if (url.scheme() == QLatin1String("https"))
        if (m_tls)
            req.setSslConfiguration(*m_tls);
    for (const auto &[key, value] : request.headers)
        req.setRawHeader(key, value);
    if (request.bodyKind != HttpRequest::BodyKind::None && !hasHeader(request.headers, "content-type")) {
        req.setRawHeader("Content-Type", request.bodyKind == HttpRequest::BodyKind::Form
                                             ? "application/x-www-form-urlencoded; charset=utf-8"
                                             : "text/plain; charset=utf-8");
    }

    OnceBody *onceBody = nullptr;
    if (request.sendOnce && request.method != HttpMethod::Get) {
        onceBody = new OnceBody(request.body);
        req.setHeader(QNetworkRequest::ContentLengthHeader, request.body.size());
        req.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    }
    // A write sent once goes out on a connection of its own. On a kept-alive connection the
    // server may close at the moment the write arrives; Qt would resend it, which the body
    // forbids, so the write would fail although it never reached the server. A fresh
    // connection has no such race: a write that fails on it may have been carried out, and
    // only the caller can find out.
    const std::unique_ptr<QNetworkAccessManager, void (*)(QNetworkAccessManager *)> ownManager(
        onceBody ? new QNetworkAccessManager : nullptr, [](QNetworkAccessManager *m) {
            if (m)
                m->deleteLater();
        });
    if (ownManager) {
        ownManager->setAutoDeleteReplies(false);
        ownManager->setCookieJar(nullptr);
    }
    QNetworkAccessManager &manager = ownManager ? *ownManager : m_manager;
    QNetworkReply *raw = nullptr;
    switch (request.method) {
    case HttpMethod::Get:
        raw = manager.get(req);
        break;
    case HttpMethod::Post:
        raw = onceBody ? manager.post(req, onceBody) : manager.post(req, request.body);
        break;
    case HttpMethod::Patch:
        raw = onceBody ? manager.sendCustomRequest(req, "PATCH", onceBody) : manager.sendCustomRequest(req, "PATCH", request.body);
        break;
    }
    if (onceBody)
        onceBody->setParent(raw);
    // Declared after the manager, so the reply goes first (both by deleteLater, in order).
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        raw, [](QNetworkReply *r) { r->deleteLater(); });

    const bool ownDeadline = request.timeout > 0ms;
    const auto deadline = scaled(ownDeadline ? request.timeout : timeouts::backstop60s, m_timeScale);
    // The deadline aborts the reply, which finishes it; the wait itself has no time-out.
    // (QCoro's timed wait resumes on its timer while the reply's "finished", emitted in the
    // same turn of the event loop, is still queued for it; that call then ran on the
    // destroyed wait and crashed the app.)
    bool timedOut = false;
    QTimer deadlineTimer;
    deadlineTimer.setSingleShot(true);
    QObject::connect(&deadlineTimer, &QTimer::timeout, reply.get(), [&timedOut, r = reply.get()] {
        if (r->isFinished())
            return;
        timedOut = true;
        r->abort();
    });
    deadlineTimer.start(deadline);
    co_await qCoro(reply.get()).waitForFinished();
    deadlineTimer.stop();
    if (timedOut) {
        if (ownDeadline)
            co_return substitute(request.timeoutStatus, request.timeoutBody);
        co_return substitute(500, request.errorPrefix
                                      + QStringLiteral("sem resposta em %1 s").arg(timeouts::backstop60s.count() / 1000));
    }

    // Network-level errors (codes below 200: connection, TLS, proxy) are transport failures
    // even when a status line had already arrived: the body may be cut short.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int error = int(reply->error());
    if (!status.isValid() || (error > 0 && error < 200))
        co_return substitute(500, request.errorPrefix + reply->errorString());

    HttpAnswer answer;
    answer.status = status.toInt();
    answer.rawBody = reply->readAll();
    answer.contentType = reply->rawHeader("Content-Type");
    answer.body = decodeBody(answer.rawBody, answer.contentType);
    co_return answer;
}

QString decodeBody(const QByteArray &body, const QByteArray &contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    const QByteArray mime = parts.value(0).trimmed().toLower();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray param = parts[i].trimmed();
        const qsizetype eq = param.indexOf('=');
        if (eq < 0 || param.left(eq).trimmed().toLower() != "charset")
            continue;
        QByteArray charset = param.mid(eq + 1).trimmed();
        if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
            charset = charset.mid(1, charset.size() - 2);
        QStringDecoder decoder(charset.constData(), QStringDecoder::Flag::Stateless);
        if (decoder.isValid())
            return decoder.decode(body);
        return QString::fromLatin1(body);   // a charset we cannot read: keep every byte
    }
    if (mime == "application/json" || mime.endsWith("+json"))
        return QString::fromUtf8(body);
    return QString::fromLatin1(body);
}

QString encodePath(const QString &path)
{
    return percentEncode(path, keptInPath);
}

QString encodePathSegment(const QString &value)
{
    // The URL layer drops "" and ".", climbs a level on ".." and (Qt 6.4, found by the
    // tests here) drops a segment such as ".a" too: one dot first and something else after.
    const bool oneDotFirst = value.startsWith(QLatin1Char('.')) && !value.startsWith(QLatin1String(".."));
    if (value.isEmpty() || value == QLatin1String("..") || oneDotFirst)
        return refusedSegment;
    return encodeWithinSegment(value);
}

QString encodeWithinSegment(const QString &value)
{
    return percentEncode(value, keptInSegment);
}

QString formEncode(const QString &value)
{
    QString encoded = percentEncode(value, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
               || c == '.' || c == '_' || c == '*' || c == ' ';
    });
    return encoded.replace(QLatin1Char(' '), QLatin1Char('+'));
}

bool isHeaderSafe(const QString &value)
{
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

QByteArray basicAuthorization(const QString &user, const QString &password)
{
    return "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();
}

std::optional<QString> quotedFilterValue(const QString &value)
{
    if (value.contains(QLatin1Char('\'')))
        return std::nullopt;
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

} // namespace zelmo
