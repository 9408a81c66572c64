/*
 * Converts between Qt text, JSON values and HTTP answers, and makes ids, times and random text.
 * Broken JSON becomes an empty optional and a missing member becomes the fallback, while both
 * kinds of answer are written through dumpJson().
 */
#include "sandbox/sandboxjson.h"

#include <QRandomGenerator>
#include <QUuid>

namespace zelmo::sandbox {

std::optional<Json> parseJson(const QByteArray &body)
{
    // The last argument turns exceptions off, so a syntax error gives a discarded value instead.
    Json value = Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

QByteArray dumpJson(const Json &value)
{
    // An indent of -1 writes one compact line, and the replace handler keeps dump() from throwing
    // on invalid UTF-8.
    return QByteArray::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

net::ServerResponse jsonAnswer(const Json &value, int status)
{
    return net::ServerResponse::json(dumpJson(value), status);
}

net::ServerResponse errorAnswer(int status, const QString &code, const QString &message)
{
    return jsonAnswer(Json{{"error", {{"code", str(code)}, {"message", str(message)}}}}, status);
}

QString textOf(const Json &value)
{
    if (value.is_string())
        return qstr(value.get<std::string>());
    if (value.is_null())
        return QString();
    return qstr(value.dump());
}

QString textAt(const Json &object, const char *key, const QString &fallback)
{
    // Lets callers pass the null of a failed parse, or an array, without a check.
    if (!object.is_object())
        return fallback;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return fallback;
    return textOf(*it);
}

QString isoUtc(const QDateTime &moment)
{
    return moment.toUTC().toString(Qt::ISODateWithMs);
}

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString stableUuid(const QString &name)
{
    // Changing this namespace changes every id derived from it.
    static const QUuid space(QStringLiteral("6f1c2a4e-8d3b-4b7a-9f55-2e9c1d0a7b31"));
    return QUuid::createUuidV5(space, name).toString(QUuid::WithoutBraces);
}

double reais(qint64 cents)
{
    return double(cents) / 100.0;
}

QString randomDigits(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(u'0' + QRandomGenerator::global()->bounded(10));
    return text;
}

QString randomToken(int count)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    // sizeof counts the closing zero byte, hence the minus 1: 62 characters, indexes 0 to 61.
    for (int i = 0; i < count; ++i)
        text += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof(alphabet) - 1))]);
    return text;
}

} // namespace zelmo::sandbox
