// iFood's catalog v2 for the shop's merchant: catalogs, categories with items, option
// groups and options, products, single items, and the two external-code updates.

#include "sandbox/ifoodservice.h"

namespace zelmo::sandbox {

using net::ServerRequest;
using net::ServerResponse;

namespace {

// Shared by the PATCH and GET branches below, so a wrong path and an unknown id give the same kind
// of 404, told apart by the text in front of "not found".
ServerResponse notFound(const QString &what)
{
    return errorAnswer(404, QStringLiteral("NotFound"), QStringLiteral("%1 not found").arg(what));
}

// The code goes onto the line itself and onto each of its contextModifiers, so a modifier can't
// keep an older code than its line. A line without modifiers just gets its own code.
void setExternalCode(Json &line, const Json &code)
{
    line["externalCode"] = code;
    for (Json &modifier : line["contextModifiers"])
        modifier["externalCode"] = code;
}

} // namespace

// Expects rest to start with a slash, as handle() passes it: "/catalogs/c1/categories" becomes the
// parts catalogs, c1 and categories. The merchant is checked first, so a foreign merchant id gets
// 403 whatever the method or path.
ServerResponse IfoodService::catalog(const ServerRequest &request, const QString &merchantId, const QString &rest)
{
    if (merchantId != m_store.merchantId)
        return errorAnswer(403, QStringLiteral("Forbidden"), QStringLiteral("Merchant not accessible by this application"));
    const QStringList parts = rest.mid(1).split(u'/');

    if (request.method == "PATCH") {
        const bool item = rest == QLatin1String("/items/externalCode");
        const bool option = rest == QLatin1String("/options/externalCode");
        if (!item && !option)
            return notFound(QStringLiteral("Resource"));
        if (!request.header("Content-Type").startsWith("application/json"))
            return errorAnswer(415, QStringLiteral("UnsupportedMediaType"), QStringLiteral("Content-Type must be application/json"));
        const std::optional<Json> body = parseJson(request.body);
        const char *idKey = item ? "itemId" : "optionId";
        // Both fields must be texts, but an empty externalCode is accepted and stored. The store
        // is still unchanged when this 400 goes out.
        if (!body || !body->is_object() || !(*body).contains(idKey) || !(*body)[idKey].is_string()
            || !(*body).contains("externalCode") || !(*body)["externalCode"].is_string())
            return errorAnswer(400, QStringLiteral("BadRequest"),
                               QStringLiteral("Body must hold \"%1\" and \"externalCode\" as texts").arg(QLatin1String(idKey)));
        const QString id = textAt(*body, idKey);
        const Json code = (*body)["externalCode"];
        bool found = false;
        // The search doesn't stop at the first match: the same id can sit in several categories or
        // catalogs, and each copy must get the code. The loops work on references, so the edits
        // land in the store itself.
        for (auto &[catalogId, categories] : m_store.categories.items())
            for (Json &category : categories)
                for (Json &entry : category["items"]) {
                    if (item && entry["id"] == str(id)) {
                        setExternalCode(entry, code);
                        found = true;
                    }
                    if (option)
                        for (Json &group : entry["optionGroups"])
                            for (Json &o : group["options"])
                                if (o["id"] == str(id)) {
                                    setExternalCode(o, code);
                                    found = true;
                                }
                }
        if (!found)
            return notFound(item ? QStringLiteral("Item") : QStringLiteral("Option"));
        return jsonAnswer(Json{{idKey, str(id)}, {"externalCode", code}});
    }
    if (request.method != "GET")
        return errorAnswer(405, QStringLiteral("MethodNotAllowed"), QStringLiteral("Method not allowed"));

    if (parts.size() == 1 && parts[0] == QLatin1String("catalogs"))
        return jsonAnswer(m_store.catalogs);
    if (parts.size() == 3 && parts[0] == QLatin1String("catalogs") && parts[2] == QLatin1String("categories")) {
        // contains() comes first because operator[] on a non-const Json would add a null entry to
        // the store for an unknown id.
        if (!m_store.categories.contains(str(parts[1])))
            return notFound(QStringLiteral("Catalog"));
        // Taken as a copy, so that erasing the items below shortens only this answer and not the
        // stored catalog. Items stay in only for the exact text "true"; "1" or "True" leaves them
        // out.
        Json categories = m_store.categories[str(parts[1])];
        if (request.queryValue(QStringLiteral("includeItems")) != QLatin1String("true"))
            for (Json &category : categories)
                category.erase("items");
        return jsonAnswer(categories);
    }
    if (parts.size() == 2 && parts[0] == QLatin1String("product")) {
        if (!m_store.products.contains(str(parts[1])))
            return notFound(QStringLiteral("Product"));
        return jsonAnswer(m_store.products[str(parts[1])]);
    }
    if (parts.size() == 2 && parts[0] == QLatin1String("items")) {
        // Gives the first copy of the item that the store finds, whichever catalog holds it.
        const Json *item = m_store.catalogItem(parts[1]);
        if (!item)
            return notFound(QStringLiteral("Item"));
        return jsonAnswer(*item);
    }
    return notFound(QStringLiteral("Resource"));
}

} // namespace zelmo::sandbox
