// The demo restaurant's iFood menu.

#include "sandbox/demodata.h"

#include <vector>

namespace zelmo::sandbox {

namespace {

// One choice inside an option group. The key seeds two ids, "option:<key>" for the line and
// "product:<key>" for its product. Items seed their products with the same "product:" prefix, so
// an option key must not equal an item key, or both would share one product entry.
struct DemoOption {
    const char *key;
    const char *name;
    int cents;
    const char *code;   // external code at iFood, or nullptr
};

// A reusable question asked about an item. min and max bound the number of choices: 1 and 1
// (ponto) forces exactly one, 0 and 3 (adicionais) makes it optional with at most three. Items
// refer to a group by its key, so one group can hang under several items.
struct DemoGroup {
    const char *key;
    const char *name;
    int min;
    int max;
    std::vector<DemoOption> options;
};

// One menu line. Its key is the seed of its ids, and the link table of the local data names it as
// "item:<key>", so renaming a key changes the ids and loses the link unless both tables are
// changed together.
struct DemoItem {
    const char *key;
    const char *name;
    const char *description;
    int cents;
    const char *code;   // external code at iFood, or nullptr
    const char *ean;    // 12 digits (check digit added), or nullptr
    int grams;          // weight of one unit for goods sold by weight, else 0
    // Each entry must equal the key of a DemoGroup. An unmatched key adds no group and raises no
    // error, while hasOptionGroups would still say true because it only looks at whether this list
    // is empty.
    std::vector<const char *> groups;
};

struct DemoCategory {
    const char *key;
    const char *name;
    std::vector<DemoItem> items;
};

// Built on the first call and kept for the life of the program, so the reference stays valid and
// repeated lookups cost no rebuild.
const std::vector<DemoGroup> &groups()
{
    static const std::vector<DemoGroup> list = {
        {"adicionais", "Adicionais", 0, 3,
         {{"bacon", "Bacon extra", 500, "3001"}, {"cheddar", "Cheddar", 400, "3002"}, {"ovo", "Ovo", 300, nullptr}}},
        {"ponto", "Ponto da carne", 1, 1,
         {{"malpassado", "Mal passado", 0, nullptr}, {"aoponto", "Ao ponto", 0, nullptr},
          {"bempassado", "Bem passado", 0, nullptr}}},
        {"borda", "Borda recheada", 0, 1,
         {{"catupiry", "Borda de catupiry", 990, "3101"}, {"bordacheddar", "Borda de cheddar", 990, "3102"}}},
        {"acompanhamento", "Acompanhamento", 1, 1,
         {{"arrozfritas", "Arroz e fritas", 0, nullptr}, {"pure", "Purê de batata", 0, nullptr},
          {"saladaverde", "Salada verde", 0, nullptr}}},
    };
    return list;
}

// The order of the entries matters: loadDemoCatalog numbers categories and items by their position
// here. Some lines deliberately differ in what they carry, with or without an external code, an
// EAN or a weight, so each optional field occurs in both states.
const std::vector<DemoCategory> &menu()
{
    static const std::vector<DemoCategory> list = {
        {"lanches", "Lanches",
         {{"xburguer", "X-Burguer", "Pão brioche, hambúrguer de 150 g, queijo prato e maionese da casa", 2490,
           "1001", "789100000101", 0, {"adicionais"}},
          {"xsalada", "X-Salada", "Hambúrguer de 150 g, queijo, alface, tomate e maionese", 2790, "1002", nullptr, 0,
           {"adicionais", "ponto"}},
          {"xbacon", "X-Bacon", "Hambúrguer de 150 g, queijo, bacon crocante e cebola caramelizada", 3190, nullptr,
           nullptr, 0, {"adicionais", "ponto"}},
          {"xtudo", "X-Tudo", "Dois hambúrgueres, ovo, bacon, presunto, queijo e salada", 3690, "1004", nullptr, 0,
           {"adicionais"}}}},
        {"pizzas", "Pizzas",
         {{"margherita", "Pizza Margherita (grande)", "Molho de tomate, muçarela, tomate e manjericão", 5490, "1101",
           nullptr, 0, {"borda"}},
          {"calabresa", "Pizza Calabresa (grande)", "Calabresa fatiada, cebola e azeitonas", 5290, "1102", nullptr, 0,
           {"borda"}}}},
        {"pratos", "Pratos",
         {{"parmegiana", "Filé de frango à parmegiana", "Filé empanado com molho de tomate e queijo gratinado", 4290,
           "1201", nullptr, 0, {"acompanhamento"}},
          {"feijoada", "Feijoada completa", "Feijoada com arroz, couve, farofa, torresmo e laranja", 3990, "1202",
           nullptr, 0, {}},
          {"quilo", "Comida por quilo (500 g)", "Marmita montada no bufê, meio quilo", 3490, "2001", nullptr, 500, {}},
          {"picanha", "Picanha fatiada (250 g)", "Picanha grelhada fatiada, vendida por peso", 4990, "2002", nullptr,
           250, {}}}},
        {"bebidas", "Bebidas",
         {{"refrigerante", "Refrigerante lata 350 ml", "Gelado", 700, "1301", "789100000301", 0, {}},
          {"guarana", "Guaraná 2 L", "Garrafa de 2 litros", 1400, "1302", "789100000302", 0, {}},
          {"suco", "Suco natural de laranja 500 ml", "Feito na hora", 1200, nullptr, nullptr, 0, {}},
          {"agua", "Água mineral sem gás 500 ml", "", 500, "1304", "789100000401", 0, {}}}},
        {"sobremesas", "Sobremesas",
         {{"pudim", "Pudim de leite", "Fatia generosa com calda de caramelo", 1290, nullptr, nullptr, 0, {}},
          {"brigadeiro", "Brigadeiro gourmet", "Unidade", 350, "1402", nullptr, 0, {}}}},
    };
    return list;
}

// Writes the same amount as the current and the original value, so no line shows a discount.
// Amounts stay whole cents until reais() converts them here.
Json price(int cents)
{
    return Json{{"value", reais(cents)}, {"originalValue", reais(cents)}};
}

// The line's modifier in the one context of the shop, DEFAULT. Its itemContextId is the
// line's own id: orders name a line by that id, and the app keys the product links it writes
// from the catalog by the itemContextId, so a code set in the catalog reaches the orders.
Json contextModifier(const QString &key, int cents, const char *code)
{
    Json modifier = {{"catalogContext", "DEFAULT"},
                     {"itemContextId", str(stableUuid(key))},
                     {"status", "AVAILABLE"},
                     {"price", price(cents)}};
    // The key is left out when there is no code, so a reader must test for its presence. product()
    // differs: it writes an empty text instead.
    if (code)
        modifier["externalCode"] = code;
    return Json::array({modifier});
}

// The product record behind an item or option, which loadDemoCatalog stores apart from the menu
// tree under the product id. The option groups stay empty here, even for an item that has some;
// those are attached to the menu item.
Json product(const QString &id, const QString &name, const QString &description, const char *code,
             const QString &ean, int grams)
{
    Json p = {{"id", str(id)},
              {"name", str(name)},
              {"description", str(description)},
              {"image", ""},
              {"externalCode", code ? code : ""},
              {"ean", str(ean)},
              {"serving", "SERVES_1"},
              {"shifts", Json::array()},
              {"dietaryRestrictions", Json::array()},
              {"optionGroups", Json::array()}};
    // Only goods sold by weight get the key. The grams appear in the product record and not in the
    // menu item, so a reader must follow productId to find them.
    if (grams > 0)
        p["weight"] = {{"quantity", grams}, {"unit", "g"}};
    return p;
}

} // namespace

// Weights the digits 1, 3, 1, 3 from the left and appends what is missing to the next multiple of
// ten. For 789100000101 the sum is 7+24+9+3+3+3 = 49, so the digit is 1 and the result
// 7891000001011. The input must be exactly twelve digits: the length is not checked, and the whole
// text is returned with the digit added.
QString ean13(const QString &twelveDigits)
{
    int sum = 0;
    for (int i = 0; i < 12 && i < twelveDigits.size(); ++i)
        sum += twelveDigits.at(i).digitValue() * (i % 2 ? 3 : 1);
    // The outer remainder turns a 10 into 0 when the sum is already a multiple of ten.
    return twelveDigits + QString::number((10 - sum % 10) % 10);
}

// Rebuilds catalogs, products and categories from the tables above, replacing what the store held
// in those three. It must run before loadDemoLocalData, which finds the lines to link by walking
// the categories written here.
void loadDemoCatalog(IfoodStore &ifood)
{
    // Ids are derived from fixed texts rather than drawn at random, because other code recomputes
    // them from the same text to find a line again.
    const QString catalogId = stableUuid(QStringLiteral("catalog:default"));
    ifood.catalogs = Json::array({{{"catalogId", str(catalogId)},
                                   {"context", Json::array({"DEFAULT"})},
                                   {"status", "AVAILABLE"},
                                   {"modifiedAt", "2025-01-15T13:40:00.000Z"},
                                   {"groupId", str(stableUuid(QStringLiteral("catalog-group:default")))}}});
    // Keyed by product id. With 16 items and 11 distinct options the object ends up with 27
    // entries.
    ifood.products = Json::object();
    Json categories = Json::array();
    int categoryIndex = 0;
    for (const DemoCategory &c : menu()) {
        Json items = Json::array();
        int itemIndex = 0;
        for (const DemoItem &i : c.items) {
            const QString key = QString::fromUtf8(i.key);
            const QString productId = stableUuid(QStringLiteral("product:") + key);
            // Stays empty when the item has no EAN; the item then lacks the key, while its product
            // carries an empty text.
            const QString ean = i.ean ? ean13(QString::fromLatin1(i.ean)) : QString();
            Json item = {{"id", str(stableUuid(QStringLiteral("item:") + key))},
                         {"name", i.name},
                         {"description", i.description},
                         {"status", "AVAILABLE"},
                         {"productId", str(productId)},
                         {"sequence", itemIndex},
                         {"index", itemIndex},
                         {"imagePath", ""},
                         {"serving", "SERVES_1"},
                         {"dietaryRestrictions", Json::array()},
                         {"price", price(i.cents)},
                         {"hasOptionGroups", !i.groups.empty()},
                         {"contextModifiers", contextModifier(QStringLiteral("item:") + key, i.cents, i.code)}};
            // This code and the one in contextModifiers come from the same field, so both places
            // agree or both lack it.
            if (i.code)
                item["externalCode"] = i.code;
            if (!ean.isEmpty())
                item["ean"] = str(ean);
            ifood.products[str(productId)] = product(productId, QString::fromUtf8(i.name),
                                                     QString::fromUtf8(i.description), i.code, ean, i.grams);
            Json optionGroups = Json::array();
            // Counts the groups within this item, so the same group can have a different position
            // under another item.
            int groupIndex = 0;
            for (const char *groupKey : i.groups) {
                for (const DemoGroup &g : groups()) {
                    // Compares the characters, since equal literals need not share an address.
                    if (qstrcmp(g.key, groupKey) != 0)
                        continue;
                    Json options = Json::array();
                    int optionIndex = 0;
                    for (const DemoOption &o : g.options) {
                        const QString optionKey = QString::fromUtf8(o.key);
                        // An option offered under several items gets the same ids each time: bacon
                        // appears under all four lanches. Its product entry is simply written
                        // again with equal content, so the repetition adds no products.
                        const QString optionProduct = stableUuid(QStringLiteral("product:") + optionKey);
                        Json option = {{"id", str(stableUuid(QStringLiteral("option:") + optionKey))},
                                       {"name", o.name},
                                       {"description", ""},
                                       {"status", "AVAILABLE"},
                                       {"productId", str(optionProduct)},
                                       {"sequence", optionIndex},
                                       {"index", optionIndex},
                                       {"imagePath", ""},
                                       {"serving", "SERVES_1"},
                                       {"dietaryRestrictions", Json::array()},
                                       {"hasOptionGroups", false},
                                       {"price", price(o.cents)},
                                       {"contextModifiers",
                                        contextModifier(QStringLiteral("option:") + optionKey, o.cents, o.code)}};
                        if (o.code)
                            option["externalCode"] = o.code;
                        options.push_back(option);
                        ifood.products[str(optionProduct)] =
                            product(optionProduct, QString::fromUtf8(o.name), QString(), o.code, QString(), 0);
                        ++optionIndex;
                    }
                    optionGroups.push_back({{"id", str(stableUuid(QStringLiteral("group:") + QString::fromUtf8(g.key)))},
                                            {"name", g.name},
                                            {"status", "AVAILABLE"},
                                            {"min", g.min},
                                            {"max", g.max},
                                            {"sequence", groupIndex},
                                            {"index", groupIndex},
                                            {"options", options}});
                    ++groupIndex;
                }
            }
            // Set even when the list is empty, so readers can loop over optionGroups without
            // testing for the key.
            item["optionGroups"] = optionGroups;
            items.push_back(item);
            ++itemIndex;
        }
        categories.push_back({{"id", str(stableUuid(QStringLiteral("category:") + QString::fromUtf8(c.key)))},
                              {"name", c.name},
                              {"status", "AVAILABLE"},
                              {"template", "DEFAULT"},
                              {"sequence", categoryIndex},
                              {"index", categoryIndex},
                              {"items", items}});
        ++categoryIndex;
    }
    ifood.categories = Json::object();
    // The categories hang under the catalog's id, which must be the same id as in ifood.catalogs
    // for the two to be matched.
    ifood.categories[str(catalogId)] = categories;
}

} // namespace zelmo::sandbox
