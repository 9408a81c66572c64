// The demo restaurant's point-of-sale data and maker registration.

#include "sandbox/demodata.h"

namespace zelmo::sandbox {

namespace {

// One row of the shop's own product table. Prices are texts with a decimal point, not cents as in
// the menu, and for the unit KG the price is per kilogram.
struct DemoProduct {
    const char *code;
    const char *name;
    const char *unit;
    const char *price;
};

const DemoProduct localProducts[] = {
    {"1001", "X-BURGUER", "UN", "24.90"},
    {"1002", "X-SALADA", "UN", "27.90"},
    {"1003", "X-BACON", "UN", "31.90"},
    {"1004", "X-TUDO", "UN", "36.90"},
    {"1101", "PIZZA MARGHERITA G", "UN", "54.90"},
    {"1102", "PIZZA CALABRESA G", "UN", "52.90"},
    {"1201", "FILE DE FRANGO A PARMEGIANA", "UN", "42.90"},
    {"1202", "FEIJOADA COMPLETA", "UN", "39.90"},
    {"1301", "REFRIGERANTE LATA 350ML", "UN", "7.00"},
    {"1302", "GUARANA 2L", "UN", "14.00"},
    {"1303", "SUCO DE LARANJA 500ML", "UN", "12.00"},
    {"1304", "AGUA MINERAL S/ GAS 500ML", "UN", "5.00"},
    {"1401", "PUDIM DE LEITE FATIA", "UN", "12.90"},
    {"1402", "BRIGADEIRO GOURMET", "UN", "3.50"},
    {"2001", "COMIDA POR QUILO", "KG", "69.80"},
    {"2002", "PICANHA GRELHADA", "KG", "199.60"},
    {"3001", "ADICIONAL BACON", "UN", "5.00"},
    {"3002", "ADICIONAL CHEDDAR", "UN", "4.00"},
    {"3003", "ADICIONAL OVO", "UN", "3.00"},
    {"3101", "BORDA DE CATUPIRY", "UN", "9.90"},
    {"3102", "BORDA DE CHEDDAR", "UN", "9.90"},
};

// Ties a menu line to a local product. The weight converts one unit sold at iFood into kilograms,
// which is needed only where the local product is sold by KG; nullptr becomes a JSON null in the
// row.
struct DemoLink {
    const char *key;    // "item:<key>" or "option:<key>" of the menu
    const char *code;   // local product
    const char *peso;   // kilograms of one unit, or nullptr
};

// Menu lines already linked at the shop; the rest is linked by staff (or by the
// intake, from the item's external code at iFood).
const DemoLink links[] = {
    {"item:xburguer", "1001", nullptr},   {"item:xsalada", "1002", nullptr},
    {"item:xbacon", "1003", nullptr},     {"item:margherita", "1101", nullptr},
    {"item:calabresa", "1102", nullptr},  {"item:parmegiana", "1201", nullptr},
    {"item:feijoada", "1202", nullptr},   {"item:quilo", "2001", "0.5"},
    {"item:picanha", "2002", "0.25"},     {"item:refrigerante", "1301", nullptr},
    {"item:guarana", "1302", nullptr},    {"item:agua", "1304", nullptr},
    {"option:bacon", "3001", nullptr},    {"option:cheddar", "3002", nullptr},
    {"option:catupiry", "3101", nullptr}, {"option:bordacheddar", "3102", nullptr},
};

} // namespace

// The one source of the logins: loadDemoLocalData fills the operators table from this list, so
// what is shown to a person and what is stored cannot drift apart.
QList<DemoLogin> demoOperators()
{
    return {{QStringLiteral("1"), QStringLiteral("Ana Souza"), QStringLiteral("1234")},
            {QStringLiteral("2"), QStringLiteral("Bruno Lima"), QStringLiteral("4321")},
            {QStringLiteral("10"), QStringLiteral("Carla Mendes (gerente)"), QStringLiteral("2565")}};
}

// Only inserts and clears nothing, so it is meant for empty tables. The menu must already be
// loaded in ifood, since without categories no link is written, and shopCnpj must be known because
// it becomes part of the terminal token.
void loadDemoLocalData(LocalStore &local, const IfoodStore &ifood, const QString &shopCnpj)
{
    for (const DemoProduct &p : localProducts)
        local.products.insert({{"cod_prod", p.code}, {"descricao", p.name}, {"flg_unidade_venda", p.unit},
                               {"vlr_preco", p.price}});
    for (const DemoLogin &o : demoOperators())
        local.operators.insert({{"cod_func", str(o.code)}, {"nome", str(o.name)}, {"SENHA", str(o.password)}});
    // The three printers cover different kinds of port: USB, parallel and a network address.
    local.printers.insert({{"COD_IMP", "1"}, {"DESCRICAO", "Cozinha"}, {"PORTA_IMPRESSAO", "USB001"}});
    local.printers.insert({{"COD_IMP", "2"}, {"DESCRICAO", "Balcão"}, {"PORTA_IMPRESSAO", "LPT1"}});
    local.printers.insert({{"COD_IMP", "3"}, {"DESCRICAO", "Caixa"}, {"PORTA_IMPRESSAO", "192.168.0.60"}});
    const struct {
        const char *code, *name, *type, *network, *active, *cashDesk, *image;
    } brands[] = {
        {"1", "VISA", "C", "1", "T", "T", "1"},        {"2", "MASTERCARD", "C", "1", "T", "T", "2"},
        {"3", "ELO", "C", "2", "T", "T", "3"},         {"4", "VISA ELECTRON", "D", "1", "T", "T", "4"},
        {"5", "MAESTRO", "D", "1", "T", "T", "5"},     {"6", "PIX", "P", nullptr, "T", "T", nullptr},
        {"7", "HIPERCARD", "C", "2", "F", "F", "7"},
    };
    // A missing network or image has to become a JSON null explicitly, because building a JSON
    // text from a null pointer is undefined. PIX takes this path for both, and HIPERCARD is the
    // one inactive brand.
    for (const auto &b : brands)
        local.brands.insert({{"COD_BANDEIRAS", b.code}, {"BANDEIRA", b.name}, {"FLG_TIPO", b.type},
                             {"COD_REDE", b.network ? Json(b.network) : Json()}, {"chk_ativo", b.active},
                             {"chk_exibir_caixa", b.cashDesk}, {"ID_IMAGEM", b.image ? Json(b.image) : Json()}});
    // cod_bandeira must name an existing brand row; 1 is VISA, whose FLG_TIPO is the same C as the
    // one given here.
    local.config.insert({{"api", "ifood"}, {"cod_bandeira", "1"}, {"flg_tipo_op", "C"}});
    local.nfeTerminals.insert({{"token", str(QStringLiteral("IFOOD") + shopCnpj)}, {"serie_nf", "2"},
                               {"descricao", "Terminal iFood"}});

    // Product links for the menu lines the shop has linked already.
    for (auto &[catalogId, categories] : ifood.categories.items()) {
        for (const Json &category : categories) {
            // Inserts a row for the table entry with this key, taking the ids and names from the
            // menu line itself. It captures the current category by reference, hence its
            // definition inside the loop.
            auto link = [&](const Json &line, const QString &key) {
                for (const DemoLink &l : links) {
                    if (key != QLatin1String(l.key))
                        continue;
                    // id_produto holds the id of the menu line, not its productId. That id equals
                    // the itemContextId in the catalog, so orders and links meet on it. ean is
                    // null for options, which never carry the key.
                    Json row = {{"api", "ifood"},
                                {"id_produto", line["id"]},
                                {"descricao", line["name"]},
                                {"cod_prod", l.code},
                                {"id_categoria", category["id"]},
                                {"categoria_descricao", category["name"]},
                                {"perc_acrescimo", "0"},
                                {"vlr_preco_market", str(textOf(line["price"]["value"]))},
                                {"peso", l.peso ? Json(l.peso) : Json()},
                                {"ean", line.value("ean", Json())}};
                    local.links.insert(row);
                }
            };
            // An option offered under several items is linked once.
            auto linked = [&](const Json &line) {
                // Looks in the table itself, so it also sees rows written under earlier items and
                // categories. Bacon is met under four items but gets a single row.
                for (const Json &row : local.links.rows())
                    if (row["id_produto"] == line["id"])
                        return true;
                return false;
            };
            for (const Json &item : category["items"]) {
                // A key cannot be read back from an id, so each key of the table is turned into
                // its id and compared with the line's. The prefix test skips option keys before
                // that work is done.
                for (const DemoLink &l : links) {
                    const QString key = QString::fromLatin1(l.key);
                    if (key.startsWith(QLatin1String("item:")) && stableUuid(key) == textAt(item, "id"))
                        link(item, key);
                }
                for (const Json &group : item["optionGroups"])
                    for (const Json &option : group["options"])
                        for (const DemoLink &l : links) {
                            const QString key = QString::fromLatin1(l.key);
                            // The scan of existing rows comes last, so it runs only for an option
                            // that really matches.
                            if (key.startsWith(QLatin1String("option:")) && stableUuid(key) == textAt(option, "id")
                                && !linked(option))
                                link(option, key);
                        }
            }
        }
    }
}

// Gives the maker registration and the iFood merchant one identity. The merchant name is copied
// from the shop name, so that must be set first.
void loadDemoShop(MakerStore &maker, IfoodStore &ifood)
{
    maker.shopCnpj = QStringLiteral("34567890000130");
    maker.shopCode = QStringLiteral("20417");
    maker.shopName = QStringLiteral("Cantina Sabor da Vila");
    ifood.merchantId = stableUuid(QStringLiteral("merchant:cantina-sabor-da-vila"));
    ifood.merchantName = maker.shopName;
}

} // namespace zelmo::sandbox
