#pragma once
// The screens of a shop at work, for the screenshots: the counter with a lunchtime's orders
// on every tab, its side menu, an order's details with a line not yet linked, the link and
// print sheets, and the back office (catalog, item details, both editors, the settings in
// both operation types, printers and brands with a search typed).
//
// The shop is the sandbox run in this process with its demo restaurant: the app's own
// start-up sequence and operator login run against it, the day's orders are placed and
// moved on through its iFood side, and the screens load them through the app's polls and
// reads. Nothing leaves loopback.

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <memory>

class QQuickWindow;

namespace zelmo {

struct Context;

class ShopDay;
struct ShopDayDeleter {
    void operator()(ShopDay *shop) const;
};
using ShopDayPtr = std::unique_ptr<ShopDay, ShopDayDeleter>;

// "counter", "counter-dispatch", "counter-menu", "order-details", "link-sheet",
// "print-sheet", "catalog", "product", "product-options", "edit-code", "edit-weight", "settings-kitchen",
// "settings-invoicing", "printers", "brands".
QStringList shopScenes();

// Starts the sandbox, runs the start-up and the operator login against it and places the
// day's orders; nullptr (and the reason in `error`) when that failed.
ShopDayPtr openShop(const QString &scene, QString *error);
// The app's context over the shop (the app's dialogs and navigator replace the fakes).
Context &shopContext(ShopDay &shop);

// Shows the scene in the window, whose page stack is empty; true once it is ready to be
// saved, false when it could not be set up.
QCoro::Task<bool> showShopScene(ShopDay &shop, QQuickWindow &window, QString name);

} // namespace zelmo
