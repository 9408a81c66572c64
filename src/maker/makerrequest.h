#pragma once
// What the requests to the maker's two services share: the registry server (plain HTTP,
// JSON bodies "par1", "par2", ...) and the cloud API (HTTPS, JSON, bearer token).

#include "core/appstate.h"
#include "core/http.h"

#include <QStringList>
#include <chrono>
#include <initializer_list>
#include <nlohmann/json.hpp>

namespace zelmo::maker {

// The app's acronym at the maker's services.
inline const QString appAcronym = QStringLiteral("QRB");

// Requests that would otherwise wait for ever end after this long, as if the service had
// failed: the start-up and the registration screen must not hang on a silent service.
inline constexpr std::chrono::milliseconds serviceDeadline{30000};

// registryServerUrl + path.
QString registryUrl(const AppState &state, const QString &path);
// cloudApiUrl + path.
QString cloudUrl(const AppState &state, const QString &path);

// {"par1": values[0], "par2": values[1], ...}; a null QString is sent as JSON null.
nlohmann::ordered_json parBody(std::initializer_list<QString> values);

// True when the answer was made here (time-out or transport failure), not by the service.
inline bool substituted(const HttpAnswer &answer)
{
    return answer.substitute;
}

} // namespace zelmo::maker
