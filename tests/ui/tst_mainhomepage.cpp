// The main screen offscreen, with every outside service refusing connections: its polls
// run (every 1.5 s, scaled) and fail, leaving the lists and the shop status as a case set
// them, while the badge follows the accept list. Checked: the shop status chip, the badge,
// the menu width and logo scale by window size, the side menu's identity and entries, the
// copy notice, logout, the tab pages' loading / empty / card states, the tabs by keyboard,
// and that every control carries an accessible name.

#include "core/appstate.h"
#include "core/context.h"
#include "core/http.h"
#include "core/pagenames.h"
#include "support/fakeports.h"
#include "support/qmlharness.h"
#include "support/recordingserver.h"
#include "ui/mainhomecontroller.h"
#include "workflow/orderpolling.h"

#include <QAccessible>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <optional>

using namespace zelmo;

namespace {

OrderBase order(const QString &id, const QString &status, const QString &type = QStringLiteral("DLR"))
{
    OrderBase order;
    order.order_id = id;
    order.num_pedido = QStringLiteral("48") + id;
    order.order_status = status;
    order.sigla_tipo_pedido = type;
    order.cliente_nome = QStringLiteral("Maria Souza");
    order.hora_pedido = QDateTime::currentDateTime().addSecs(-150).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return order;
}

} // namespace

class TestMainHomePage : public QObject {
    Q_OBJECT

    struct Fixture {
        AppState state;
        Http http;
        test::FakeClipboard clipboard;
        test::MemoryPreferencesStore preferences;
        test::FakeAlarmPlayer alarm;
        Context context{state, http};
        std::unique_ptr<test::QmlHarness> harness;
        Fixture()
        {
            context.clipboard = &clipboard;
            context.preferences = &preferences;
            context.alarm = &alarm;
            // Every service refuses: a poll fails fast and changes no list and no status.
            const QString refused = QStringLiteral("127.0.0.1:%1").arg(test::refusedPort());
            state.ifoodApiHost = refused;
            state.serverAddress = QStringLiteral("127.0.0.1");
            state.port = QString::number(test::refusedPort());
            state.registryServerUrl = QStringLiteral("http://") + refused;
            http.setTimeScale(0.05);
            state.merchantName = QStringLiteral("Cantina da Nona");
            state.clienteCNPJ = QStringLiteral("12345678000195");
            state.deviceId = QStringLiteral("0F1E2D3C-4B5A-6978");
            state.operatorName = QStringLiteral("Joana");
            state.appVersion = QStringLiteral("1.0.3.5");
            harness = std::make_unique<test::QmlHarness>(context);
        }
    };
    std::unique_ptr<Fixture> f;

    test::QmlHarness &h() { return *f->harness; }
    MainHomeController *controller()
    {
        return qobject_cast<MainHomeController *>(h().findObject(QStringLiteral("mainHomeController")));
    }
    void redraw() { controller()->refresh(); }
    void showHome()
    {
        h().showPage(pages::mainHome);
        QVERIFY(h().waitForPages());
        QVERIFY(controller());
    }
    void openMenu()
    {
        QVERIFY(h().click(QStringLiteral("menuButton")));
        QTRY_VERIFY(h().isShown(QStringLiteral("menuHeader")));
        QTest::qWait(350);   // the drawer's slide
    }

private slots:
    void init()
    {
        f = std::make_unique<Fixture>();
        QVERIFY(h().loadMain());
    }
    void cleanup()
    {
        if (f)
            QVERIFY2(h().qmlWarnings().isEmpty(), qPrintable(h().qmlWarnings().join('\n')));
        f.reset();
    }

    void shopStatusChip_data()
    {
        QTest::addColumn<std::optional<bool>>("merchantOpen");
        QTest::addColumn<QString>("chip");   // "" when no chip shows
        QTest::newRow("unset: no chip") << std::optional<bool>{} << QString();
        QTest::newRow("open") << std::optional<bool>{true} << QStringLiteral("Loja Aberta");
        QTest::newRow("closed") << std::optional<bool>{false} << QStringLiteral("Loja Fechada");
    }
    void shopStatusChip()
    {
        QFETCH(std::optional<bool>, merchantOpen);
        QFETCH(QString, chip);
        f->state.merchantOpen = merchantOpen;
        showHome();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(h().isShown(QStringLiteral("shopStatusChip")), !chip.isEmpty());
        if (!chip.isEmpty())
            QCOMPARE(h().text(QStringLiteral("shopStatusText")), chip);
        // The menu header: the green dots while unset, else the status in words.
        openMenu();
        QCOMPARE(h().isShown(QStringLiteral("menuShopStatus")), !chip.isEmpty());
        if (!chip.isEmpty())
            QCOMPARE(h().text(QStringLiteral("menuShopStatus")), chip);
    }

    // The badge follows the accept list after each poll.
    void newOrdersBadge_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("none: no badge") << 0;
        QTest::newRow("three") << 3;
    }
    void newOrdersBadge()
    {
        QFETCH(int, count);
        for (int i = 0; i < count; ++i)
            f->state.marketPlaceData.acceptedOrders << order(QString::number(i + 1), QStringLiteral("PLC"));
        f->state.newOrdersCount = 99;   // a stale count: the next poll puts it right
        showHome();
        if (QTest::currentTestFailed())
            return;
        QSignalSpy polls(controller()->polling(), &OrderPolling::pollFinished);
        QVERIFY(polls.wait(10000));
        QCOMPARE(h().isShown(QStringLiteral("newOrdersBadge")), count != 0);
        if (count)
            QCOMPARE(h().text(QStringLiteral("newOrdersBadgeText")), QString::number(count));
        // Only "ACEITO" carries it.
        for (int tab = 1; tab < 4; ++tab) {
            const auto badges = h().find(QStringLiteral("tab%1").arg(tab))->findChildren<QQuickItem *>(QStringLiteral("newOrdersBadge"));
            QVERIFY(!badges.isEmpty() && !badges.first()->isVisible());
        }
    }

    void sizesByWindow_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<double>("menuWidth");
        QTest::addColumn<double>("logoScale");
        QTest::newRow("500 wide, 640 high") << QSizeF(500, 640) << 300.0 << 2.5;
        QTest::newRow("501 wide, 641 high") << QSizeF(501, 641) << 350.0 << 2.0;
    }
    void sizesByWindow()
    {
        QFETCH(QSizeF, window);
        QFETCH(double, logoScale);
        showHome();
        if (QTest::currentTestFailed())
            return;
        h().ui().myApp().measure(window.width(), window.height());
        QTEST(h().findObject(QStringLiteral("sideMenu"))->property("width").toDouble(), "menuWidth");
        QQuickItem *logo = h().find(QStringLiteral("appLogo"));
        QVERIFY(logo);
        QCOMPARE(logo->property("drawScale").toDouble(), logoScale);
        const double sourceWidth = logo->property("sourceSize").toSizeF().width();
        QVERIFY(sourceWidth > 0);
        QCOMPARE(logo->width(), sourceWidth / logoScale);
    }

    void menuShowsTheIdentity()
    {
        f->state.selectedPrinterName = QStringLiteral("Cozinha Epson");
        showHome();
        if (QTest::currentTestFailed())
            return;
        openMenu();
        QCOMPARE(h().text(QStringLiteral("menuMerchantName")), QStringLiteral("Cantina da Nona"));
        QCOMPARE(h().text(QStringLiteral("menuCnpj")), QStringLiteral("12.345.678/0001-95"));
        QCOMPARE(h().text(QStringLiteral("menuDeviceIdText")), QStringLiteral("0F1E2D3C-4B5A-6978"));
        QCOMPARE(h().text(QStringLiteral("menuOperator")), QStringLiteral("Joana"));
        QCOMPARE(h().text(QStringLiteral("menuVersion")), QStringLiteral("v1.0.3.5"));
        QVERIFY(h().texts(QStringLiteral("printerEntry")).contains(QStringLiteral("Cozinha Epson")));
        QVERIFY(h().isShown(QStringLiteral("updateEntry")));
        QVERIFY(!h().isShown(QStringLiteral("updateAvailableEntry")));
        h().pressKey(Qt::Key_Escape);
        QTRY_VERIFY(!h().isShown(QStringLiteral("menuHeader")));
    }

    // Two clicks within 2 s: two copies, one notice, gone after 2 s.
    void copyNoticeOncePerTwoSeconds()
    {
        showHome();
        if (QTest::currentTestFailed())
            return;
        openMenu();
        QVERIFY(h().click(QStringLiteral("menuDeviceId")));
        QVERIFY(h().isShown(QStringLiteral("copyNotice")));
        QVERIFY(h().click(QStringLiteral("menuDeviceId")));
        QCOMPARE(f->clipboard.copies, QStringList(2, f->state.deviceId));
        QVERIFY(controller()->deviceIdCopied());
        QTRY_VERIFY_WITH_TIMEOUT(!h().isShown(QStringLiteral("copyNotice")), 4000);
    }

    // The entries close the menu, wait 300 ms and ask for their screen, sliding from the left.
    void menuEntriesOpenTheirScreens_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("page");
        QTest::newRow("printers") << QStringLiteral("printerEntry") << pages::printers;
        QTest::newRow("catalog") << QStringLiteral("catalogEntry") << pages::products;
        QTest::newRow("settings") << QStringLiteral("settingsEntry") << pages::settings;
    }
    void menuEntriesOpenTheirScreens()
    {
        QFETCH(QString, entry);
        QFETCH(QString, page);
        showHome();
        if (QTest::currentTestFailed())
            return;
        openMenu();
        QSignalSpy pushes(&h().ui().navigator(), &QmlNavigator::pushRequested);
        QVERIFY(h().click(entry));
        QTRY_VERIFY(!h().isShown(QStringLiteral("menuHeader")));
        QTRY_COMPARE(pushes.size(), 1);
        QVERIFY(pushes.first().at(1).toUrl().toString().endsWith(page + QStringLiteral(".qml")));
        QCOMPARE(pushes.first().at(3).toInt(), int(QmlNavigator::SlideFromLeftTransition));
        h().takeQmlWarnings();   // the screens of the back office are not part of this build yet
        // Nothing chosen on the printers screen: nothing saved.
        QCOMPARE(f->preferences.writes, 0);
    }

    // Logout: the lists emptied, the loop and alarm ended, the login screen asked for.
    void logoutEndsTheWork()
    {
        f->state.marketPlaceData.acceptedOrders = {order(QStringLiteral("1"), QStringLiteral("PLC"))};
        f->state.marketPlaceData.preparingOrders = {order(QStringLiteral("2"), QStringLiteral("PRS"))};
        f->state.marketPlaceData.deliveredOrders = {order(QStringLiteral("3"), QStringLiteral("DSP"))};
        f->state.marketPlaceData.finishedOrders = {order(QStringLiteral("4"), QStringLiteral("CON"))};
        showHome();
        if (QTest::currentTestFailed())
            return;
        QPointer<OrderPolling> loop = controller()->polling();
        QTRY_VERIFY_WITH_TIMEOUT(!f->alarm.plays.isEmpty(), 5000);   // a tick rang for "1"
        openMenu();
        QSignalSpy replaced(&h().ui().navigator(), &QmlNavigator::replaceAllRequested);
        QVERIFY(h().click(QStringLiteral("logoutButton")));
        QCOMPARE(replaced.size(), 1);
        QVERIFY(replaced.first().at(1).toUrl().toString().endsWith(pages::login + QStringLiteral(".qml")));
        const MarketPlaceData &lists = f->state.marketPlaceData;
        QVERIFY(lists.acceptedOrders.isEmpty() && lists.preparingOrders.isEmpty());
        QVERIFY(lists.deliveredOrders.isEmpty() && lists.finishedOrders.isEmpty());
        QVERIFY(!loop);
        QVERIFY(f->alarm.stops >= 1);
        h().takeQmlWarnings();   // the login screen is not part of this build yet
    }

    // Loading: placeholders on the accept tab, a bar and text on the others; a loaded empty
    // list: "Não há pedidos!"; then a new order as a card.
    void tabStates()
    {
        showHome();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(h().isShown(QStringLiteral("acceptPagePlaceholder")));
        f->state.loadingAcceptTab = false;
        redraw();
        QCOMPARE(h().text(QStringLiteral("acceptPageEmpty")), QStringLiteral("Não há pedidos!"));

        f->state.marketPlaceData.acceptedOrders = {order(QStringLiteral("77"), QStringLiteral("PLC"))};
        redraw();
        QTRY_VERIFY(h().isShown(QStringLiteral("orderTile_77")));
        QCOMPARE(h().text(QStringLiteral("orderNumber_77")), QStringLiteral("4877"));
        QVERIFY(!h().isShown(QStringLiteral("customerName_77")));
        QCOMPARE(h().text(QStringLiteral("orderType_77")), QStringLiteral("Entrega"));
        QVERIFY(h().texts(QStringLiteral("statusChip_77")).contains(QStringLiteral("Aguardando confirmação")));
        QVERIFY(h().texts(QStringLiteral("actionButton_77")).contains(QStringLiteral("Aceitar Pedido")));
        QVERIFY(h().isShown(QStringLiteral("ring_77")));
        QCOMPARE(h().text(QStringLiteral("ring_77Minutes")), QStringLiteral("3"));

        QVERIFY(h().click(QStringLiteral("tab1")));
        QVERIFY(h().isShown(QStringLiteral("preparingPageLoading")));
        QVERIFY(h().texts(QStringLiteral("preparingPageLoading")).contains(QStringLiteral("Carregando Pedidos, aguarde...")));
    }

    // Ctrl+1..4 and the tab bar select the tabs.
    void keyboard()
    {
        showHome();
        if (QTest::currentTestFailed())
            return;
        for (int tab : {1, 3, 2, 0}) {
            QTest::keyClick(h().window(), Qt::Key(Qt::Key_1 + tab), Qt::ControlModifier);
            QCOMPARE(controller()->currentTab(), tab);
        }
        QVERIFY(h().click(QStringLiteral("tab2")));
        QCOMPARE(controller()->currentTab(), 2);
        QVERIFY(h().isShown(QStringLiteral("deliveredPageLoading")));
    }

    // Every control the user can reach has a name a screen reader can say.
    void everyControlIsNamed()
    {
        f->state.operationType = QStringLiteral("V");
        f->state.marketPlaceData.acceptedOrders = {order(QStringLiteral("1"), QStringLiteral("PLC")),
                                                   order(QStringLiteral("2"), QStringLiteral("CFM"))};
        f->state.marketPlaceData.preparingOrders = {order(QStringLiteral("3"), QStringLiteral("PRS"))};
        f->state.merchantOpen = true;
        showHome();
        if (QTest::currentTestFailed())
            return;
        // The screen's start marked every tab loading; the failed polls leave it so.
        f->state.loadingAcceptTab = false;
        redraw();
        QTRY_VERIFY(h().isShown(QStringLiteral("orderTile_2")));
        openMenu();
        QStringList unnamed;
        int controls = 0;
        const auto walk = [&](auto &&self, QQuickItem *item) -> void {
            if (!item || !item->isVisible())
                return;
            if (QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item)) {
                const QAccessible::Role role = face->role();
                if (role == QAccessible::Button || role == QAccessible::PageTab || role == QAccessible::CheckBox
                    || role == QAccessible::EditableText) {
                    ++controls;
                    if (face->text(QAccessible::Name).trimmed().isEmpty())
                        unnamed << QStringLiteral("%1 (%2)").arg(item->objectName(), QString::fromLatin1(item->metaObject()->className()));
                }
            }
            for (QQuickItem *child : item->childItems())
                self(self, child);
        };
        walk(walk, h().window()->contentItem());
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
        QVERIFY2(controls >= 12, qPrintable(QString::number(controls)));   // the walk did see the controls
    }
};

QTEST_MAIN(TestMainHomePage)
#include "tst_mainhomepage.moc"
