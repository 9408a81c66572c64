/*
 * Joins the service base addresses held in AppState with request paths, and builds the numbered
 * JSON bodies.
 */
#include "maker/makerrequest.h"

#include "core/records/jsonfields.h"

namespace zelmo::maker {

QString registryUrl(const AppState &state, const QString &path)
{
    return state.registryServerUrl + path;
}

QString cloudUrl(const AppState &state, const QString &path)
{
    return state.cloudApiUrl + path;
}

nlohmann::ordered_json parBody(std::initializer_list<QString> values)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    int index = 1;
    // ordered_json keeps insertion order, so par10 follows par9 instead of sorting in after par1.
    for (const QString &value : values)
        body["par" + std::to_string(index++)] = jsonfield::textOrNull(value);
    return body;
}

} // namespace zelmo::maker
