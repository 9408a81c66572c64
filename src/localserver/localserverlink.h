#pragma once
// How every request to the shop's local server (KX Server 05, DataSnap REST) is made:
// the address "http://" + serverAddress + ":" + port + "/datasnap/rest/" + serverClass +
// method path, the one "authorization" header with the Basic credentials, and the three
// shapes its answers take ("[]" for no rows, a "result" list holding "777" for a good
// write, the version text).

#include "core/appstate.h"
#include "core/http.h"

#include <QString>
#include <optional>

namespace zelmo::localserver {

// "http://" + address + ":" + port + "/datasnap/rest/" + serverClass, or "" when the
// address or the port could change the URL beyond the host and port they name (the HTTP
// client then answers with its transport-error substitute, so the caller fails).
QString baseAddressFor(const AppState &state, const QString &address);
// The base address for `serverAddress` followed by an already encoded method path.
QString url(const AppState &state, const QString &encodedMethodPath);

// "Basic " + Base64(userNameAuth + ":" + passwordAuth).
QByteArray authorizationValue(const AppState &state);

// A GET / POST to `url(state, path)` with the "authorization" header.
HttpRequest get(const AppState &state, const QString &encodedMethodPath);
HttpRequest post(const AppState &state, const QString &encodedMethodPath);

// A filter value between single quotes, encoded so that it cannot leave its place in the
// path; nothing when the value holds a single quote (such a request is not sent).
std::optional<QString> filterValue(const QString &value);

// The answer to a write: "777" in its "result" list, another list, or a body that is not
// an object with a "result" list.
enum class WriteOutcome { Written, Refused, Unreadable };
WriteOutcome writeOutcome(const HttpAnswer &answer);
inline bool written(const HttpAnswer &answer)
{
    return answer.status == 200 && writeOutcome(answer) == WriteOutcome::Written;
}

// The body of a read as a JSON array of rows; throws jsonfield::JsonFieldError when it is not one.
nlohmann::ordered_json rows(const HttpAnswer &answer);
// The body is exactly "[]".
inline bool noRows(const HttpAnswer &answer)
{
    return answer.body == QStringLiteral("[]");
}

// The text of a JSON value for a log line.
QString jsonText(const nlohmann::ordered_json &value);

} // namespace zelmo::localserver
