// What the control interface shows and changes: the whole state (secrets masked) and
// the settings.

#include "sandbox/sandbox.h"

namespace zelmo::sandbox {

namespace {

// Takes the place of a secret's value, so a reader still sees that the column exists.
const char *masked = "***";

// Masks a rendered copy, so the table keeps the real value. A null secretColumn masks nothing, and
// the contains() test avoids adding the column to a row that lacks it.
Json maskedRows(const LocalTable &table, const char *secretColumn)
{
    Json rows = Json::array();
    for (const Json &row : table.rows()) {
        Json shown = table.render(row);
        if (secretColumn && shown.contains(secretColumn))
            shown[secretColumn] = masked;
        rows.push_back(shown);
    }
    return rows;
}

} // namespace

// Builds a tree of orders, items and options from flat tables. Items and options share one table:
// a row whose item_id_principal is null is an item, and another row is an option of the item with
// that item_id. Only one level is followed, so a row whose parent is itself an option does not
// appear here. The item table is scanned again for each order and each item, so the cost grows
// quickly with the data.
Json Sandbox::localOrdersView() const
{
    Json orders = Json::array();
    for (const Json &row : local.orders.rows()) {
        Json order = local.orders.render(row);
        Json items = Json::array();
        for (const Json &itemRow : local.items.rows()) {
            // An order is identified by api and order_id together, so equal ids under two values
            // of api stay apart. The rows are const, where operator[] cannot add a missing key, so
            // each stored row must have these columns, even if null.
            if (itemRow["api"] != row["api"] || itemRow["order_id"] != row["order_id"] || !itemRow["item_id_principal"].is_null())
                continue;
            Json item = local.items.render(itemRow);
            Json options = Json::array();
            for (const Json &optionRow : local.items.rows())
                if (optionRow["api"] == row["api"] && optionRow["order_id"] == row["order_id"]
                    && optionRow["item_id_principal"] == itemRow["item_id"])
                    options.push_back(local.items.render(optionRow));
            item["options"] = options;
            items.push_back(item);
        }
        order["items"] = items;
        // Stays null for an order without a payment. If several rows match, the last one is shown.
        order["payment"] = Json();
        for (const Json &paymentRow : local.payments.rows())
            if (paymentRow["api"] == row["api"] && paymentRow["order_id"] == row["order_id"])
                order["payment"] = local.payments.render(paymentRow);
        orders.push_back(order);
    }
    return orders;
}

Json Sandbox::stateView() const
{
    // Counts the rows that have a parent; the item count below is the remainder. Five rows with
    // three options give itemRows 2 and optionRows 3.
    qint64 optionRows = 0;
    for (const Json &row : local.items.rows())
        optionRows += row["item_id_principal"].is_null() ? 0 : 1;
    // Each inner list is a pair that begins with a string, so nlohmann reads the whole as an
    // object. Json is the ordered variant, so the members are written in this order.
    Json localView = {
        {"orders", localOrdersView()},
        {"counts",
         {{"orders", local.orders.rows().size()},
          {"itemRows", qint64(local.items.rows().size()) - optionRows},
          {"optionRows", optionRows},
          {"paymentRows", local.payments.rows().size()},
          {"tickets", local.tickets.size()},
          {"carts", local.carts.size()},
          {"logLines", local.logLines.size()}}},
        {"productLinks", maskedRows(local.links, nullptr)},
        {"marketplaceConfig", maskedRows(local.config, nullptr)},
        {"products", maskedRows(local.products, nullptr)},
        {"operators", maskedRows(local.operators, "SENHA")},
        {"printers", maskedRows(local.printers, nullptr)},
        {"brands", maskedRows(local.brands, nullptr)},
        {"nfeTerminals", maskedRows(local.nfeTerminals, nullptr)},
        {"tickets", local.tickets},
        {"prints", local.prints},
        {"printControl", maskedRows(local.printControl, nullptr)},
        {"nfe", maskedRows(local.nfeRecords, nullptr)},
        {"logLines", local.logLines}};

    // Each event lands in exactly one of the two lists, in the order of ifood.events, and only
    // acknowledged ones carry a time of acknowledgement.
    Json pending = Json::array(), acknowledged = Json::array();
    for (const IfoodEvent &e : ifood.events) {
        Json event = e.toJson(ifood.merchantId);
        if (e.acknowledged) {
            event["acknowledgedAt"] = str(e.acknowledgedAt);
            acknowledged.push_back(event);
        } else {
            pending.push_back(event);
        }
    }
    // value() gives null when the details lack the member, but throws when they are not an object.
    Json ifoodOrders = Json::array();
    for (const IfoodOrder &o : ifood.orders)
        ifoodOrders.push_back({{"id", str(o.id())},
                               {"displayId", str(o.displayId())},
                               {"status", str(o.status)},
                               {"orderType", o.details.value("orderType", Json())},
                               {"orderTiming", o.details.value("orderTiming", Json())},
                               {"placedAt", str(o.placedAt)},
                               {"details", o.details}});
    Json ifoodView = {{"merchantId", str(ifood.merchantId)},
                      {"merchantName", str(ifood.merchantName)},
                      {"merchantState", str(ifood.merchantState)},
                      {"orders", ifoodOrders},
                      {"events", {{"pending", pending}, {"acknowledged", acknowledged}}}};

    Json makerView = {{"shop", {{"cnpj", str(maker.shopCnpj)}, {"codigo_mm", str(maker.shopCode)}, {"nome", str(maker.shopName)}}},
                      {"devices", maker.devices},
                      {"versionReports", maker.versionReports},
                      {"latestAppVersion", str(maker.latestAppVersion)}};
    // The settings come from settings(), so this view and the settings view cannot differ in form.
    return Json{{"local", localView},
                {"ifood", ifoodView},
                {"registry", makerView},
                {"settings", settings()},
                {"faults", faults.toJson()}};
}

Json Sandbox::settings() const
{
    // Remains null when there is no ifood row. applySettings() reads null the same way, as no row.
    Json config = Json();
    for (const Json &row : local.config.rows())
        if (row["api"] == "ifood")
            config = local.config.render(row);
    return Json{{"serverVersion", str(local.serverVersion)},
                {"latestAppVersion", str(maker.latestAppVersion)},
                {"marketplaceConfig", config},
                {"nfeOutcome", str(local.nfeOutcome)},
                {"nfeQueriesBeforeDecision", local.nfeQueriesBeforeDecision},
                {"merchantState", str(ifood.merchantState)},
                {"tokenLifetimeSeconds", ifood.tokenLifetimeSeconds},
                {"pollOrder", str(ifood.pollOrder)}};
}

// Works in two passes: the first checks the whole body and collects new values in local variables,
// the second stores them. One bad setting therefore changes nothing, even if others in the body
// were good. Returns the reason for a refusal, or empty text when the settings were applied. A new
// setting needs its name in the known list, a check before the first store and an entry in
// settings().
QString Sandbox::applySettings(const Json &body)
{
    if (!body.is_object())
        return QStringLiteral("the body must be a JSON object");
    static const QStringList known = {"serverVersion", "latestAppVersion", "marketplaceConfig", "nfeOutcome",
                                      "nfeQueriesBeforeDecision", "merchantState", "tokenLifetimeSeconds",
                                      "pollOrder"};
    // Refusing unknown names makes a misspelt setting visible instead of silently ignoring it.
    for (const auto &[key, value] : body.items())
        if (!known.contains(qstr(key)))
            return QStringLiteral("unknown setting \"%1\"; known: %2").arg(qstr(key), known.join(QStringLiteral(", ")));
    // Reads a version as bare digits: "1.10.2" becomes "1102". An absent key is no error and
    // leaves *out as it was. A JSON number counts as empty text and is refused, as is a text of
    // dots only.
    auto digits = [&](const char *key, QString *out) -> QString {
        if (!body.contains(key))
            return QString();
        QString text = body[key].is_string() ? qstr(body[key].get<std::string>()) : QString();
        text.remove(u'.');
        if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
            return QStringLiteral("\"%1\" must be a text of digits (dots allowed)").arg(QLatin1String(key));
        *out = text;
        return QString();
    };
    // The local copies start from the current values, so a setting absent from the body is later
    // stored unchanged.
    QString serverVersion = local.serverVersion, latest = maker.latestAppVersion;
    if (QString e = digits("serverVersion", &serverVersion); !e.isEmpty())
        return e;
    if (QString e = digits("latestAppVersion", &latest); !e.isEmpty())
        return e;
    QString outcome = local.nfeOutcome;
    if (body.contains("nfeOutcome")) {
        // A null value arrives as empty text and fails the check below; the letters must be upper
        // case.
        outcome = textAt(body, "nfeOutcome");
        if (!QStringList{"C", "R", "V", "P"}.contains(outcome))
            return QStringLiteral("\"nfeOutcome\" must be C, R, V or P (never decided)");
    }
    int queries = local.nfeQueriesBeforeDecision, lifetime = ifood.tokenLifetimeSeconds;
    // The pairs point at the local copies, so a value accepted here is not yet in force if a later
    // check fails.
    for (auto [key, out] : {std::pair{"nfeQueriesBeforeDecision", &queries}, std::pair{"tokenLifetimeSeconds", &lifetime}})
        if (body.contains(key)) {
            // The type is tested first, because get<int>() would throw on a text. Both 2.0 and "2"
            // are refused, as neither is a JSON integer.
            if (!body[key].is_number_integer() || body[key].get<int>() < 1)
                return QStringLiteral("\"%1\" must be a whole number of 1 or more").arg(QLatin1String(key));
            *out = body[key].get<int>();
        }
    QString state = ifood.merchantState;
    if (body.contains("merchantState")) {
        state = textAt(body, "merchantState");
        if (!QStringList{"OK", "WARNING", "CLOSED", "ERROR"}.contains(state))
            return QStringLiteral("\"merchantState\" must be OK, WARNING, CLOSED or ERROR");
    }
    QString pollOrder = ifood.pollOrder;
    if (body.contains("pollOrder")) {
        pollOrder = textAt(body, "pollOrder");
        if (!QStringList{"created", "newestFirst"}.contains(pollOrder))
            return QStringLiteral("\"pollOrder\" must be created or newestFirst");
    }
    if (body.contains("marketplaceConfig")) {
        const Json &config = body["marketplaceConfig"];
        // Null asks for the row to be removed, so there is nothing to check.
        if (!config.is_null()) {
            if (!config.is_object())
                return QStringLiteral("\"marketplaceConfig\" must be an object or null");
            Json row = config;
            // Set before the check so that the row is judged as it will be stored. An api value in
            // the body is overwritten.
            row["api"] = "ifood";
            if (QString e = local.config.check(row); !e.isEmpty())
                return QStringLiteral("marketplaceConfig: %1").arg(e);
        }
    }

    // From here on no path returns an error, so the checks must all stay above this line.
    local.serverVersion = serverVersion;
    maker.latestAppVersion = latest;
    local.nfeOutcome = outcome;
    local.nfeQueriesBeforeDecision = queries;
    ifood.tokenLifetimeSeconds = lifetime;
    ifood.merchantState = state;
    ifood.pollOrder = pollOrder;
    if (body.contains("marketplaceConfig")) {
        // The old row is erased before the new one goes in, so columns left out of the body do not
        // keep their former values. With null the erasing is all that happens.
        Json &rows = local.config.rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i]["api"] == "ifood") {
                rows.erase(rows.begin() + qsizetype(i));
                // Leaves at the first match, because erase() moves the later rows down and the
                // index would skip one.
                break;
            }
        if (!body["marketplaceConfig"].is_null()) {
            Json row = body["marketplaceConfig"];
            row["api"] = "ifood";
            local.config.upsert(row);
        }
    }
    // Reached for an empty object too, which passes the checks and changes no value.
    scheduleSave();
    return QString();
}

} // namespace zelmo::sandbox
