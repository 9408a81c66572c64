/*
 * Keeps an ordered list of injected faults and decides which one, if any, applies to a request. A
 * fault is read and checked from JSON, added to the list, and then taken by matching requests
 * until its count runs out. The order of adding is the order of priority, and the counters live in
 * the table, so handing out a fault also changes it.
 */
#include "sandbox/faulttable.h"

namespace zelmo::sandbox {

QStringList FaultTable::services()
{
    return {QStringLiteral("local"), QStringLiteral("registry"), QStringLiteral("ifood"), QStringLiteral("cloud")};
}

// On refusal it returns nothing and puts the reason in error, which must not be null; on success
// error is left untouched. Absent fields keep the defaults of Fault, so a body without a count
// works for one request.
std::optional<Fault> Fault::fromJson(const Json &body, QString *error)
{
    if (!body.is_object()) {
        *error = QStringLiteral("the body must be a JSON object");
        return std::nullopt;
    }
    Fault fault;
    fault.service = textAt(body, "service");
    if (!FaultTable::services().contains(fault.service)) {
        *error = QStringLiteral("\"service\" must be one of %1").arg(FaultTable::services().join(QStringLiteral(", ")));
        return std::nullopt;
    }
    // A null is refused here, whereas the other optional fields treat null as absent.
    if (body.contains("pathPrefix") && !body["pathPrefix"].is_string()) {
        *error = QStringLiteral("\"pathPrefix\" must be a text");
        return std::nullopt;
    }
    fault.pathPrefix = textAt(body, "pathPrefix");
    // Leaves the default in place for an absent or null key. The range is tested on 64 bits before
    // narrowing: 4294967596 would otherwise turn into 300 as an int.
    auto number = [&](const char *key, int min, int max, int *out) {
        if (!body.contains(key) || body[key].is_null())
            return true;
        if (!body[key].is_number_integer() || body[key].get<qint64>() < min || body[key].get<qint64>() > max) {
            *error = QStringLiteral("\"%1\" must be a whole number from %2 to %3").arg(QLatin1String(key)).arg(min).arg(max);
            return false;
        }
        *out = body[key].get<int>();
        return true;
    };
    if (!number("status", 100, 599, &fault.status) || !number("delayMs", 0, 600000, &fault.delayMs)
        || !number("count", 0, 1000000, &fault.count))
        return std::nullopt;
    if (body.contains("drop") && !body["drop"].is_null()) {
        if (!body["drop"].is_boolean()) {
            *error = QStringLiteral("\"drop\" must be true or false");
            return std::nullopt;
        }
        fault.drop = body["drop"].get<bool>();
    }
    if (body.contains("dropAfterWork") && !body["dropAfterWork"].is_null()) {
        if (!body["dropAfterWork"].is_boolean()) {
            *error = QStringLiteral("\"dropAfterWork\" must be true or false");
            return std::nullopt;
        }
        fault.dropAfterWork = body["dropAfterWork"].get<bool>();
    }
    if (body.contains("body") && !body["body"].is_null()) {
        // Remembered separately, so an empty body can be told from none. A text is kept as its
        // plain characters; other values are kept as serialized JSON.
        fault.hasBody = true;
        fault.body = body["body"].is_string() ? QByteArray::fromStdString(body["body"].get<std::string>())
                                              : dumpJson(body["body"]);
    }
    // A body or count alone would change nothing about the answer, so it is refused.
    if (fault.status == 0 && fault.delayMs == 0 && !fault.drop && !fault.dropAfterWork) {
        *error = QStringLiteral("a fault needs a \"status\", a \"delayMs\", \"drop\" or \"dropAfterWork\"");
        return std::nullopt;
    }
    return fault;
}

Json Fault::toJson() const
{
    Json out = {{"id", id}, {"service", str(service)}, {"pathPrefix", str(pathPrefix)}};
    if (status)
        out["status"] = status;
    out["delayMs"] = delayMs;
    out["drop"] = drop;
    if (dropAfterWork)
        out["dropAfterWork"] = true;
    if (hasBody)
        out["body"] = body.toStdString();
    out["count"] = count;
    out["hits"] = hits;
    return out;
}

// Ids rise from 1 and are not reused, even after clear().
int FaultTable::add(Fault fault)
{
    fault.id = m_nextId++;
    m_faults.append(fault);
    return fault.id;
}

std::optional<Fault> FaultTable::take(const QString &service, const QString &path)
{
    for (qsizetype i = 0; i < m_faults.size(); ++i) {
        Fault &fault = m_faults[i];
        if (fault.service != service || !path.startsWith(fault.pathPrefix))
            continue;
        if (++fault.hits == 1)
            ++m_faultsHit;
        // Copied before removeAt(), which would leave the reference dangling. With a count of 2,
        // the second call removes the fault and a third falls through to later ones. A count of 0
        // skips the decrement and stays until cleared.
        const Fault used = fault;
        if (fault.count > 0 && --fault.count == 0)
            m_faults.removeAt(i);
        return used;
    }
    return std::nullopt;
}

Json FaultTable::toJson() const
{
    Json list = Json::array();
    for (const Fault &f : m_faults)
        list.push_back(f.toJson());
    return list;
}

} // namespace zelmo::sandbox
