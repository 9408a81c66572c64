#pragma once
// Small JSON and text helpers shared by the sandbox's services.

#include "netserver/httpserver.h"

#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace zelmo::sandbox {

using Json = nlohmann::ordered_json;

inline std::string str(const QString &text) { return text.toStdString(); }
inline QString qstr(const std::string &text) { return QString::fromStdString(text); }

// The body as JSON, or nothing when it is not JSON.
std::optional<Json> parseJson(const QByteArray &body);
// The JSON text (UTF-8, invalid bytes replaced).
QByteArray dumpJson(const Json &value);

net::ServerResponse jsonAnswer(const Json &value, int status = 200);
// {"error": {"code": code, "message": message}}, the error form of the HTTPS services.
net::ServerResponse errorAnswer(int status, const QString &code, const QString &message);

// A JSON value as text: strings as they are, numbers and flags in their JSON form, null "".
QString textOf(const Json &value);
// A member of an object as text, or `fallback` when the object lacks it or it is null.
QString textAt(const Json &object, const char *key, const QString &fallback = QString());

// ISO-8601 UTC with milliseconds, as iFood writes its times: 2025-03-05T22:07:45.123Z.
QString isoUtc(const QDateTime &moment);
QString newUuid();
// A name-based UUID, the same for the same name on every run.
QString stableUuid(const QString &name);
// Money kept in cents and sent as reais (JSON numbers): 4250 -> 42.5.
double reais(qint64 cents);
// Text of random digits / upper-case letters and digits.
QString randomDigits(int count);
QString randomToken(int count);

} // namespace zelmo::sandbox
