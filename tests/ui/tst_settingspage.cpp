// The settings screen: the mode tiles (the current one marked; automatic invoicing only
// with an NF-e series and a brand), the restart after a confirmed and written change and
// nothing on cancel or a failed write, start-on-accept, the switches saved at once, the
// volume slider (silent below 0.1, saved on release), the brand tile and its redraw.

#include "core/pagenames.h"
#include "tst_backofficeharness.h"
#include "ui/alarmvolume.h"

using namespace zelmo;
using namespace zelmo::test;

// How the user answers the restart question.
enum class Confirm { Yes, No, Closed };
// Lets QTest::addColumn<Confirm>() and QFETCH carry the enum inside a QVariant. The macro
// specialises a template of Qt's, so it has to stand at global scope, before the first use.
Q_DECLARE_METATYPE(Confirm)

namespace {

// Turns the table's value into the form the fake dialogs are scripted with: Yes is true, No is
// false, and a dialog closed without an answer is an empty optional, so that a dismissal stays
// distinct from an explicit No.
std::optional<bool> answerOf(Confirm confirm)
{
    if (confirm == Confirm::Closed)
        return std::nullopt;
    return confirm == Confirm::Yes;
}

// The alarm with a volume that changes while it plays, as the app's player has.
struct VolumeAlarm : FakeAlarmPlayer, AlarmVolume {
    QList<double> volumes;   // each setVolume(), in order
    void setVolume(double volume) override { volumes << volume; }
};

// Compared character by character with the warning the page gives, so a change of wording on the
// screen has to be made here too.
const QString modeWarning = QStringLiteral(
    "É necessário definir um numero de Série e uma Bandeira na sessão VENDA para usar o Faturamento Automático.");

} // namespace

// Each row gets a fresh harness, while the preference store and the alarm are members that live
// through the whole run. The harness context holds bare pointers to both, which is why cleanup()
// destroys the harness first and init() empties the two by hand.
class TestSettingsPage : public QObject {
    Q_OBJECT

    std::unique_ptr<BackOfficeHarness> f;
    MemoryPreferencesStore prefs;
    VolumeAlarm alarm;
    QmlHarness &h() { return *f->qml; }

    // Called after a test has put its values into the state, so that the page opens with them. A
    // failed QVERIFY here returns from this helper only; the calling test function goes on to its
    // next line.
    void show()
    {
        QVERIFY(f->show(pages::settings));
        QVERIFY(h().isShown("kitchenModeTile"));
    }
    // Scrolls the settings so that the item is inside the window (the page is taller).
    QQuickItem *reveal(const QString &name)
    {
        QQuickItem *item = h().find(name);
        QQuickItem *flick = item;
        // Climbs the visual parents to the nearest flickable. The class is matched by name because
        // QQuickFlickable is not part of Qt's public headers.
        while (flick && !flick->inherits("QQuickFlickable"))
            flick = flick->parentItem();
        // A missing item comes back as null, which tap() relies on, and an item outside any
        // flickable needs no scrolling.
        if (!item || !flick)
            return item;
        // The position is taken relative to the scrolled content, not the window, so it is the
        // same wherever the page is scrolled to at the moment.
        auto *content = flick->property("contentItem").value<QQuickItem *>();
        const qreal y = item->mapToItem(content, QPointF(0, 0)).y();
        // The furthest the page can scroll. For content shorter than the view the difference is
        // negative; the floor of 0 keeps the upper bound of the clamp below from falling under its
        // lower one, which std::clamp does not allow.
        const qreal most = std::max<qreal>(0, flick->property("contentHeight").toReal() - flick->height());
        // Leaves 40 pixels above the item where there is room. With content 1200 high in a view of
        // 600, an item at 900 asks for 860 and gets 600, the end of the page; an item at 20 asks
        // for -20 and gets 0.
        flick->setProperty("contentY", std::clamp<qreal>(y - 40, 0, most));
        return item;
    }
    // Scrolls before clicking, as the click has to land inside the window. The result is false
    // when the item does not exist, and then no click is tried.
    bool tap(const QString &name)
    {
        return reveal(name) && h().click(name);
    }
    // True only when the whole navigation log is one replaceAll to the splash screen. A second
    // navigation of any kind makes it false, so a doubled restart would be noticed too.
    bool restarted() const
    {
        return f->pages.log.size() == 1 && f->pages.log.first().first == QLatin1String("replaceAll")
               && f->pages.log.first().second.name == pages::splashScreen;
    }
    // Puts the same order into the four lists, so orderCount() starts at 4 and a list that the
    // restart forgot to empty would show up as a remainder.
    void withOrders()
    {
        OrderBase order;
        order.order_id = QStringLiteral("o-1");
        f->state.marketPlaceData.acceptedOrders = {order};
        f->state.marketPlaceData.preparingOrders = {order};
        f->state.marketPlaceData.deliveredOrders = {order};
        f->state.marketPlaceData.finishedOrders = {order};
    }
    int orderCount() const
    {
        const MarketPlaceData &d = f->state.marketPlaceData;
        // The cast gives QCOMPARE an int on both sides, since it does not compare values of
        // different types.
        return int(d.acceptedOrders.size() + d.preparingOrders.size() + d.deliveredOrders.size() + d.finishedOrders.size());
    }

private slots:
    // Qt Test runs this before each data row, not once per test function. The context pointers
    // have to be set before show(), which opens the page that uses them.
    void init()
    {
        prefs.values.clear();
        prefs.writes = 0;
        // One output device is enough for the page to offer the slider;
        // withoutAudioOutputNoSlider() empties the list again.
        alarm.devices = {QStringLiteral("Alto-falantes")};
        alarm.volumes.clear();
        f = std::make_unique<BackOfficeHarness>();
        f->ctx.preferences = &prefs;
        f->ctx.alarm = &alarm;
        // The only brand the page can resolve. Code 7 in the state is what the tests use to mean
        // that a brand has been chosen.
        f->state.pravikData.brandsList = {Brands{QStringLiteral("7"), QStringLiteral("Visa Crédito"), QStringLiteral("C")}};
    }
    void cleanup()
    {
        // The warnings have to be read while the harness still exists. This makes every row fail
        // on a QML warning, even when its own checks passed.
        if (f)
            QVERIFY2(h().qmlWarnings().isEmpty(), qPrintable(h().qmlWarnings().join('\n')));
        // Drops the harness, and with it the context that points at prefs and alarm, before those
        // members can go away.
        f.reset();
    }

    // The brand is stored as a code and shown as a name in capitals: 7 is looked up in the list
    // from init() and appears as VISA CRÉDITO. An empty series or code appears as the "Não
    // definido" text.
    void modeTilesAndSaleValues_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("serieShown");
        QTest::addColumn<QString>("brandShown");
        QTest::newRow("kitchen, nothing set") << "C" << "" << "" << "Não definido" << "Não definido";
        QTest::newRow("kitchen, series and brand") << "C" << "3" << "7" << "3" << "VISA CRÉDITO";
        QTest::newRow("invoicing") << "V" << "3" << "7" << "3" << "VISA CRÉDITO";
    }
    void modeTilesAndSaleValues()
    {
        QFETCH(QString, mode);
        QFETCH(QString, serie);
        QFETCH(QString, brand);
        QFETCH(QString, serieShown);
        QFETCH(QString, brandShown);
        f->state.operationType = mode;
        f->state.serieNFE = serie;
        f->state.brandCode = brand;
        show();
        const bool invoicing = mode == QLatin1String("V");
        QCOMPARE(h().isShown("kitchenModeTileCheck"), !invoicing);
        QCOMPARE(h().isShown("invoicingModeTileCheck"), invoicing);
        QCOMPARE(h().text("serieTileValue"), serieShown);
        QCOMPARE(h().text("brandTileValue"), brandShown);
        // The note depends on the mode alone: it is there in the kitchen mode even in the row
        // where a brand is already set.
        QCOMPARE(h().texts("brandTile").contains("Disponível apenas no Faturamento Automático."), !invoicing);
    }

    // Automatic invoicing needs a series and a brand; the current mode's tile does nothing.
    void tileTapsThatChangeNothing_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QStringList>("warnings");
        // Each of the first two rows lacks just one of the two values, so each requirement is
        // tested by itself. Both give the same warning, which names the two together.
        QTest::newRow("no brand") << "C" << "3" << "" << "invoicingModeTile" << QStringList{modeWarning};
        QTest::newRow("no series") << "C" << "" << "7" << "invoicingModeTile" << QStringList{modeWarning};
        QTest::newRow("already kitchen") << "C" << "" << "" << "kitchenModeTile" << QStringList{};
        QTest::newRow("already invoicing") << "V" << "3" << "7" << "invoicingModeTile" << QStringList{};
    }
    void tileTapsThatChangeNothing()
    {
        QFETCH(QString, mode);
        QFETCH(QString, serie);
        QFETCH(QString, brand);
        QFETCH(QString, tile);
        QFETCH(QStringList, warnings);
        f->state.operationType = mode;
        f->state.serieNFE = serie;
        f->state.brandCode = brand;
        show();
        QVERIFY(tap(tile));
        // The checks below are about things that must not happen, and there is nothing to wait
        // for; the pause gives a late dialog or request time to appear.
        QTest::qWait(50);
        QCOMPARE(f->dialogs.warnings, warnings);
        QVERIFY(f->dialogs.confirms.isEmpty());
        QCOMPARE(f->requestCount(), 0);
        QCOMPARE(f->state.operationType, mode);
    }

    // The status is what the server answers to the write, and mode is the operation type expected
    // in the state afterwards. In the cancelled and closed rows the status plays no part, as no
    // request is sent.
    void modeChange_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("tile");
        QTest::addColumn<Confirm>("confirm");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("restart");
        QTest::newRow("to invoicing") << "C" << "invoicingModeTile" << Confirm::Yes << 200 << "V" << true;
        QTest::newRow("to kitchen") << "V" << "kitchenModeTile" << Confirm::Yes << 200 << "C" << true;
        QTest::newRow("cancelled") << "C" << "invoicingModeTile" << Confirm::No << 200 << "C" << false;
        QTest::newRow("dialog closed") << "C" << "invoicingModeTile" << Confirm::Closed << 200 << "C" << false;
        // The user agreed but the server refused, so the local mode has to stay C: the state
        // follows the server's answer, not the user's click.
        QTest::newRow("write failed") << "C" << "invoicingModeTile" << Confirm::Yes << 500 << "C" << false;
    }
    void modeChange()
    {
        QFETCH(QString, from);
        QFETCH(QString, tile);
        QFETCH(Confirm, confirm);
        QFETCH(int, status);
        QFETCH(QString, mode);
        QFETCH(bool, restart);
        f->state.operationType = from;
        f->state.serieNFE = QStringLiteral("3");
        f->state.brandCode = QStringLiteral("7");
        // The answers to the question and to the request are both set before the tap, because the
        // page may ask for them as soon as it is clicked.
        f->dialogs.confirmAnswers = {answerOf(confirm)};
        f->answer(Answer::json(status, "{}"));
        withOrders();
        show();
        QVERIFY(tap(tile));
        QCOMPARE(f->dialogs.confirms.size(), 1);
        QCOMPARE(f->dialogs.confirms.first().first, QStringLiteral("Alterando Modo de Funcionamento"));
        QCOMPARE(f->dialogs.confirms.first().second,
                 QStringLiteral("A aplicação será reiniciada para que a alteração tenha efeito. Deseja continuar?"));
        // The overlay covers the page while the change is being written, so its disappearance
        // marks the end of the write, whether it succeeded or failed.
        QTRY_VERIFY(f->dialogs.overlays.isEmpty());
        QTest::qWait(100);   // past the scaled pause before the restart
        const auto writes = f->requestsTo("func_PostMarketplaceConfig");
        // A confirmed change is written exactly once, also in the row where the server answers
        // 500, so a silent retry would fail here. Without a Yes nothing is sent.
        QCOMPARE(writes.size(), confirm == Confirm::Yes ? 1 : 0);
        // The body names the mode being switched to, the opposite of the starting one: from C it
        // carries V. It is compared byte for byte, so the order of the keys counts.
        const QByteArray body = "[{\"api\":\"ifood\",\"flg_tipo_op\":\"" + QByteArray(from == "C" ? "V" : "C") + "\"}]";
        if (!writes.isEmpty())
            QCOMPARE(writes.first().body, body);
        QCOMPARE(f->state.operationType, mode);
        QCOMPARE(restarted(), restart);
        // The orders are emptied only along with a restart; after a cancel or a failed write the
        // four must still be there.
        QCOMPARE(orderCount(), restart ? 0 : 4);
        QCOMPARE(prefs.writes > 0, restart);
        // Holds for the failed write too: the page does not report it through a warning dialog.
        QVERIFY(f->dialogs.warnings.isEmpty());
    }

    void startOnAccept_data()
    {
        QTest::addColumn<Confirm>("confirm");
        QTest::addColumn<bool>("restart");
        QTest::newRow("confirmed") << Confirm::Yes << true;
        QTest::newRow("cancelled") << Confirm::No << false;
    }
    void startOnAccept()
    {
        QFETCH(Confirm, confirm);
        QFETCH(bool, restart);
        f->dialogs.confirmAnswers = {answerOf(confirm)};
        withOrders();
        show();
        // The setting is on by default, so the tap below always asks to turn it off.
        QVERIFY(h().find("startOnAcceptCardSwitch")->property("checked").toBool());
        QVERIFY(tap("startOnAcceptCardSwitch"));
        QCOMPARE(f->dialogs.confirms.value(0).first, QStringLiteral("Deseja continuar?"));
        QCOMPARE(f->dialogs.confirms.value(0).second,
                 QStringLiteral("Para que essa alteração tenha efeito é necessário reniciar a aplicação."));
        // Confirming takes the value from true to false, hence the negated flag: restart true
        // expects false, and a cancel leaves it true.
        QCOMPARE(f->state.startPreparationOnAccept, !restart);
        QCOMPARE(restarted(), restart);
        QCOMPARE(orderCount(), restart ? 0 : 4);
        QCOMPARE(prefs.values.contains("startPreparationOnAccept"), restart);   // saved only when changed
        if (restart)
            QCOMPARE(prefs.values.value("startPreparationOnAccept").toBool(), false);
        // Counts overlays ever opened, while the next line looks at those still open. Together
        // they say that a confirmed change showed one and closed it again.
        QCOMPARE(f->dialogs.overlaysOpened, restart ? 1 : 0);
        QVERIFY(f->dialogs.overlays.isEmpty());
        // The click may have moved the switch before the question was answered, so after a cancel
        // it has to be seen on again, in line with the unchanged state.
        if (!restart)
            QVERIFY(h().find("startOnAcceptCardSwitch")->property("checked").toBool());
    }

    // The changes column tells whether the tap has an effect. The same production order switch
    // appears twice because it works in the kitchen mode and ignores taps while invoicing.
    void switchesSavedAtOnce_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("changes");
        QTest::newRow("KDS") << "C" << "kdsCardSwitch" << "showOnKDS" << true;
        QTest::newRow("production order") << "C" << "autoPrintOrderCardSwitch" << "autoPrintOrdemProducao" << true;
        QTest::newRow("production order, invoicing") << "V" << "autoPrintOrderCardSwitch" << "autoPrintOrdemProducao" << false;
        QTest::newRow("mirror") << "V" << "autoPrintMirrorCardSwitch" << "autoPrintEspelho" << true;
    }
    void switchesSavedAtOnce()
    {
        QFETCH(QString, mode);
        QFETCH(QString, control);
        QFETCH(QString, key);
        QFETCH(bool, changes);
        f->state.operationType = mode;
        show();
        QVERIFY(h().find(control)->property("checked").toBool());
        QVERIFY(tap(control));
        // The switches start on, so a tap that works leaves them off: changes true expects checked
        // false.
        QCOMPARE(h().find(control)->property("checked").toBool(), !changes);
        QCOMPARE(prefs.values.contains(key), changes);
        if (changes)
            QCOMPARE(prefs.values.value(key).toBool(), false);
        // Unlike the mode tiles and start-on-accept, these switches take effect without a
        // question, an overlay or a restart.
        QVERIFY(f->dialogs.confirms.isEmpty());
        QVERIFY(f->dialogs.overlays.isEmpty());
        QVERIFY(f->pages.log.isEmpty());
    }

    // The level is the volume times ten, rounded: 0.57 gives 5.7 and shows 6. At exactly 0.1 the
    // sound is on, yet neither the muted icon nor a number is shown. The heard column is what the
    // player receives, which differs from the slider only below 0.1.
    void volume_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<QString>("level");
        QTest::addColumn<double>("heard");
        QTest::newRow("near silent") << 0.05 << true << "" << 0.0;
        QTest::newRow("edge") << 0.1 << false << "" << 0.1;
        QTest::newRow("rounded") << 0.57 << false << "6" << 0.57;
        QTest::newRow("full") << 1.0 << false << "10" << 1.0;
    }
    void volume()
    {
        QFETCH(double, value);
        QFETCH(bool, muted);
        QFETCH(QString, level);
        QFETCH(double, heard);
        show();
        QObject *slider = h().find("volumeSlider");
        QVERIFY(slider);
        // The starting point is full volume, so each row but the last is a real change.
        QCOMPARE(h().text("volumeLevel"), QStringLiteral("10"));
        // What a drag does: the slider moves to the value and tells so.
        slider->setProperty("value", value);
        QMetaObject::invokeMethod(slider, "moved");
        // The state keeps the slider's own value, such as 0.05, although the player is given 0.0
        // for it.
        QCOMPARE(f->state.volumeAlert, value);
        // Comparing the whole list also proves that one move sets the player's volume exactly
        // once.
        QCOMPARE(alarm.volumes, QList<double>{heard});
        QCOMPARE(h().isShown("volumeOffIcon"), muted);
        QCOMPARE(h().isShown("volumeLevel"), !level.isEmpty());
        QCOMPARE(h().text("volumeLevel"), level);
        QVERIFY(!prefs.values.contains("volumeAlert"));   // saved on release only
        // The slider was never really pressed, so writing false changes nothing and signals
        // nothing; the release has to be announced by hand on the next line.
        slider->setProperty("pressed", false);
        QMetaObject::invokeMethod(slider, "pressedChanged");
        QCOMPARE(prefs.values.value("volumeAlert").toDouble(), value);
    }

    void savedOnReleaseOfADrag()
    {
        // Starting from silence puts the handle at the left end, where the press below takes hold
        // of it.
        f->state.volumeAlert = 0.0;
        show();
        QQuickItem *slider = reveal("volumeSlider");
        // The points are worked out after reveal(), since scrolling changes where the slider lies
        // in the window.
        const QPointF left = slider->mapToScene(QPointF(8, slider->height() / 2));
        const QPointF middle = slider->mapToScene(QPointF(slider->width() / 2, slider->height() / 2));
        QTest::mousePress(h().window(), Qt::LeftButton, {}, left.toPoint());
        QTest::mouseMove(h().window(), middle.toPoint());
        // The middle of the track stands for about 0.5. The looser bound leaves room for the
        // handle's width and the padding, which shift the exact value.
        QVERIFY(f->state.volumeAlert > 0.3);
        QVERIFY(!prefs.values.contains("volumeAlert"));
        QTest::mouseRelease(h().window(), Qt::LeftButton, {}, middle.toPoint());
        // Compared with the state instead of a fixed number, because the value reached depends on
        // the slider's geometry.
        QCOMPARE(prefs.values.value("volumeAlert").toDouble(), f->state.volumeAlert);
    }

    void withoutAudioOutputNoSlider()
    {
        // Done before show(), so that the page finds no device when it opens.
        alarm.devices.clear();
        show();
        QVERIFY(h().isShown("noAlarmCard"));
        QVERIFY(!h().isShown("volumeSlider"));
    }

    // No brand yet: the warning; after the brands screen chose one, the same tap asks.
    void brandChosenThenInvoicingAsks()
    {
        // With the series in place, the missing brand is the only reason left for the warning.
        f->state.serieNFE = QStringLiteral("3");
        show();
        QVERIFY(tap("invoicingModeTile"));
        QCOMPARE(f->dialogs.warnings, QStringList{modeWarning});

        // The brands screen is not really opened here: the navigation is logged and answered with
        // this result. The state is therefore written by hand, and both have to be ready before
        // the tile is tapped.
        f->pages.results = {true};
        f->state.brandCode = QStringLiteral("7");   // what the brands screen wrote
        QVERIFY(tap("brandTile"));
        QCOMPARE(f->pages.log.value(0).second.name, pages::brands);
        // Polled because the tile redraws only after the result of the brands screen has come back
        // to the page.
        QTRY_COMPARE(h().text("brandTileValue"), QStringLiteral("VISA CRÉDITO"));

        // Declining ends the test at the question, without a write or a restart.
        f->dialogs.confirmAnswers = {false};
        QVERIFY(tap("invoicingModeTile"));
        QCOMPARE(f->dialogs.confirms.size(), 1);
        // Still the single warning from the first tap; the second one went straight to the
        // question.
        QCOMPARE(f->dialogs.warnings.size(), 1);
    }

    void everyControlIsNamedAndEscapeGoesBack()
    {
        show();
        QQuickItem *root = h().find(pages::settings);
        const ScreenReaderWalk walk = walkScreen(root);
        // A lower bound on the controls met. Without it a walk that found nothing would have no
        // nameless ones either, and the next check would pass for the wrong reason.
        QVERIFY(walk.controls >= 10);
        QCOMPARE(walk.nameless, QStringList());
        QVERIFY2(walk.missingIcons.isEmpty(), qPrintable(walk.missingIcons.join(u'\n')));
        h().pressKey(Qt::Key_Escape);
        QCOMPARE(f->pages.log.value(0).first, QStringLiteral("pop"));
    }
};

QTEST_MAIN(TestSettingsPage)
#include "tst_settingspage.moc"
