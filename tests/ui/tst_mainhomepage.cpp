// The main screen offscreen, with every outside service refusing connections: its polls
// run (every 1.5 s, scaled) and fail, leaving the lists and the shop status as a case set
// them, while the badge follows the accept list. Checked: the shop status chip, the badge,
// the menu width and logo scale by window size, the side menu's identity and entries, the
// copy notice, logout, the tab pages' loading / empty / card states, what each card shows
// by tab, status, type and operation type, the acceptance ring against the list's clock,
// the tabs by keyboard, and what a screen reader finds on the screen.

#include "core/pagenames.h"
#include "support/fakeports.h"
#include "support/ordercards.h"
#include "support/recordingserver.h"
#include "support/screencase.h"
#include "support/screenreaderwalk.h"
#include "ui/mainhomecontroller.h"
#include "ui/orderlistmodel.h"
#include "workflow/orderpolling.h"

#include <QColor>
#include <QElapsedTimer>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtMath>
#include <optional>

using namespace zelmo;

namespace {

// 150 s ago by this machine's clock, as an order row gives its time.
QString aMomentAgo()
{
    return QDateTime::currentDateTime().addSecs(-150).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

OrderBase order(const QString &id, const QString &status, const QString &type = QStringLiteral("DLR"))
{
    return test::cardOrder(id, status, type, aMomentAgo());
}

const QDateTime noon(QDate(2026, 12, 15), QTime(12, 0));

} // namespace

class TestMainHomePage : public QObject {
    Q_OBJECT

    struct Fixture : test::ScreenFixture {
        test::FakeClipboard clipboard;
        test::MemoryPreferencesStore preferences;
        test::FakeAlarmPlayer alarm;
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
        }
    };
    test::ScreenCase<Fixture> f;
    QDateTime m_now;   // the accept list's clock, where a case sets one

    test::QmlHarness &h() { return f.h(); }
    MainHomeController *controller()
    {
        return qobject_cast<MainHomeController *>(h().findObject(QStringLiteral("mainHomeController")));
    }
    void redraw() { controller()->refresh(); }
    QStringList words(const QString &objectName) { return test::wordsUnder(h().find(objectName)); }
    OrderListModel *acceptList()
    {
        QQuickItem *page = h().find(QStringLiteral("acceptPage"));
        return page ? qobject_cast<OrderListModel *>(page->property("orders").value<QObject *>()) : nullptr;
    }
    // The lists count as loaded (the screen's start marked every tab loading).
    void listsLoaded()
    {
        f->state.loadingAcceptTab = f->state.loadingPreparingTab = false;
        f->state.loadingDeliveredTab = f->state.loadingFinishedTab = false;
        redraw();
    }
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
    void init() { f.start(); }
    void cleanup() { f.finish(); }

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
        // Drawn at 1 / scale of the artwork (440 x 140), and decoded at the size drawn.
        QCOMPARE(logo->width(), 440 / logoScale);
        QCOMPARE(logo->height(), 140 / logoScale);
        const QSize decoded = logo->property("sourceSize").toSize();
        const qreal ratio = logo->window()->devicePixelRatio();
        QCOMPARE(decoded, QSize(qCeil(logo->width() * ratio), qCeil(logo->height() * ratio)));
        QTRY_COMPARE(logo->property("status").toInt(), 1);   // Image.Ready
    }

    // A swipe from the window's left edge opens the menu, as its button does; a press
    // there that does not travel leaves it closed.
    void swipeFromTheLeftEdgeOpensTheMenu()
    {
        showHome();
        if (QTest::currentTestFailed())
            return;
        QQuickWindow *window = h().window();
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(4, 360));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(4, 360));
        QTest::qWait(300);
        QVERIFY(!h().isShown(QStringLiteral("menuHeader")));
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(4, 360));
        for (int x = 14; x <= 124; x += 10)
            QTest::mouseMove(window, QPoint(x, 360), 10);
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(124, 360));
        QTRY_VERIFY(h().isShown(QStringLiteral("menuHeader")));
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

    // Real time: two clicks 1 s apart copy twice and show one notice, gone 2 s after the
    // first click (the second does not start it again); a click after that shows it anew.
    void copyNoticeOncePerTwoSeconds()
    {
        showHome();
        if (QTest::currentTestFailed())
            return;
        openMenu();
        QElapsedTimer clock;
        clock.start();
        QVERIFY(h().click(QStringLiteral("menuDeviceId")));
        QVERIFY(h().isShown(QStringLiteral("copyNotice")));
        QTest::qWait(1000);
        QVERIFY(h().click(QStringLiteral("menuDeviceId")));
        QCOMPARE(f->clipboard.copies, QStringList(2, f->state.deviceId));
        QTest::qWait(int(1700 - clock.elapsed()));
        QVERIFY(h().isShown(QStringLiteral("copyNotice")));
        QTRY_VERIFY_WITH_TIMEOUT(!h().isShown(QStringLiteral("copyNotice")), 1500);
        QVERIFY2(clock.elapsed() < 2800, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(h().click(QStringLiteral("menuDeviceId")));
        QCOMPARE(f->clipboard.copies.size(), 3);
        QVERIFY(h().isShown(QStringLiteral("copyNotice")));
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

    // What a card shows, drawn from its row: the title colour of the number, the customer's
    // name, the status chip, the ring or the print button, the chip row and the action row;
    // the list model's own table (tests/support/ordercards.h), drawn.
    void cards_data() { test::addCardTable(); }
    void cards()
    {
        QFETCH(OrderTab, tab);
        QFETCH(CardTrailing, trailing);
        const OrderBase card = test::placeCardOrder(f->state, aMomentAgo());
        showHome();
        if (QTest::currentTestFailed())
            return;
        controller()->changePage(int(tab));
        listsLoaded();
        QTRY_VERIFY(h().isShown(QStringLiteral("orderTile_9001")));

        QTEST(h().find(QStringLiteral("orderNumber_9001"))->property("color").value<QColor>().rgba(), "titleColor");
        QCOMPARE(h().text(QStringLiteral("orderNumber_9001")), QStringLiteral("489001"));
        QTEST(h().isShown(QStringLiteral("customerName_9001")), "nameShown");
        QCOMPARE(h().text(QStringLiteral("orderType_9001")), card.sigla_tipo_pedido == QLatin1String("DLR") ? QStringLiteral("Entrega") : QStringLiteral("Retirada"));
        QCOMPARE(h().text(QStringLiteral("orderTime_9001")), card.hora_pedido.mid(11, 5));
        QTEST(words(QStringLiteral("statusChip_9001")).join(u' '), "chip");
        QCOMPARE(h().isShown(QStringLiteral("ring_9001")), trailing == CardTrailing::Ring);
        QCOMPARE(h().isShown(QStringLiteral("printButton_9001")), trailing == CardTrailing::Print);
        QTEST(words(QStringLiteral("chipRow_9001")), "chips");
        QTEST(words(QStringLiteral("actionRow_9001")), "actionRow");
    }

    // The ring of a new order against the list's clock: the minutes left in its centre (0
    // once the window passed, however late) and the part of the ring drawn.
    void ring_data()
    {
        QTest::addColumn<QString>("placedAt");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<double>("progress");
        QTest::newRow("two minutes ago: 4, two thirds") << "15/12/2026 11:58:00" << "4" << 0.67;
        QTest::newRow("six and a half minutes ago: 0, empty") << "15/12/2026 11:53:30" << "0" << 0.0;
        QTest::newRow("an hour ago: still 0") << "15/12/2026 11:00:00" << "0" << 0.0;
        QTest::newRow("placed by a clock running 3 min ahead: full, never more") << "15/12/2026 12:03:00" << "9" << 1.0;
    }
    void ring()
    {
        QFETCH(QString, placedAt);
        QFETCH(double, progress);
        OrderBase placed = order(QStringLiteral("1"), QStringLiteral("PLC"));
        placed.hora_pedido = placedAt;
        f->state.marketPlaceData.acceptedOrders = {placed};
        showHome();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(acceptList());
        acceptList()->setClock([] { return noon; });
        listsLoaded();
        QTRY_VERIFY(h().isShown(QStringLiteral("ring_1")));
        QTEST(h().text(QStringLiteral("ring_1Minutes")), "minutes");
        QQuickItem *ring = h().find(QStringLiteral("ring_1"));
        QCOMPARE(ring->property("progress").toDouble(), progress);
        QTRY_COMPARE(ring->property("shown").toDouble(), progress);   // drawn, after its animation
    }

    // The ring follows the clock with the countdown's ticks, without a poll or a redraw.
    void ringFollowsTheTicks()
    {
        OrderBase placed = order(QStringLiteral("1"), QStringLiteral("PLC"));
        placed.hora_pedido = QStringLiteral("15/12/2026 11:58:00");
        f->state.marketPlaceData.acceptedOrders = {placed};
        showHome();
        if (QTest::currentTestFailed())
            return;
        m_now = noon;
        acceptList()->setClock([this] { return m_now; });
        listsLoaded();
        QTRY_COMPARE(h().text(QStringLiteral("ring_1Minutes")), QStringLiteral("4"));
        m_now = noon.addSecs(3 * 60);
        QTRY_COMPARE(h().text(QStringLiteral("ring_1Minutes")), QStringLiteral("1"));
        QTRY_COMPARE(h().find(QStringLiteral("ring_1"))->property("progress").toDouble(), 0.17);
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

    // What a screen reader finds on the screen with cards on it and the menu open: every
    // control named, every text static text.
    void screenReaderWalk()
    {
        f->state.operationType = QStringLiteral("V");
        f->state.marketPlaceData.acceptedOrders = {order(QStringLiteral("1"), QStringLiteral("PLC")),
                                                   order(QStringLiteral("2"), QStringLiteral("CFM"))};
        f->state.marketPlaceData.preparingOrders = {order(QStringLiteral("3"), QStringLiteral("PRS"))};
        f->state.merchantOpen = true;
        showHome();
        if (QTest::currentTestFailed())
            return;
        listsLoaded();
        QTRY_VERIFY(h().isShown(QStringLiteral("orderTile_2")));
        openMenu();
        const test::ScreenReaderWalk walk = test::walkScreen(h().find(QStringLiteral("MainHomePage")));
        QVERIFY2(walk.controls >= 12, qPrintable(QString::number(walk.controls)));   // the walk did see them
        QVERIFY2(walk.nameless.isEmpty(), qPrintable(walk.nameless.join(u'\n')));
        QVERIFY2(walk.missingIcons.isEmpty(), qPrintable(walk.missingIcons.join(u'\n')));
        QVERIFY2(walk.notStatic.isEmpty(), qPrintable(walk.notStatic.join(u'\n')));
    }

    // The menu's CNPJ mask: fourteen characters, the last two digits; anything else as it is.
    void cnpjMask_data()
    {
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("shown");
        QTest::newRow("digits") << "12345678000195" << "12.345.678/0001-95";
        QTest::newRow("alphanumeric") << "12ABC34501DE35" << "12.ABC.345/01DE-35";
        QTest::newRow("thirteen") << "1234567800019" << "1234567800019";
        QTest::newRow("letter among the check digits") << "123456780001A5" << "123456780001A5";
        QTest::newRow("masked already") << "12.345.678/0001-95" << "12.345.678/0001-95";
        QTest::newRow("accented letter") << "12345678Á00195" << "12345678Á00195";
    }
    void cnpjMask()
    {
        QFETCH(QString, cnpj);
        QFETCH(QString, shown);
        QCOMPARE(formatCnpj(cnpj), shown);
    }
};

QTEST_MAIN(TestMainHomePage)
#include "tst_mainhomepage.moc"
