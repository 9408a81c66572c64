#pragma once
// One HTTP exchange per call, with the deadline the operation names. Callers only ever
// see answers: a time-out becomes a substitute answer (408 and the caller's body text),
// a transport failure a substitute 500 whose body is the error text. Redirects are never
// followed: a 3xx is the answer (credentials never travel to another address, a POST never
// turns into a GET). A request with no deadline of its own still ends, after the backstop.

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QCoro/QCoroTask>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

namespace zelmo {

using namespace std::chrono_literals;

// The deadlines the operations use.
namespace timeouts {
inline constexpr std::chrono::milliseconds none{0};
inline constexpr std::chrono::milliseconds short5s{5000};
inline constexpr std::chrono::milliseconds medium10s{10000};
inline constexpr std::chrono::milliseconds long15s{15000};
// For a request its operation gives no time-out (none): a half-open connection (a server
// that accepted and hangs, a dropped Wi-Fi) ends after this long as a transport failure
// (500 with the caller's prefix), so every flow comes back.
inline constexpr std::chrono::milliseconds backstop60s{60000};
} // namespace timeouts

using Headers = QList<std::pair<QByteArray, QByteArray>>;

enum class HttpMethod { Get, Post, Patch };

struct HttpRequest {
    enum class BodyKind { None, Text, Form };

    HttpMethod method = HttpMethod::Get;
    QString url;        // scheme://host[:port] + encoded path [+ "?" + encoded query]
    Headers headers;    // sent in this order, keys exactly as given
    QByteArray body;
    BodyKind bodyKind = BodyKind::None;
    std::chrono::milliseconds timeout = timeouts::none;   // none: only the backstop applies
    int timeoutStatus = 408;
    QString timeoutBody;
    QString errorPrefix;   // put before the transport error text in the 500 substitute
    // The server must not carry the request out twice (an insert that is not an upsert).
    // Qt sends a request again by itself when the connection drops before the answer, even
    // a POST the server has already carried out; such a request fails instead, as on any
    // transport error, and the caller decides whether to try again.
    bool sendOnce = false;

    HttpRequest &once()
    {
        sendOnce = true;
        return *this;
    }
    HttpRequest &header(QByteArray key, QByteArray value)
    {
        headers.append({std::move(key), std::move(value)});
        return *this;
    }
    // A text body, labelled "text/plain; charset=utf-8" unless a Content-Type header is set.
    HttpRequest &text(const QString &body);
    // A JSON document written with its key order and number forms kept, sent as a text body.
    HttpRequest &json(const nlohmann::ordered_json &body);
    // A form body, fields in the order given.
    HttpRequest &form(const QList<std::pair<QString, QString>> &fields);
    HttpRequest &withTimeout(std::chrono::milliseconds deadline, QString body, int status = 408)
    {
        timeout = deadline;
        timeoutBody = std::move(body);
        timeoutStatus = status;
        return *this;
    }
    HttpRequest &onTransportError(QString prefix)
    {
        errorPrefix = std::move(prefix);
        return *this;
    }

    static HttpRequest make(HttpMethod method, QString url)
    {
        HttpRequest request;
        request.method = method;
        request.url = std::move(url);
        return request;
    }
    static HttpRequest get(QString url) { return make(HttpMethod::Get, std::move(url)); }
    static HttpRequest post(QString url) { return make(HttpMethod::Post, std::move(url)); }
    static HttpRequest patch(QString url) { return make(HttpMethod::Patch, std::move(url)); }
};

struct HttpAnswer {
    int status = 0;
    QString body;            // decoded by the charset of the content type
    QByteArray rawBody;
    QByteArray contentType;
    bool substitute = false; // made here (time-out, transport error), never received

    bool ok() const { return status == 200; }
    // The body parsed as JSON, or nothing when it is not JSON.
    std::optional<nlohmann::ordered_json> json() const;
};

class Http : public QObject {
    Q_OBJECT
public:
    explicit Http(QObject *parent = nullptr);

    // Adds the certificates of a PEM file to the CAs trusted for HTTPS, on top of the
    // system's. Verification itself is never switched off.
    bool addTrustedCaFile(const QString &pemFile, QString *error = nullptr);
    // The TLS settings of the HTTPS requests when extra CAs were added (the installer
    // download trusts the same ones); a null configuration when there are none.
    QSslConfiguration tlsConfiguration() const { return m_tls.value_or(QSslConfiguration()); }

    // Tests shrink every deadline (the backstop included) by this factor; production keeps 1.
    void setTimeScale(double scale) { m_timeScale = scale; }
    double timeScale() const { return m_timeScale; }

    QCoro::Task<HttpAnswer> send(HttpRequest request);

    // Opens the connection to each of these https:// services, its TLS handshake included,
    // ahead of its first request, which then finds it ready. Nothing is sent on it; a
    // service that cannot be reached is left for the request to report. Other addresses are
    // left alone (Qt's plain preconnection is not one the requests would take).
    void preconnect(const QStringList &urls);

signals:
    // Every answer send() gives, substitutes included, with the URL it was for
    // (diagnostics explain failures with it; never log the URL, it may carry a secret).
    void answered(const QString &url, const zelmo::HttpAnswer &answer);

private:
    QCoro::Task<HttpAnswer> exchange(HttpRequest request);
    QNetworkAccessManager m_manager;
    std::optional<QSslConfiguration> m_tls;   // the system's roots and the extra CAs
    double m_timeScale = 1.0;
};

// --- Wire encodings -------------------------------------------------------------------

// Decodes an answer body: the named charset when the content type has one, UTF-8 for
// JSON without a charset, Latin-1 for anything else.
QString decodeBody(const QByteArray &body, const QByteArray &contentType);

// Encodes a path (with its filter expressions) for the URL: a blank becomes %20, "<" and
// ">" %3C and %3E, other characters a path cannot hold are percent-encoded; quotes,
// parentheses, "=", "*", commas and "/" are sent as they are.
QString encodePath(const QString &path);

// Encodes an outside value as exactly one path segment ("/" and "?" included). A value that
// cannot be a segment of its own ("", "." or "..": the URL layer drops "" and ".", climbs
// a level on "..", percent-encoded or not; it drops ".a", one dot and more, too) gives a
// segment that send() refuses: the request is not sent and ends as a transport failure
// (500 with the caller's prefix).
QString encodePathSegment(const QString &value);

// Encodes an outside value as a part of one path segment (a filter value between quotes):
// escaped as encodePathSegment does, never refused (it is not the whole segment).
QString encodeWithinSegment(const QString &value);

// application/x-www-form-urlencoded encoding of one value (blank as "+").
QString formEncode(const QString &value);

// A value that can go into a header line as it is: no line breaks or other control
// characters (a token or id from outside must not add header lines of its own).
bool isHeaderSafe(const QString &value);

// "Basic " + Base64 of the UTF-8 bytes of user + ":" + password.
QByteArray basicAuthorization(const QString &user, const QString &password);

// A filter value between single quotes, or nothing when the value holds a quote of its
// own (such a request must not be sent).
std::optional<QString> quotedFilterValue(const QString &value);

} // namespace zelmo
