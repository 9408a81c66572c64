/*
 * Builds the addresses and credentials for local server requests and interprets the common answer
 * shapes. A host or port that fails the checks yields an empty address, and that emptiness is
 * passed along up to the request instead of raising an error. The answer helpers look at the body
 * alone, so callers check the status separately or use written(), which does both.
 */
#include "localserver/localserverlink.h"

#include "core/log.h"
#include "core/records/jsonfields.h"
#include "core/textforms.h"

namespace zelmo::localserver {

namespace {

// A host name, an IPv4 address or a bracketed IPv6 address: nothing that could carry a
// path, a query, a user or a second port into the URL.
bool plainHost(const QString &host)
{
    const auto nameCharacter = [](QChar c) { return isAsciiLetterOrDigit(c) || c == u'.' || c == u'_' || c == u'-'; };
    const auto ipv6Character = [](QChar c) {
        return isAsciiDigit(c) || (c.unicode() >= u'a' && c.unicode() <= u'f') || (c.unicode() >= u'A' && c.unicode() <= u'F')
               || c == u':' || c == u'.';
    };
    // Colons are accepted only between brackets: "[::1]" passes, while "shop:81" fails because a
    // name may not contain one. Text that both starts with "[" and ends with "]" has at least two
    // characters, so the slice length cannot be negative.
    if (host.startsWith(u'[') && host.endsWith(u']'))
        return everyCharacter(QStringView(host).sliced(1, host.size() - 2), ipv6Character);
    return everyCharacter(host, nameCharacter);
}

bool plainPort(const QString &port)
{
    // The digit test is needed because toInt() gives 0 for text such as "abc", which would pass
    // the range check. The length limit keeps the number within an int, and "70000" is then
    // stopped by the upper bound.
    return port.size() <= 5 && everyCharacter(port, isAsciiDigit) && port.toInt() <= 65535;
}

} // namespace

QString baseAddressFor(const AppState &state, const QString &address)
{
    const QString port = state.port.value_or(QString());
    if (!plainHost(address) || !plainPort(port))
        return QString();
    return QStringLiteral("http://") + address + QLatin1Char(':') + port + QStringLiteral("/datasnap/rest/")
           + encodePathSegment(state.serverClass);
}

QString url(const AppState &state, const QString &encodedMethodPath)
{
    const QString base = baseAddressFor(state, state.serverAddress);
    // An empty base must not be joined to the path, or callers could no longer recognise the
    // rejected address.
    return base.isEmpty() ? QString() : base + encodedMethodPath;
}

QByteArray authorizationValue(const AppState &state)
{
    const QString user = state.userNameAuth.value_or(QString());
    const QString password = state.passwordAuth.value_or(QString());
    registerSecret(user);
    registerSecret(password);
    const QByteArray value = basicAuthorization(user, password);
    // "Basic " is six characters long, so mid(6) leaves the Base64 part. For the user "a" and the
    // password "b" that is "YTpi", which is registered as well because it decodes straight back to
    // both.
    registerSecret(QString::fromLatin1(value.mid(6)));
    return value;
}

HttpRequest get(const AppState &state, const QString &encodedMethodPath)
{
    return HttpRequest::get(url(state, encodedMethodPath)).header("authorization", authorizationValue(state));
}

HttpRequest post(const AppState &state, const QString &encodedMethodPath)
{
    return HttpRequest::post(url(state, encodedMethodPath)).header("authorization", authorizationValue(state));
}

std::optional<QString> filterValue(const QString &value)
{
    if (!quotedFilterValue(value))
        return std::nullopt;
    // The quotes are added after encoding and stay literal: A1 becomes 'A1'.
    return QLatin1Char('\'') + encodeWithinSegment(value) + QLatin1Char('\'');
}

WriteOutcome writeOutcome(const HttpAnswer &answer)
{
    const auto document = answer.json();
    if (!document || !document->is_object())
        return WriteOutcome::Unreadable;
    const auto result = document->find("result");
    if (result == document->end() || !result->is_array())
        return WriteOutcome::Unreadable;
    // One matching element anywhere in the list is enough, so ["x","777"] is Written. The number
    // 777 is not text, and [777] is Refused.
    for (const auto &element : *result)
        if (element.is_string() && element.get_ref<const std::string &>() == "777")
            return WriteOutcome::Written;
    return WriteOutcome::Refused;
}

nlohmann::ordered_json rows(const HttpAnswer &answer)
{
    auto document = answer.json();
    // Only the outer shape is checked: an empty list is valid, and the rows themselves may be
    // anything. The error texts quote up to 200 characters of the body, so a caller whose answer
    // holds secrets must not print them.
    if (!document)
        throw jsonfield::JsonFieldError(QStringLiteral("resposta não é JSON: ") + answer.body.left(200));
    if (!document->is_array())
        throw jsonfield::JsonFieldError(QStringLiteral("resposta não é uma lista: ") + answer.body.left(200));
    // document is not const, so the parsed list can be moved out of the optional instead of
    // copied.
    return std::move(*document);
}

QString jsonText(const nlohmann::ordered_json &value)
{
    return QString::fromStdString(value.dump());
}

} // namespace zelmo::localserver
