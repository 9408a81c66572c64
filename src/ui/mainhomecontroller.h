#pragma once
// The main screen: the shop status chip, the four stage tabs with the new-order badge,
// the progress card of a running poll, the side menu (identity, entries to the other
// screens, version) and the actions of the order cards.
//
// The screen owns the polling loop (OrderPolling) and with it the alarm: the loop starts
// when the page has set the controller up and ends, alarm and countdown included, when
// the controller goes away (logout, or a new start-up replacing every page).
//
// Reads of the app state: merchantOpen, merchantName, clienteCNPJ, deviceId, operatorName,
// selectedPrinterName, appVersion, updateAvailable, formatedServerAppVersion, screenWidth,
// screenHeight, deviceType, operationType, serieNFE and the four order lists. Writes: the
// four order lists (emptied by logout) and, through the loop, what a poll writes.

#include "core/ports.h"
#include "ui/pagecontroller.h"
#include "workflow/tabhooks.h"

#include <QSet>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

namespace zelmo {

class OrderPolling;
struct OrderBase;

class MainHomeController : public zelmo::PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int currentTab READ currentTab WRITE changePage NOTIFY changed)
    Q_PROPERTY(ShopStatus shopStatus READ shopStatus NOTIFY changed)
    Q_PROPERTY(int newOrdersCount READ newOrdersCount NOTIFY changed)
    Q_PROPERTY(bool searchingOrders READ searchingOrders NOTIFY changed)
    Q_PROPERTY(int pollProgress READ pollProgress NOTIFY changed)
    Q_PROPERTY(double logoScale READ logoScale NOTIFY changed)
    Q_PROPERTY(double menuWidth READ menuWidth NOTIFY changed)
    Q_PROPERTY(QString merchantName READ merchantName NOTIFY changed)
    Q_PROPERTY(QString cnpjText READ cnpjText NOTIFY changed)
    Q_PROPERTY(QString deviceId READ deviceId NOTIFY changed)
    Q_PROPERTY(bool deviceIdCopied READ deviceIdCopied NOTIFY changed)
    Q_PROPERTY(QString operatorName READ operatorName NOTIFY changed)
    Q_PROPERTY(QString printerName READ printerName NOTIFY changed)
    Q_PROPERTY(QString appVersion READ appVersion NOTIFY changed)
    Q_PROPERTY(bool checkingUpdate READ checkingUpdate NOTIFY changed)
    Q_PROPERTY(bool updateAvailable READ updateAvailable NOTIFY changed)
    Q_PROPERTY(QString serverVersion READ serverVersion NOTIFY changed)
    Q_PROPERTY(bool smartPhone READ smartPhone NOTIFY changed)
    Q_PROPERTY(bool actionRunning READ actionRunning NOTIFY changed)

public:
    enum ShopStatus { StatusUnknown, ShopOpen, ShopClosed };
    Q_ENUM(ShopStatus)

    // The "Copiado." notice, and the wait between closing the menu and opening a page.
    static constexpr std::chrono::milliseconds copyNotice{2000};
    static constexpr std::chrono::milliseconds menuCloseDelay{300};
    // From the end of a poll to handing the heap's free pages back: once the shown tab has
    // its cards, and again once the hidden tabs have reloaded too.
    static constexpr std::chrono::milliseconds heapReturnDelay{400};
    static constexpr std::chrono::milliseconds heapReturnAgainDelay{2000};

    explicit MainHomeController(QObject *parent = nullptr);
    ~MainHomeController() override;

    int currentTab() const { return m_currentTab; }
    // Selects the tab of this index (0..3) and redraws.
    Q_INVOKABLE void changePage(int tab);

    ShopStatus shopStatus() const;
    int newOrdersCount() const;
    bool searchingOrders() const;
    int pollProgress() const;
    // The logo is drawn smaller (scale 2.5) on a window up to 640 high.
    double logoScale() const;
    // The side menu: 350 wide on a window wider than 500, else 300.
    double menuWidth() const;
    QString merchantName() const;
    QString cnpjText() const;
    QString deviceId() const;
    bool deviceIdCopied() const { return m_deviceIdCopied; }
    QString operatorName() const;
    QString printerName() const;
    QString appVersion() const;
    bool checkingUpdate() const { return m_checkingUpdate; }
    bool updateAvailable() const;
    QString serverVersion() const;
    bool smartPhone() const;
    bool actionRunning() const { return m_actionRunning; }

    // The polling loop (nullptr before the screen started and after logout).
    OrderPolling *polling() const { return m_polling.get(); }

    // Redraw (the side menu asks when it opens).
    Q_INVOKABLE void refresh() { emit changed(); }

    // Puts the device id on the clipboard; shows "Copiado." for 2 s, once per notice.
    Q_INVOKABLE void copyDeviceId();
    // Empties the four order lists, ends the loop and leaves the login screen alone.
    Q_INVOKABLE void logout();

    // The side-menu entries, run after the menu closed (300 ms).
    Q_INVOKABLE void openPrinters();
    Q_INVOKABLE void openCatalog();
    Q_INVOKABLE void checkForUpdate();
    Q_INVOKABLE void openUpdate();
    Q_INVOKABLE void openSettings();

    // The order cards' actions, by the tab the card is in and its order_id. An order no
    // longer on that tab, or a press while another action runs, does nothing.
    Q_INVOKABLE void acceptOrder(const QString &orderId);
    Q_INVOKABLE void startPreparation(const QString &orderId);
    Q_INVOKABLE void concludeOrder(const QString &orderId);
    Q_INVOKABLE void invoiceOrder(const QString &orderId);
    Q_INVOKABLE void openDetails(int tab, const QString &orderId);

signals:
    // One second of the countdown went by: the acceptance rings follow the clock.
    void ticked();
    // A new order ("PLC") came in with a poll: the window asks for attention.
    void newOrderArrived();

protected:
    void started() override;

private:
    std::optional<OrderBase> orderOn(OrderTab tab, const QString &orderId) const;
    TabHooks hooks();
    void followNewOrders();
    // Opens a page after the menu had time to close; the transition slides from the left.
    QCoro::Task<QVariant> openAfterMenu(Page page, bool slideFromRight = false);
    enum class CardStep { Accept, StartPreparation, Conclude, Invoice };
    // Runs a card's action, one at a time; all but invoicing (which shows its own) under
    // the loading overlay, closed on every way out.
    void runAction(CardStep step, OrderTab tab, const QString &orderId);
    QCoro::Task<void> runCardStep(CardStep step, OrderBase order);

    std::unique_ptr<OrderPolling> m_polling;
    QSet<QString> m_waitingOrders;
    int m_currentTab = 0;
    bool m_deviceIdCopied = false;
    bool m_checkingUpdate = false;
    bool m_actionRunning = false;
};

// "12.345.678/0001-95" from fourteen characters (letters or digits in the first twelve,
// digits in the last two); any other text unchanged.
QString formatCnpj(const QString &cnpj);

} // namespace zelmo
