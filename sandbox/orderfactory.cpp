/*
 * Builds random but arithmetically consistent iFood orders from the store's menu. A recipe parsed
 * from JSON pins down some choices, and what it leaves open is drawn by chance. buildOrder()
 * creates the item lines first, derives fees, benefits and the amount due from their total, and
 * then fits one payment method to that amount. Money is calculated in whole cents and turned into
 * reais when written to the JSON, so the parts add up without drift. Draws come from the
 * process-wide generator, so two calls with the same recipe differ.
 */
#include "sandbox/orderfactory.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <vector>

namespace zelmo::sandbox {

namespace {

QRandomGenerator &rng() { return *QRandomGenerator::global(); }
// Gives 0 to below - 1; `below` must be positive, so callers guard empty lists and zero limits.
int roll(int below) { return rng().bounded(below); }
// The draw is 0 to 99, so chance(70) is true for 0 to 69, while 0 and 100 are certain outcomes.
bool chance(int percent) { return roll(100) < percent; }
// The list length comes from the array type, so entries can be added without touching the callers.
// It does not work on a plain pointer.
template <typename T, size_t N> const T &pick(const T (&list)[N]) { return list[roll(int(N))]; }

const char *firstNames[] = {"Ana", "Bruno", "Camila", "Diego", "Fernanda", "Gabriel", "Juliana", "Lucas",
                            "Mariana", "Rafael", "Beatriz", "Thiago", "Larissa", "João", "Patrícia", "Vinícius"};
const char *lastNames[] = {"Silva", "Santos", "Oliveira", "Souza", "Pereira", "Costa", "Rodrigues", "Almeida",
                           "Nascimento", "Lima", "Araújo", "Fernandes", "Carvalho", "Gomes", "Ribeiro", "Conceição"};

// The texts are UTF-8 C strings. They go into the JSON as they are but need QString::fromUtf8 when
// combined with a QString, or the accents break.
struct Address {
    const char *street, *neighborhood, *postalCode;
};
const Address addresses[] = {
    {"Rua Augusta", "Consolação", "01305-000"},        {"Avenida Paulista", "Bela Vista", "01310-100"},
    {"Rua Oscar Freire", "Jardim Paulista", "01426-001"}, {"Rua dos Pinheiros", "Pinheiros", "05422-001"},
    {"Rua Harmonia", "Vila Madalena", "05435-000"},   {"Rua Vergueiro", "Vila Mariana", "04101-000"},
    {"Avenida Santo Amaro", "Brooklin", "04556-100"}, {"Rua Tuiuti", "Tatuapé", "03081-000"},
    {"Rua Voluntários da Pátria", "Santana", "02010-000"}, {"Rua da Mooca", "Mooca", "03104-001"},
};
const char *complements[] = {"Apto 42", "Casa 2", "Bloco B, apto 113", "Fundos", "Sala 1204"};
const char *itemNotes[] = {"Sem cebola, por favor", "Capricha no molho!", "Bem passado", "Sem gelo",
                           "Cortar ao meio", "Mandar guardanapos extras"};
const char *deliveryNotes[] = {"Tocar o interfone 42", "Deixar na portaria", "Casa de portão azul",
                               "Ligar quando chegar"};
const char *creditBrands[] = {"VISA", "MASTERCARD", "ELO", "HIPERCARD", "AMEX"};
const char *debitBrands[] = {"VISA", "MASTERCARD", "ELO"};
const char *voucherBrands[] = {"TICKET", "SODEXO", "VR", "ALELO"};
const char *wallets[] = {"GOOGLE_PAY", "APPLE_PAY", "SAMSUNG_PAY"};

qint64 centsOf(const Json &price)
{
    // Rounds instead of truncating, because a price like 19.99 times 100 can land just below 1999
    // and would lose a cent. A price without a value counts as 0.
    return qint64(std::llround(price.value("value", 0.0) * 100.0));
}

QString moment(const QDateTime &t) { return isoUtc(t); }

// How many options the item offers across its groups.
int optionsOffered(const Json &item)
{
    // Counts choices without regard to each group's min and max, which matches how buildLine()
    // takes an exact number of options.
    int offered = 0;
    for (const Json &group : item.value("optionGroups", Json::array()))
        offered += int(group.value("options", Json::array()).size());
    return offered;
}

// exactOptions >= 0 takes that many options, group after group; -1 picks as customers do.
Json buildLine(const Json &item, int index, int exactOptions)
{
    // Seven lines in ten have a quantity of 1, the rest 2 or 3.
    const int quantity = chance(70) ? 1 : 2 + roll(2);
    const qint64 unit = centsOf(item["price"]);
    Json options = Json::array();
    qint64 optionsPerUnit = 0;
    int optionIndex = 0;
    // Carries the part of an exact request that earlier groups could not supply.
    int wanted = exactOptions;
    for (const Json &group : item.value("optionGroups", Json::array())) {
        const Json &choices = group["options"];
        if (choices.empty())
            continue;
        // Raising max to at least 1 keeps the bound for roll() positive even if the menu says 0.
        const int min = group.value("min", 0), max = std::max(group.value("max", 1), 1);
        // A group with a minimum yields exactly that many. An optional group is used 45% of the
        // time, with 1 to max choices.
        int count = min > 0 ? min : (chance(45) ? 1 + roll(max) : 0);
        // Exact requests ignore the groups' min and max. For 5 options over groups of 3 and 4
        // choices, the first supplies 3 and leaves 2, which the second supplies. A request for 0
        // skips mandatory groups too.
        if (exactOptions >= 0) {
            count = wanted;
            wanted -= std::min<int>(count, int(choices.size()));
        }
        // Needed in both modes: the menu's limits, or what is left of an exact request, may exceed
        // the choices in this group.
        count = std::min<int>(count, int(choices.size()));
        // Shuffling indexes and taking the first `count` gives distinct choices, so an option does
        // not appear twice in a line; a double portion is shown by its quantity.
        std::vector<int> order(choices.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::shuffle(order.begin(), order.end(), rng());
        for (int k = 0; k < count; ++k) {
            const Json &choice = choices[order[k]];
            // One paid option in five is doubled. Free options stay at 1.
            const int optionQuantity = (centsOf(choice["price"]) > 0 && chance(20)) ? 2 : 1;
            const qint64 optionUnit = centsOf(choice["price"]);
            Json option = {{"index", ++optionIndex},
                           {"id", choice["id"]},
                           {"name", choice["name"]},
                           {"groupName", group["name"]},
                           {"unit", "UN"},
                           {"quantity", optionQuantity},
                           {"unitPrice", reais(optionUnit)},
                           {"addition", reais(optionUnit * optionQuantity)},
                           {"price", reais(optionUnit * optionQuantity)}};
            if (choice.contains("externalCode"))
                option["externalCode"] = choice["externalCode"];
            options.push_back(option);
            // Sums the options for a single unit of the item; the line's quantity is applied once,
            // further down.
            optionsPerUnit += optionUnit * optionQuantity;
        }
    }
    Json line = {{"index", index},
                 {"id", item["id"]},
                 {"uniqueId", str(newUuid())},
                 {"name", item["name"]}};
    if (item.contains("externalCode"))
        line["externalCode"] = item["externalCode"];
    if (item.contains("ean"))
        line["ean"] = item["ean"];
    line["unit"] = "UN";
    line["quantity"] = quantity;
    line["unitPrice"] = reais(unit);
    // For a unit price of 30.00, options of 5.00 per unit and quantity 2, optionsPrice is 10.00,
    // price is 60.00 and totalPrice is 70.00. So totalPrice equals price plus optionsPrice.
    line["optionsPrice"] = reais(optionsPerUnit * quantity);
    line["totalPrice"] = reais((unit + optionsPerUnit) * quantity);
    line["price"] = reais(unit * quantity);
    if (chance(25))
        line["observations"] = pick(itemNotes);
    line["imageUrl"] = "";
    // The key is left out, not written as an empty list, when nothing was chosen.
    if (!options.empty())
        line["options"] = options;
    return line;
}

// Reads the written total back into cents so the subtotal adds up exactly what the lines show.
// Rounding undoes the decimal conversion.
qint64 lineTotal(const Json &line)
{
    return qint64(std::llround(line["totalPrice"].get<double>() * 100.0));
}

// Sets `online` in every branch; buildOrder() uses it to book the amount as prepaid or pending. A
// kind not named in the tests falls into the last branch and becomes an online credit card.
Json paymentMethod(const QString &kind, qint64 amount, bool *online)
{
    Json method = {{"value", reais(amount)}, {"currency", "BRL"}};
    auto card = [](const char *brand) { return Json{{"brand", brand}}; };
    if (kind == QLatin1String("CASH")) {
        *online = false;
        method["method"] = "CASH";
        method["type"] = "OFFLINE";
        // Stays 0 when the customer wants no change or no single note exceeds the amount. Notes
        // are tried from small to large and must be strictly larger: 45.90 gives change for 50.00,
        // while exactly 50.00 gives change for 100.00.
        qint64 changeFor = 0;
        if (chance(65))
            for (qint64 note : {2000, 5000, 10000, 20000})
                if (note > amount) {
                    changeFor = note;
                    break;
                }
        method["cash"] = {{"changeFor", reais(changeFor)}};
    } else if (kind == QLatin1String("CREDIT") || kind == QLatin1String("DEBIT")
               || kind == QLatin1String("MEAL_VOUCHER")) {
        *online = false;
        method["method"] = str(kind);
        method["type"] = "OFFLINE";
        method["card"] = card(kind == QLatin1String("CREDIT") ? pick(creditBrands)
                              : kind == QLatin1String("DEBIT") ? pick(debitBrands)
                                                               : pick(voucherBrands));
    } else if (kind == QLatin1String("PIX")) {
        *online = true;
        method["method"] = "PIX";
        method["type"] = "ONLINE";
    } else if (kind == QLatin1String("DIGITAL_WALLET")) {
        *online = true;
        method["method"] = "DIGITAL_WALLET";
        method["type"] = "ONLINE";
        method["wallet"] = {{"name", pick(wallets)}};
        method["card"] = card(pick(debitBrands));
    } else {   // ONLINE: a credit card paid in the iFood app
        *online = true;
        method["method"] = "CREDIT";
        method["type"] = "ONLINE";
        method["card"] = card(pick(creditBrands));
    }
    // Taken from the same flag as the order's totals, so method and totals agree on whether the
    // order is already paid.
    method["prepaid"] = *online;
    return method;
}

} // namespace

// Serves both as the list of accepted "payment" values and as the pool for the random draw.
// buildOrder() draws an index with roll(7), so the length of this list and that number must change
// together.
QStringList OrderRecipe::paymentKinds()
{
    return {QStringLiteral("CASH"), QStringLiteral("CREDIT"), QStringLiteral("DEBIT"), QStringLiteral("MEAL_VOUCHER"),
            QStringLiteral("PIX"), QStringLiteral("DIGITAL_WALLET"), QStringLiteral("ONLINE")};
}

// Returns a recipe even when something was refused, so callers must look at `error` first. Parsing
// goes on after a fault and a later message replaces an earlier one. A null body gives the default
// recipe, a null field counts as absent, and unknown keys are ignored.
OrderRecipe OrderRecipe::fromJson(const Json &body, QString *error)
{
    OrderRecipe recipe;
    if (body.is_null())
        return recipe;
    if (!body.is_object()) {
        *error = QStringLiteral("the body must be a JSON object");
        return recipe;
    }
    // The text is stored before it is tested, so a refused value is still in the recipe; the error
    // is what marks it as unusable.
    auto text = [&](const char *key, const QStringList &allowed, QString *out) {
        if (!body.contains(key) || body[key].is_null())
            return;
        *out = textOf(body[key]);
        if (!body[key].is_string() || !allowed.contains(*out))
            *error = QStringLiteral("\"%1\" must be one of %2").arg(QLatin1String(key), allowed.join(QStringLiteral(", ")));
    };
    // Leaves the optional unset when the key is absent, which lets buildOrder() tell "not asked
    // for" from an explicit false.
    auto flag = [&](const char *key, std::optional<bool> *out) {
        if (!body.contains(key) || body[key].is_null())
            return;
        if (!body[key].is_boolean())
            *error = QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key));
        else
            *out = body[key].get<bool>();
    };
    text("type", {QStringLiteral("DELIVERY"), QStringLiteral("TAKEOUT")}, &recipe.type);
    text("payment", paymentKinds(), &recipe.payment);
    text("deliveredBy", {QStringLiteral("IFOOD"), QStringLiteral("MERCHANT")}, &recipe.deliveredBy);
    if (body.contains("items") && !body["items"].is_null()) {
        // The integer test comes first, so the conversions after it are not reached for texts or
        // fractions.
        if (!body["items"].is_number_integer() || body["items"].get<int>() < 1 || body["items"].get<int>() > 30)
            *error = QStringLiteral("\"items\" must be a whole number from 1 to 30");
        else
            recipe.items = body["items"].get<int>();
    }
    // Scheduling is not left to chance: without the key it becomes false. The two flags below stay
    // unset instead and are drawn later.
    std::optional<bool> scheduled;
    flag("scheduled", &scheduled);
    recipe.scheduled = scheduled.value_or(false);
    flag("cpf", &recipe.cpf);
    flag("discount", &recipe.discount);
    if (body.contains("options") && !body["options"].is_null()) {
        // Zero is a real request here, meaning lines without options, and differs from leaving the
        // key out.
        if (!body["options"].is_number_integer() || body["options"].get<int>() < 0 || body["options"].get<int>() > 10)
            *error = QStringLiteral("\"options\" must be a whole number from 0 to 10");
        else
            recipe.options = body["options"].get<int>();
    }
    if (body.contains("placedAt") && !body["placedAt"].is_null()) {
        const QDateTime at = QDateTime::fromString(textOf(body["placedAt"]), Qt::ISODateWithMs);
        if (!body["placedAt"].is_string() || !at.isValid())
            *error = QStringLiteral("\"placedAt\" must be an ISO-8601 time");
        else
            recipe.placedAt = at.toUTC();
    }
    return recipe;
}

// Draws nine digits and appends the two CPF check digits, so the number passes the usual checksum
// test.
QString randomCpf()
{
    QString digits = randomDigits(9);
    for (int round = 0; round < 2; ++round) {
        int sum = 0;
        // Recomputed per round because the first check digit joins the second sum: weights run
        // from 10 down to 2, then from 11 down to 2.
        const int weight = digits.size() + 1;
        for (int i = 0; i < digits.size(); ++i)
            sum += digits.at(i).digitValue() * (weight - i);
        // A sum of 162 gives 1620 mod 11 = 3, so the check digit is 3. A remainder of 10 does not
        // fit in one digit and becomes 0.
        const int rest = (sum * 10) % 11;
        digits += QString::number(rest == 10 ? 0 : rest);
    }
    return digits;
}

// Times are derived from `now` alone; recipe.placedAt is not read here. The store is only read, so
// the new order is not registered in it by this call.
Json buildOrder(const OrderRecipe &recipe, const IfoodStore &store, const QDateTime &now)
{
    // Collects the items that can satisfy the recipe. An item without a status counts as
    // available, and one offering fewer options than requested is left out so that buildLine() can
    // supply the exact number.
    std::vector<Json> menu;
    for (const auto &[catalogId, categories] : store.categories.items())
        for (const Json &category : categories)
            for (const Json &item : category["items"])
                if (item.value("status", "AVAILABLE") == "AVAILABLE" && optionsOffered(item) >= recipe.options)
                    menu.push_back(item);

    const bool delivery = recipe.type.isEmpty() ? chance(70) : recipe.type == QLatin1String("DELIVERY");
    const QString payment = recipe.payment.isEmpty() ? OrderRecipe::paymentKinds().at(roll(7)) : recipe.payment;
    const int lineCount = recipe.items > 0 ? recipe.items : 1 + roll(4);

    Json items = Json::array();
    qint64 subTotal = 0;
    // With an empty menu the loop does not run, which avoids a draw from zero items and gives an
    // order with no lines and a subtotal of 0. The same item may be drawn for several lines.
    for (int i = 0; i < lineCount && !menu.empty(); ++i) {
        Json line = buildLine(menu[roll(int(menu.size()))], i + 1, recipe.options);
        subTotal += lineTotal(line);
        items.push_back(line);
    }

    // Requires a delivery order, so "deliveredBy" in the recipe has no effect on a takeout.
    const bool merchantDelivers = delivery && (recipe.deliveredBy.isEmpty() ? chance(30)
                                                                           : recipe.deliveredBy == QLatin1String("MERCHANT"));
    static const qint64 fees[] = {499, 599, 799, 899};
    const qint64 deliveryFee = delivery && chance(75) ? pick(fees) : 0;
    // Subtotals under 20.00 carry a surcharge of 2.49, which is listed again as SMALL_ORDER_FEE
    // below.
    const qint64 additionalFees = subTotal < 2000 ? 249 : 0;

    Json benefits = Json::array();
    qint64 benefitTotal = 0;
    // The minimum of 10.00 applies even to a requested discount. It also keeps the limits of the
    // clamp in order, since half the subtotal is then at least the lower limit of 500 cents.
    if (recipe.discount.value_or(chance(35)) && subTotal >= 1000) {
        // Takes a tenth of the subtotal, rounded down to 50 cents: 87.40 gives 8.50. For 30.00 the
        // tenth is 3.00 and is raised to the minimum of 5.00.
        const qint64 value = std::clamp<qint64>((subTotal / 10) / 50 * 50, 500, subTotal / 2);
        Json sponsors = Json::array();
        switch (roll(3)) {
        case 0: sponsors.push_back({{"name", "IFOOD"}, {"value", reais(value)}, {"description", "Incentivo iFood"}}); break;
        case 1: sponsors.push_back({{"name", "MERCHANT"}, {"value", reais(value)}, {"description", "Incentivo da loja"}}); break;
        default: {
            // The shop bears what is left after iFood's 60%, so the shares add up to the benefit:
            // 8.50 splits into 5.10 and 3.40.
            const qint64 ifoodShare = value * 6 / 10;
            sponsors.push_back({{"name", "IFOOD"}, {"value", reais(ifoodShare)}, {"description", "Incentivo iFood"}});
            sponsors.push_back({{"name", "MERCHANT"}, {"value", reais(value - ifoodShare)}, {"description", "Incentivo da loja"}});
        }
        }
        benefits.push_back({{"value", reais(value)}, {"target", "CART"}, {"sponsorshipValues", sponsors}});
        benefitTotal += value;
        // Free delivery comes only on top of a cart discount and cancels the fee exactly.
        if (deliveryFee > 0 && chance(40)) {
            benefits.push_back({{"value", reais(deliveryFee)},
                                {"target", "DELIVERY_FEE"},
                                {"sponsorshipValues", Json::array({{{"name", "IFOOD"}, {"value", reais(deliveryFee)},
                                                                    {"description", "Entrega grátis"}}})}});
            benefitTotal += deliveryFee;
        }
    }
    // Items of 30.00 with a 5.99 fee and a 5.00 discount come to 30.99. The cart discount is at
    // most half the subtotal and the delivery benefit equals the fee, so the benefits cannot push
    // the amount below zero.
    const qint64 amount = subTotal + deliveryFee + additionalFees - benefitTotal;

    // Four digits, as iFood shows them; five once the four-digit numbers run short.
    QString displayId;
    // The first 199 draws use four digits, later ones five. The upper limit makes the loop end
    // even if free numbers are hardly to be found; the last number drawn is then used.
    int attempts = 0;
    do
        displayId = QString::number(++attempts < 200 ? 1000 + roll(9000) : 10000 + roll(90000));
    while (store.displayIdTaken(displayId) && attempts < 100000);

    Json customer = {{"id", str(newUuid())},
                     {"name", str(QStringLiteral("%1 %2").arg(QString::fromUtf8(pick(firstNames)),
                                                               QString::fromUtf8(pick(lastNames))))}};
    // An explicit true or false in the recipe decides; otherwise 40% of the customers give a CPF.
    if (recipe.cpf.value_or(chance(40)))
        customer["documentNumber"] = str(randomCpf());
    customer["phone"] = {{"number", "0800 705 0500"},
                         {"localizer", str(randomDigits(8))},
                         {"localizerExpiration", str(moment(now.addSecs(3 * 3600)))}};
    customer["ordersCountOnMerchant"] = roll(12);
    customer["segmentation"] = chance(50) ? "Cliente frequente" : "Novo cliente";

    // Deliveries are promised in 40 to 55 minutes, pickups in 20. A scheduled order overrides this
    // below.
    QDateTime promised = now.addSecs(delivery ? 40 * 60 + roll(16) * 60 : 20 * 60);
    Json order = {{"id", str(newUuid())},
                  {"displayId", str(displayId)},
                  {"orderType", delivery ? "DELIVERY" : "TAKEOUT"},
                  {"orderTiming", recipe.scheduled ? "SCHEDULED" : "IMMEDIATE"},
                  {"salesChannel", "IFOOD"},
                  {"category", "FOOD"},
                  {"createdAt", str(moment(now))},
                  {"preparationStartDateTime", str(moment(now))},
                  {"isTest", false},
                  {"merchant", {{"id", str(store.merchantId)}, {"name", str(store.merchantName)}}},
                  {"customer", customer},
                  {"items", items}};
    if (recipe.scheduled) {
        QDateTime start = now.addSecs(2 * 3600);
        // Rounds down to the quarter hour: an order placed at 14:37:20 is first moved to 16:37:20
        // and then starts at 16:30:00.
        start = start.addSecs(-(start.time().minute() % 15) * 60 - start.time().second());
        // The delivery or takeout block further down reads `promised`, so it shows the start of
        // the booked window.
        promised = start;
        order["schedule"] = {{"deliveryDateTimeStart", str(moment(start))},
                             {"deliveryDateTimeEnd", str(moment(start.addSecs(30 * 60)))}};
        // Replaces the immediate start set above: preparation begins 40 minutes before the window,
        // at 15:50 for one starting at 16:30.
        order["preparationStartDateTime"] = str(moment(start.addSecs(-40 * 60)));
    }
    if (!benefits.empty())
        order["benefits"] = benefits;
    order["total"] = {{"subTotal", reais(subTotal)},
                      {"deliveryFee", reais(deliveryFee)},
                      {"benefits", reais(benefitTotal)},
                      {"orderAmount", reais(amount)},
                      {"additionalFees", reais(additionalFees)}};
    if (additionalFees > 0)
        order["additionalFees"] = Json::array({{{"type", "SMALL_ORDER_FEE"}, {"value", reais(additionalFees)}}});
    // Filled in by paymentMethod(), which must therefore run before the totals below are written.
    bool online = false;
    Json method = paymentMethod(payment, amount, &online);
    // The full amount goes to one side and the other is 0, so prepaid plus pending equals
    // orderAmount.
    order["payments"] = {{"prepaid", reais(online ? amount : 0)},
                         {"pending", reais(online ? 0 : amount)},
                         {"methods", Json::array({method})}};
    if (delivery) {
        const Address &a = pick(addresses);
        // House numbers run from 10 to 2009. The number is kept in a variable because it appears
        // both on its own and in formattedAddress.
        const QString number = QString::number(10 + roll(2000));
        Json address = {{"streetName", a.street},
                        {"streetNumber", str(number)},
                        {"formattedAddress", str(QStringLiteral("%1, %2").arg(QString::fromUtf8(a.street), number))},
                        {"neighborhood", a.neighborhood}};
        if (chance(60))
            address["complement"] = pick(complements);
        address["postalCode"] = a.postalCode;
        address["city"] = "São Paulo";
        address["state"] = "SP";
        address["country"] = "BR";
        // A random point up to about a tenth of a degree south and west of a fixed spot; it is not
        // tied to the street picked above.
        address["coordinates"] = {{"latitude", -23.55 - roll(1000) / 10000.0}, {"longitude", -46.63 - roll(1000) / 10000.0}};
        Json deliveryJson = {{"mode", "DEFAULT"},
                             {"deliveredBy", merchantDelivers ? "MERCHANT" : "IFOOD"},
                             {"deliveryDateTime", str(moment(promised))}};
        if (chance(30))
            deliveryJson["observations"] = pick(deliveryNotes);
        deliveryJson["pickupCode"] = str(randomDigits(4));
        deliveryJson["deliveryAddress"] = address;
        order["delivery"] = deliveryJson;
    } else {
        // An order carries either "delivery" or "takeout", matching its orderType, and not both.
        order["takeout"] = {{"mode", "DEFAULT"}, {"takeoutDateTime", str(moment(promised))}};
    }
    return order;
}

} // namespace zelmo::sandbox
