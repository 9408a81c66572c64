/*
 * Builds a working shop on a sandbox and steers the app's real screens to a chosen scene. openShop
 * blocks while it starts the sandbox, runs the start-up and login flows, and places the day's
 * orders; it must finish before the window is built over shopContext. showShopScene then opens the
 * home page, waits for the first poll to bring those orders in, and hands over to the counter or
 * the back office scenes. These act through controllers and named QML items, and use timed waits
 * because pages load and slide asynchronously.
 */
#include "shopscenes.h"

#include "core/appstate.h"
#include "core/context.h"
#include "core/pagenames.h"
#include "localserver/orderreads.h"
#include "localserver/referencelists.h"
#include "support/fakeports.h"
#include "support/sandboxshop.h"
#include "ui/mainhomecontroller.h"
#include "ui/orderdetailsview.h"
#include "ui/productscontroller.h"
#include "ui/settingscontroller.h"
#include "workflow/operatorlogin.h"
#include "workflow/orderpolling.h"
#include "workflow/startupsequence.h"

#include <QAbstractItemModel>
#include <QCoro/QCoroTimer>
#include <QDeadlineTimer>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>

namespace zelmo {

using namespace std::chrono_literals;
using sandbox::Json;

// The shop: the sandbox with its client and an app context that went through the start-up
// and the login, with the ports a workstation has.
class ShopDay {
public:
    test::SandboxShop shop;
    // The ports from here on live beside the shop because openShop stores their addresses in its
    // context, so they must last as long as the app uses that context.
    test::MemoryPreferencesStore preferences;
    test::MemoryCredentialStore credentials;
    test::FakeMachineId machineId;
    test::FakeClipboard clipboard;
    test::FakeLauncher launcher;
    // The orders of the day by the tab they end on.
    QStringList accepted, preparing, dispatched, finished;
};

// ShopDay is a complete type only in this file, so its deletion has to be written here.
void ShopDayDeleter::operator()(ShopDay *shop) const
{
    delete shop;
}

namespace {

// How an order of the day was placed and how far it went.
struct PlannedOrder {
    const char *type;
    int items;
    const char *payment;
    // Subtracted from the present time when the order is placed.
    int minutesAgo;
    QStringList steps;   // iFood actions, then "conclude" or "cancel" through the control interface
};

// The common start of the orders that get as far as the kitchen; later steps are appended to it.
const QStringList toPreparation = {QStringLiteral("confirm"), QStringLiteral("startPreparation")};

// A lunchtime: a new order ringing, orders confirmed, in preparation, out for delivery or
// waiting for pickup, concluded and one cancelled by the customer.
QList<PlannedOrder> lunchtime()
{
    // Twelve orders, newest first. By their last step, openShop files three as accepted, three as
    // preparing, two as dispatched and four as finished, the cancelled one among them. Deliveries
    // go out with "dispatch" and takeouts with "readyToPickup".
    return {
        {"DELIVERY", 3, "CREDIT", 2, {}},
        {"TAKEOUT", 2, "PIX", 9, {QStringLiteral("confirm")}},
        {"DELIVERY", 4, "CASH", 13, {QStringLiteral("confirm")}},
        {"DELIVERY", 2, "MEAL_VOUCHER", 21, toPreparation},
        {"TAKEOUT", 1, "DEBIT", 26, toPreparation},
        {"DELIVERY", 3, "ONLINE", 31, toPreparation},
        {"DELIVERY", 2, "CREDIT", 38, toPreparation + QStringList{QStringLiteral("dispatch")}},
        {"TAKEOUT", 3, "CASH", 44, toPreparation + QStringList{QStringLiteral("readyToPickup")}},
        {"DELIVERY", 2, "PIX", 62, toPreparation + QStringList{QStringLiteral("dispatch"), QStringLiteral("conclude")}},
        {"TAKEOUT", 1, "DEBIT", 85, toPreparation + QStringList{QStringLiteral("readyToPickup"), QStringLiteral("conclude")}},
        {"DELIVERY", 3, "CREDIT", 104, {QStringLiteral("cancel")}},
        {"DELIVERY", 2, "DIGITAL_WALLET", 127,
         toPreparation + QStringList{QStringLiteral("dispatch"), QStringLiteral("conclude")}},
    };
}

QString isoUtc(const QDateTime &moment)
{
    return moment.toUTC().toString(Qt::ISODateWithMs);
}

// Returns the new order's id, which openShop takes as a failure when it is empty. The steps of the
// plan are not applied here; that is moveOn's part.
QString placeOrder(sandbox::SandboxClient &client, const PlannedOrder &planned)
{
    // Never before midnight: the lists show today's orders.
    const QDateTime now = QDateTime::currentDateTime();
    // At 00:30 an order planned 62 minutes ago would fall on yesterday at 23:28, so it is moved to
    // 00:01 today.
    QDateTime at = now.addSecs(-60 * planned.minutesAgo);
    if (at.date() != now.date())
        at = QDateTime(now.date(), QTime(0, 1));
    const Json recipe = {{"type", planned.type},
                         {"items", planned.items},
                         {"payment", planned.payment},
                         {"placedAt", sandbox::str(isoUtc(at))}};
    return sandbox::textAt(client.placeOrder(recipe), "orderId");
}

// The shop's own actions go through the iFood API, where the step is the last part of the path and
// must be spelled as the endpoint is. Concluding and cancelling are not the shop's doing, so they
// go through the sandbox's control interface.
void moveOn(sandbox::SandboxClient &client, const QString &orderId, const QString &step)
{
    if (step == QLatin1String("conclude"))
        client.control("POST", QStringLiteral("/orders/%1/conclude").arg(orderId));
    else if (step == QLatin1String("cancel"))
        client.control("POST", QStringLiteral("/orders/%1/cancel").arg(orderId), Json{{"origin", "CONSUMER"}});
    else
        client.ifoodPost(QStringLiteral("/order/v1.0/orders/%1/%2").arg(orderId, step));
}

// Menu lines of the demo restaurant's "Pratos" that show the other link states beside its
// linked and weighed dishes: one without a product code, one given away, one resold.
void addDishes(sandbox::IfoodStore &ifood)
{
    // A null ean leaves the dish without one, and a price of 0.0 makes it the item given away.
    struct Dish {
        const char *name, *description;
        double price;
        const char *ean;
    };
    const Dish dishes[] = {
        {"Escondidinho de carne seca", "Purê de mandioca, carne seca desfiada e queijo coalho gratinado", 36.9, nullptr},
        {"Talheres descartáveis", "Garfo, faca e guardanapo (enviados só a pedido)", 0.0, nullptr},
        {"Molho de pimenta da casa 150 ml", "Pimenta biquinho e dedo-de-moça, pote fechado", 14.5, "7891000005017"},
    };
    for (auto &[catalogId, categories] : ifood.categories.items()) {
        Q_UNUSED(catalogId);
        for (Json &category : categories) {
            // An empty category is passed over because its first item is needed as the model for
            // the new ones.
            if (category.value("name", std::string()) != "Pratos" || category["items"].empty())
                continue;
            // Shown first, beside a weighed dish, so that one screen shows every state.
            Json &items = category["items"];
            const Json model = items.front();
            Json added = Json::array();
            for (const Dish &dish : dishes) {
                // Starting from a copy of an existing item keeps the fields not set below in the
                // shape the sandbox uses. The ids must be new, or the dishes would share an
                // identity with the model.
                Json item = model;
                item["id"] = sandbox::str(sandbox::newUuid());
                item["productId"] = sandbox::str(sandbox::newUuid());
                item["name"] = dish.name;
                item["description"] = dish.description;
                item["price"] = {{"value", dish.price}, {"originalValue", dish.price}};
                // The list and its flag are cleared together so that they agree.
                item["optionGroups"] = Json::array();
                item["hasOptionGroups"] = false;
                // The model's codes must go, since the copy would otherwise carry another dish's
                // link.
                item.erase("externalCode");
                item.erase("ean");
                if (dish.ean)
                    item["ean"] = dish.ean;
                // The modifiers repeat the price and code of their item, so they get the same
                // price, an id of their own and no code.
                for (Json &modifier : item["contextModifiers"]) {
                    modifier["itemContextId"] = sandbox::str(sandbox::newUuid());
                    modifier["price"] = item["price"];
                    modifier.erase("externalCode");
                }
                added.push_back(item);
            }
            // Rebuilt in three passes: dishes sold by weight, the added ones, then the rest. A
            // menu of A, "Comida por quilo" and B becomes "Comida por quilo", the three new
            // dishes, A, B.
            Json ordered = Json::array();
            for (const Json &dish : items)
                if (dish.value("name", std::string()).starts_with("Comida por quilo"))
                    ordered.push_back(dish);
            for (const Json &dish : added)
                ordered.push_back(dish);
            for (const Json &dish : items)
                if (!dish.value("name", std::string()).starts_with("Comida por quilo"))
                    ordered.push_back(dish);
            // The copies brought the model's position with them, so both position fields are
            // numbered afresh from 0.
            for (std::size_t i = 0; i < ordered.size(); ++i)
                ordered[i]["sequence"] = ordered[i]["index"] = int(i);
            // Assigned last, because the passes above still read the old list through this
            // reference.
            items = ordered;
        }
    }
}

// --- waiting for the screens -------------------------------------------------------------

QCoro::Task<bool> waitUntil(std::function<bool()> condition, std::chrono::milliseconds timeout = 15s)
{
    // The condition is tested before the deadline, so one that already holds returns true without
    // waiting. Otherwise it is tested again about every 40 ms, and the result is false once the
    // time is up. Conditions that capture by reference rely on the caller awaiting this call,
    // which keeps its variables alive.
    QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired())
            co_return false;
        co_await QCoro::sleepFor(40ms);
    }
    co_return true;
}

// Null counts as not shown. Visibility takes the item's ancestors into account, but the opacity
// tested is the item's own.
bool shown(const QQuickItem *item)
{
    return item && item->isVisible() && item->opacity() > 0;
}

// Searches depth first through the visual children. A hidden item ends the search in its branch,
// so a match inside a closed page or popup is not returned.
QQuickItem *findShown(QQuickItem *item, const QString &objectName)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == objectName)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findShown(child, objectName))
            return found;
    return nullptr;
}

// The visible item with this objectName, in pages and popups.
QQuickItem *item(QQuickWindow &window, const QString &objectName)
{
    // Two searches, because the trees differ: this one follows object ownership, and the one below
    // follows visual parents, which also reaches delegates that are not object children of the
    // window. Pages lower in the stack may use the same name, hence the visibility test.
    for (QQuickItem *candidate : window.findChildren<QQuickItem *>(objectName))
        if (shown(candidate))
            return candidate;
    return findShown(window.contentItem(), objectName);
}

// Finds a controller by its type in the window's object tree; null when no page has created one.
template <typename T>
T *controller(QQuickWindow &window)
{
    return window.findChild<T *>();
}

// The page is on top and has stopped sliding, its content drawn.
QCoro::Task<bool> pageShown(QQuickWindow &window, const QString &page)
{
    QPointer<QQuickWindow> guard(&window);
    // The stack must exist, the page must be visible and the transition must be over; a page still
    // sliding is visible too early.
    const bool there = co_await waitUntil([&] {
        QObject *stack = guard ? guard->findChild<QObject *>(QStringLiteral("pageStack")) : nullptr;
        return stack && item(*guard, page) && !stack->property("busy").toBool();
    });
    co_await QCoro::sleepFor(300ms);
    // The window is checked again, as it may have gone during the last pause.
    co_return there && guard;
}

// Types ASCII text into the focused field, key by key, as a person does.
QCoro::Task<void> type(QQuickWindow &window, const QString &text)
{
    // The text is a reference and is not copied into the coroutine, so callers must await this
    // call while their string lives.
    for (const QChar c : text) {
        QTest::keyClick(&window, c.toLatin1());
        co_await QCoro::sleepFor(60ms);
    }
}

// False when no visible field has that name. Key events go to the window, which passes them to the
// item with focus, so the focus has to be set before typing. The last pause gives a search list
// time to follow the text.
QCoro::Task<bool> typeInto(QQuickWindow &window, const QString &field, const QString &text)
{
    QQuickItem *input = item(window, field);
    if (!input)
        co_return false;
    input->forceActiveFocus();
    co_await type(window, text);
    co_await QCoro::sleepFor(400ms);
    co_return true;
}

// --- the counter -------------------------------------------------------------------------

QCoro::Task<bool> pollFinished(OrderPolling *polling)
{
    // Waits up to 60 seconds for the next end of a poll, and gives up early when the polling
    // object is destroyed.
    bool done = false;
    QPointer<OrderPolling> guard(polling);
    const auto connection = QObject::connect(polling, &OrderPolling::pollFinished, polling, [&done] { done = true; });
    const bool finished = co_await waitUntil([&] { return done || !guard; }, 60s);
    // The connected lambda writes to a variable of this coroutine, so it must be cut off before
    // the coroutine ends. A destroyed sender has dropped its connections already.
    if (guard)
        QObject::disconnect(connection);
    co_return finished && guard;
}

// An order on "ACEITO" delivered to the customer with a line the shop has not linked; ""
// when none has one.
QCoro::Task<QString> deliveryWithUnlinkedLine(Context &ctx)
{
    // Loads the product links first, since the link states computed below are judged against them.
    co_await getMarketplaceProd(ctx);
    // A copy, so the loop keeps its list even if the state's orders change during the waits inside
    // it.
    const QList<OrderBase> orders = ctx.state.marketPlaceData.acceptedOrders;
    for (const OrderBase &order : orders) {
        if (order.sigla_tipo_pedido != QLatin1String("DLR"))
            continue;
        // An order whose items cannot be loaded is passed over rather than ending the search.
        if (!co_await GetOrderItems::getOrdersItems(ctx, order))
            continue;
        co_await GetOrderItems::getOrdersItemsOptions(ctx, order);
        // Taken after the options are loaded, and copied so that computeLinkStates works on a list
        // apart from the state.
        QList<OrderItensBase> items = ctx.state.marketPlaceData.orderItems;
        if (computeLinkStates(items, ctx.state.pravikData.markeplaceProdLocal))
            co_return order.order_id;
    }
    co_return QString();
}

// Orders come in at random from the menu: until one delivery on "ACEITO" has a line
// without a link, another comes in and is taken in by a poll.
QCoro::Task<QString> orderToLink(ShopDay &shop, MainHomeController &home)
{
    Context &ctx = shop.shop.ctx;
    // Bounded at eight rounds, so a menu that never yields such a line ends in an empty id instead
    // of an endless loop.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString found = co_await deliveryWithUnlinkedLine(ctx);
        if (!found.isEmpty())
            co_return found;
        placeOrder(shop.shop.client(), {"DELIVERY", 4, "CREDIT", 5, {}});
        // The poll starts at this call and is not awaited; its end is taken from the signal in
        // pollFinished, which has a time limit.
        QCoro::Task<void> poll = home.polling()->_getEvents();
        Q_UNUSED(poll);
        if (!co_await pollFinished(home.polling()))
            break;
    }
    co_return QString();
}

// A poll caught half-way: one order moves on, and the next new order is slow to come from
// iFood, so the progress card stands at 50 %.
QCoro::Task<bool> holdPollHalfWay(ShopDay &shop, MainHomeController &home)
{
    // Needs an order in preparation to move on; without one the scene fails.
    sandbox::SandboxClient &client = shop.shop.client();
    if (shop.preparing.isEmpty())
        co_return false;
    // Sent before the new order is placed, so the poll has one finished piece of work to show
    // ahead of the one that hangs.
    moveOn(client, shop.preparing.first(), QStringLiteral("dispatch"));
    const QString slow = placeOrder(client, {"DELIVERY", 2, "CASH", 0, {}});
    // The path prefix limits the fault to this one order. Its delay of 120,000 ms is two minutes,
    // well beyond the 15 seconds waited below, so the card is still up when the picture is taken.
    shop.shop.addFault({{"service", "ifood"}, {"pathPrefix", sandbox::str(QStringLiteral("/order/v1.0/orders/") + slow)},
                        {"delayMs", 120000}, {"count", 0}});
    QCoro::Task<void> poll = home.polling()->_getEvents();
    Q_UNUSED(poll);
    QPointer<MainHomeController> guard(&home);
    // Progress above zero means that the first part is done, while the search flag shows that the
    // poll is still running.
    const bool halfWay = co_await waitUntil([&] {
        return guard && guard->searchingOrders() && guard->pollProgress() > 0;
    });
    co_await QCoro::sleepFor(600ms);   // the card's slide and the bar's growth
    co_return halfWay && guard;
}

// The first four scenes return from their own branch. "order-details" and "link-sheet" share the
// long path at the end and part only at its last step.
QCoro::Task<bool> showCounterScene(ShopDay &shop, QQuickWindow &window, const QString &name, MainHomeController &home)
{
    QPointer<QQuickWindow> guard(&window);
    if (name == QLatin1String("counter"))
        co_return co_await holdPollHalfWay(shop, home);
    if (name == QLatin1String("counter-dispatch")) {
        // Tabs count from 0: 0 is accepted, 1 in preparation, 2 dispatched or ready.
        home.changePage(2);
        co_await QCoro::sleepFor(400ms);
        co_return bool(guard);
    }
    if (name == QLatin1String("counter-menu")) {
        QObject *menu = window.findChild<QObject *>(QStringLiteral("sideMenu"));
        // invokeMethod gives false when the object has no such method, so a renamed QML function
        // fails the scene instead of yielding a wrong picture.
        if (!menu || !QMetaObject::invokeMethod(menu, "open"))
            co_return false;
        co_await QCoro::sleepFor(700ms);
        co_return bool(guard);
    }
    if (name == QLatin1String("print-sheet")) {
        // The print sheet of an order being prepared, from its card.
        home.changePage(1);
        co_await QCoro::sleepFor(300ms);
        // The window is tested again after the pause, and the list for being empty, before either
        // is used.
        QQuickItem *print = guard && !shop.preparing.isEmpty()
                                ? item(*guard, QStringLiteral("printButton_") + shop.preparing.first())
                                : nullptr;
        // Emits the button's own signal, so the QML handler runs as for a press.
        if (!print || !QMetaObject::invokeMethod(print, "clicked"))
            co_return false;
        co_await QCoro::sleepFor(900ms);
        co_return bool(guard);
    }
    // The details of a delivery with a line not yet linked, and that line's link sheet.
    const QString orderId = co_await orderToLink(shop, home);
    if (orderId.isEmpty() || !guard) {
        qCritical("no delivery on the first tab has a line without a link");
        co_return false;
    }
    // The 0 is the first tab, where orderToLink found the order.
    home.openDetails(0, orderId);
    if (!co_await pageShown(*guard, pages::orderDetails)) {
        qCritical("the order details did not open");
        co_return false;
    }
    QObject *details = guard->findChild<QObject *>(QStringLiteral("orderDetailsController"));
    // The line tags depend on the loaded items, so they are looked for only when loading is over.
    if (!co_await waitUntil([&] { return guard && details && !details->property("loading").toBool(); }))
        co_return false;
    co_await QCoro::sleepFor(300ms);
    if (!guard)
        co_return false;
    // The first line whose tag can be pressed: the one without a link.
    QQuickItem *tag = nullptr;
    // A std::function because the lambda calls itself. It goes depth first through the visible
    // items and stops at the first enabled item or option tag.
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *node) {
        if (tag || !shown(node))
            return;
        const QString object = node->objectName();
        if ((object.startsWith(QLatin1String("itemTag_")) || object.startsWith(QLatin1String("optionTag_")))
            && node->isEnabled()) {
            tag = node;
            return;
        }
        for (QQuickItem *child : node->childItems())
            walk(child);
    };
    walk(item(*guard, pages::orderDetails));
    if (!tag) {
        qCritical("no line tag to press");
        co_return false;
    }
    // Scrolled so that the line shows.
    if (auto *content = qobject_cast<QQuickItem *>(guard->findChild<QObject *>(QStringLiteral("detailsContent")))) {
        // Mapped to the flickable's content item, its first visual child, so the position does not
        // depend on how far it is scrolled.
        const qreal tagY = tag->mapToItem(content->childItems().value(0), QPointF()).y();
        const qreal visible = content->height();
        const qreal contentY = content->property("contentY").toReal();
        // Scrolls only when the tag ends below the view less a margin of 24. With a view of 600,
        // content of 1200, no scroll yet and a tag 20 high at 700, 720 exceeds 576, so contentY
        // becomes min(600, 400) = 400 and the tag sits at mid-view.
        if (tagY + tag->height() > contentY + visible - 24) {
            // Kept at 0 or more, as content shorter than the view would give a negative limit.
            const qreal maxY = std::max<qreal>(0, content->property("contentHeight").toReal() - visible);
            content->setProperty("contentY", std::min(maxY, tagY - visible / 2));
        }
    }
    // The link sheet opens from the tag's own signal; the details scene just waits for the scroll
    // to be drawn.
    if (name == QLatin1String("link-sheet")) {
        QMetaObject::invokeMethod(tag, "tapped");
        co_await QCoro::sleepFor(700ms);
    } else {
        co_await QCoro::sleepFor(200ms);
    }
    co_return bool(guard);
}

// --- the back office ---------------------------------------------------------------------

int rowNamed(QAbstractItemModel *model, const QString &name)
{
    // Models number their roles as they like, so the role is looked up by its QML name.
    const int role = model->roleNames().key("name", -1);
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data(role).toString() == name)
            return row;
    return -1;
}

// The catalog open on a category, and the details of one of its items when `itemName` is set.
QCoro::Task<bool> openCatalog(QQuickWindow &window, MainHomeController &home, const QString &category,
                              const QString &itemName = {})
{
    // The category and item names are references that this coroutine does not copy. Callers await
    // it in the same expression, which keeps their temporary strings alive to the end.
    QPointer<QQuickWindow> guard(&window);
    home.openCatalog();
    if (!co_await pageShown(window, pages::products))
        co_return false;
    auto *products = guard ? controller<ProductsController>(*guard) : nullptr;
    // The categories can be searched only after loading, so an earlier lookup could miss one that
    // exists.
    if (!products || !co_await waitUntil([&] { return guard && !products->loading(); }))
        co_return false;
    const int index = products->categories().indexOf(category);
    if (index < 0)
        co_return false;
    products->selectCategory(index);
    co_await QCoro::sleepFor(400ms);
    if (itemName.isEmpty())
        co_return bool(guard);
    // The row is looked up after the category is selected and the pause is over, since the model
    // holds that category's items and toProduct takes a row of it.
    const int row = rowNamed(products->model(), itemName);
    if (row < 0 || !guard)
        co_return false;
    products->toProduct(row);
    co_return co_await pageShown(*guard, pages::productDetails);
}

QCoro::Task<bool> showBackOfficeScene(ShopDay &shop, QQuickWindow &window, const QString &name, MainHomeController &home)
{
    Q_UNUSED(shop);
    QPointer<QQuickWindow> guard(&window);
    if (name == QLatin1String("catalog"))
        co_return co_await openCatalog(window, home, QStringLiteral("Pratos"));
    // Both scenes open the same product; "product-options" goes on to unfold its first group.
    if (name == QLatin1String("product") || name == QLatin1String("product-options")) {
        if (!co_await openCatalog(window, home, QStringLiteral("Lanches"), QStringLiteral("X-Salada")) || !guard)
            co_return false;
        if (name == QLatin1String("product"))
            co_return true;
        // Its first option group opened, scrolled into view.
        QQuickItem *group = item(*guard, QStringLiteral("groupRow0"));
        if (!group || !QMetaObject::invokeMethod(group, "clicked"))
            co_return false;
        co_await QCoro::sleepFor(800ms);
        co_return bool(guard);
    }
    if (name == QLatin1String("edit-code") || name == QLatin1String("edit-weight")) {
        // Chooses between two variants of one path: the code editor on a drink, or the weight
        // editor on a dish sold by weight. The category, item, method, page and typed text have to
        // match.
        const bool code = name == QLatin1String("edit-code");
        if (!co_await openCatalog(window, home, code ? QStringLiteral("Bebidas") : QStringLiteral("Pratos"),
                                  code ? QStringLiteral("Suco natural de laranja 500 ml")
                                       : QStringLiteral("Comida por quilo (500 g)")))
            co_return false;
        // The item's details (their controller is named apart from the order details' link tags).
        QObject *details = nullptr;
        // Compares the class by name, so no header of that controller is needed, but a renamed
        // class or namespace would no longer be found.
        for (QObject *candidate : guard ? guard->findChildren<QObject *>() : QList<QObject *>())
            if (candidate->inherits("zelmo::ProductDetailsController"))
                details = candidate;
        if (!details
            || !QMetaObject::invokeMethod(details, code ? "changeCode" : "changeWeight", Q_ARG(int, -1), Q_ARG(int, -1)))
            co_return false;
        if (!co_await pageShown(*guard, code ? pages::changeCodPdv : pages::changeWeight))
            co_return false;
        co_return co_await typeInto(*guard, QStringLiteral("editorField"), code ? QStringLiteral("1303") : QStringLiteral("0450"));
    }
    // The two settings scenes open the same page; they differ by the shop settings that openShop
    // writes for "settings-invoicing".
    if (name.startsWith(QLatin1String("settings-"))) {
        home.openSettings();
        co_return co_await pageShown(window, pages::settings);
    }
    if (name == QLatin1String("printers")) {
        home.openPrinters();
        if (!co_await pageShown(window, pages::printers))
            co_return false;
        // Two letters typed into the search, so the picture shows a filtered list.
        co_return guard && co_await typeInto(*guard, QStringLiteral("searchField"), QStringLiteral("co"));
    }
    if (name == QLatin1String("brands")) {
        home.openSettings();
        if (!co_await pageShown(window, pages::settings))
            co_return false;
        // This controller comes with the settings page, so the brands are reached by way of that
        // page.
        auto *settings = guard ? controller<SettingsController>(*guard) : nullptr;
        if (!settings)
            co_return false;
        settings->openBrands();
        if (!co_await pageShown(*guard, pages::brands))
            co_return false;
        co_return co_await typeInto(*guard, QStringLiteral("searchField"), QStringLiteral("ma"));
    }
    // A name no branch knows counts as a scene that could not be set up.
    co_return false;
}

} // namespace

// A name added here also needs a branch in one of the two scene functions, and showShopScene has
// to send it to the right one.
QStringList shopScenes()
{
    return {QStringLiteral("counter"),         QStringLiteral("counter-dispatch"),  QStringLiteral("counter-menu"),
            QStringLiteral("order-details"),   QStringLiteral("link-sheet"),        QStringLiteral("print-sheet"),
            QStringLiteral("catalog"),         QStringLiteral("product"),           QStringLiteral("product-options"), QStringLiteral("edit-code"),
            QStringLiteral("edit-weight"),     QStringLiteral("settings-kitchen"),  QStringLiteral("settings-invoicing"),
            QStringLiteral("printers"),        QStringLiteral("brands")};
}

ShopDayPtr openShop(const QString &scene, QString *error)
{
    // Owned from the start, so the early returns below free the shop and its ports. On failure the
    // reason is left in error, which must not be null.
    ShopDayPtr day(new ShopDay);
    test::SandboxShop &shop = day->shop;
    if (!shop.start(error))
        return nullptr;
    Context &ctx = shop.ctx;
    ctx.preferences = &day->preferences;
    ctx.credentials = &day->credentials;
    ctx.clipboard = &day->clipboard;
    ctx.launcher = &day->launcher;
    // The sandbox's own machine id, set before the start-up so that the app identifies itself as
    // the workstation the sandbox knows.
    day->machineId.id = shop.sandbox().machineId();
    ctx.machineId = &day->machineId;
    shop.state.deviceType = QStringLiteral("Desktop");
    // Done before the start-up and before an order is placed, so the new dishes are on the menu
    // from the beginning.
    addDishes(shop.sandbox().ifood);
    // Written before the start-up flow, so the app meets these settings from its first read.
    if (scene == QLatin1String("settings-invoicing")) {
        // A shop that invoices every order itself, with its NF-e series and card brand.
        shop.client().control("PUT", QStringLiteral("/settings"),
                              Json{{"marketplaceConfig", {{"flg_tipo_op", "V"}, {"cod_bandeira", "2"}}}});
    }

    // The workstation starts and the first operator logs in, as at the counter.
    StartupScreen screen;
    // waitFor spins an event loop of its own until the flow ends; the application's main loop is
    // not running yet.
    const StartupEnd end = QCoro::waitFor(getInitialConfig(ctx, &screen));
    if (end != StartupEnd::Login) {
        *error = QStringLiteral("the start-up did not reach the login (%1)").arg(int(end));
        return nullptr;
    }
    OperatorLogin login;
    if (QCoro::waitFor(login.login(ctx, QStringLiteral("1"), QStringLiteral("1234"))) != OperatorLogin::End::LoggedIn) {
        *error = QStringLiteral("the operator login failed");
        return nullptr;
    }
    QCoro::waitFor(getPrinters(ctx));
    // The first printer stands as the selected one; with an empty list the selection stays as it
    // was.
    if (!shop.state.pravikData.printers.isEmpty()) {
        const Printers &printer = shop.state.pravikData.printers.first();
        shop.state.selectedPrinterName = printer.DESCRICAO;
        shop.state.selectedPrinterPort = printer.PORTA_IMPRESSAO;
    }

    // The day so far.
    for (const PlannedOrder &planned : lunchtime()) {
        const QString id = placeOrder(shop.client(), planned);
        if (id.isEmpty()) {
            *error = QStringLiteral("an order could not be placed");
            return nullptr;
        }
        // Applied in order, as each action builds on the state left by the one before.
        for (const QString &step : planned.steps)
            moveOn(shop.client(), id, step);
        // The last step alone decides the list: no step or "confirm" means accepted, and an order
        // ending in "dispatch" counts as dispatched. One that goes on to "conclude", or has just
        // "cancel", falls through to finished.
        const QString last = planned.steps.isEmpty() ? QString() : planned.steps.last();
        if (last.isEmpty() || last == QLatin1String("confirm"))
            day->accepted << id;
        else if (last == QLatin1String("startPreparation"))
            day->preparing << id;
        else if (last == QLatin1String("dispatch") || last == QLatin1String("readyToPickup"))
            day->dispatched << id;
        else
            day->finished << id;
    }
    return day;
}

// The reference is into the ShopDay, so it must not be used after the shop is deleted.
Context &shopContext(ShopDay &shop)
{
    return shop.shop.ctx;
}

// The name is taken by value, so it survives the waits; shop and window are references the caller
// must keep alive.
QCoro::Task<bool> showShopScene(ShopDay &shop, QQuickWindow &window, QString name)
{
    QPointer<QQuickWindow> guard(&window);
    shop.shop.ctx.navigator->replaceAll(Page{pages::mainHome, {}});
    if (!co_await pageShown(window, pages::mainHome))
        co_return false;
    auto *home = guard ? controller<MainHomeController>(*guard) : nullptr;
    if (!home || !home->polling())
        co_return false;
    // The first poll takes the day's orders in and fills the four tabs.
    if (!co_await pollFinished(home->polling()) || !guard)
        co_return false;
    co_await QCoro::sleepFor(500ms);
    if (!guard)
        co_return false;
    // These names need the orders at the counter; the others go to the back office scenes, which
    // refuse a name they do not know.
    if (name.startsWith(QLatin1String("counter")) || name == QLatin1String("order-details")
        || name == QLatin1String("link-sheet") || name == QLatin1String("print-sheet"))
        co_return co_await showCounterScene(shop, *guard, name, *home);
    co_return co_await showBackOfficeScene(shop, *guard, name, *home);
}

} // namespace zelmo
