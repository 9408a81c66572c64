/*
 * Masks secrets in log text before it is printed or observed. Values registered at run time are
 * replaced wherever they occur; patterns then catch credentials recognisable by their label. The
 * installed Qt message handler passes each message through redact(), gives the result to the
 * optional sink and prints it to stderr. One mutex guards the secret set and the sink, which may
 * be used from several threads.
 */
#include "core/log.h"

#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <iterator>

namespace zelmo {

Q_LOGGING_CATEGORY(lcApp, "zelmo")

namespace {

// A function-local static is built on first use, so logging from another file's static initialiser
// finds it ready. The mutex is not recursive: code holding it must not log or call redact().
QMutex &mutex()
{
    static QMutex m;
    return m;
}

QSet<QString> &secrets()
{
    static QSet<QString> s;
    return s;
}

std::function<void(const QString &)> &sink()
{
    static std::function<void(const QString &)> s;
    return s;
}

const QString mask = QStringLiteral("***");

} // namespace

void registerSecret(const QString &secret)
{
    // Very short values would mask ordinary words; they are caught by the patterns.
    if (secret.size() < 4)
        return;
    QMutexLocker lock(&mutex());
    secrets().insert(secret);
}

void clearSecrets()
{
    QMutexLocker lock(&mutex());
    secrets().clear();
}

// Works from exact to general: registered values first, case-sensitively, then the patterns, which
// ignore case. "Authorization: Bearer abc.def" becomes "Authorization: Bearer ***".
QString redact(const QString &text)
{
    QString out = text;
    {
        QMutexLocker lock(&mutex());
        for (const QString &secret : std::as_const(secrets()))
            out.replace(secret, mask);
    }
    // Authorization values.
    static const QRegularExpression auth(QStringLiteral(R"re((\b(?:Bearer|Basic)\s+)[A-Za-z0-9\-._~+/=]+)re"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Most lines name no secret at all: the patterns run only where one of their names is.
    const auto holds = [&out](QLatin1StringView word) { return out.contains(word, Qt::CaseInsensitive); };
    if (holds(QLatin1StringView("bearer")) || holds(QLatin1StringView("basic")))
        out.replace(auth, QStringLiteral("\\1") + mask);
    // JSON fields ("senha": "x") and form or query fields (clientSecret=x) that hold secrets.
    static const QString names = QStringLiteral(
        "(?:senha|password|passwordAuth|userNameAuth|clientSecret|client_secret|accessToken|access_token|"
        "refreshToken|token|cloudLoginPassword|ifoodClientSecret|authorization)");
    // Every name above holds one of these words.
    static constexpr QLatin1StringView words[] = {
        QLatin1StringView("senha"), QLatin1StringView("password"), QLatin1StringView("usernameauth"),
        QLatin1StringView("clientsecret"), QLatin1StringView("client_secret"), QLatin1StringView("token"),
        QLatin1StringView("authorization")};
    // A name added to the list above needs a word here too; otherwise this return skips the
    // patterns for lines that hold only the new name.
    if (std::none_of(std::begin(words), std::end(words), holds))
        return out;
    static const QRegularExpression jsonField(
        QStringLiteral(R"re(("%1"\s*:\s*)"(?:[^"\\]|\\.)*")re").arg(names), QRegularExpression::CaseInsensitiveOption);
    // The pattern steps over escaped quotes, so "senha": "a\"b" is masked whole and does not end
    // at the inner quote.
    out.replace(jsonField, QStringLiteral("\\1\"") + mask + QLatin1Char('"'));
    static const QRegularExpression formField(QStringLiteral(R"re((\b%1=)[^&\s"']+)re").arg(names),
                                              QRegularExpression::CaseInsensitiveOption);
    // The value ends at "&", a blank or a quote: token=abc&page=2 becomes token=***&page=2. A
    // value that opens with a quote does not match and is left to the next pattern.
    out.replace(formField, QStringLiteral("\\1") + mask);
    // Quoted values in filters and key=value texts (senha='x').
    static const QRegularExpression quotedField(QStringLiteral(R"re((\b%1\s*=\s*)'[^']*')re").arg(names),
                                                QRegularExpression::CaseInsensitiveOption);
    out.replace(quotedField, QStringLiteral("\\1'") + mask + QLatin1Char('\''));
    return out;
}

// noquote() keeps Qt from putting quotation marks around the line and escaping its characters.
void consoleLine(const QString &line)
{
    qCInfo(lcApp).noquote() << line;
}

void setLogSink(std::function<void(const QString &)> s)
{
    QMutexLocker lock(&mutex());
    sink() = std::move(s);
}

void installRedactingMessageHandler()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        const QString safe = redact(message);
        std::function<void(const QString &)> observer;
        {
            QMutexLocker lock(&mutex());
            // The sink is copied under the lock and called after its release, so an observer may
            // itself call setLogSink() or registerSecret() without a deadlock.
            observer = sink();
        }
        if (observer)
            observer(safe);
        const char *level = type == QtWarningMsg                            ? "warning: "
                            : (type == QtCriticalMsg || type == QtFatalMsg) ? "error: "
                                                                              : "";
        std::fprintf(stderr, "%s%s\n", level, safe.toLocal8Bit().constData());
        // Qt aborts the program once the handler returns from a fatal message, so the line has to
        // be out by then.
        std::fflush(stderr);
    });
}

} // namespace zelmo
