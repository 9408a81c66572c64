// The order tabs' list model: what each card shows by tab, status, type and operation
// type; the acceptance ring against an injected clock; and a reload that moves, inserts,
// removes and updates rows by order_id without ever resetting the list.

#include "core/appstate.h"
#include "core/context.h"
#include "core/http.h"
#include "support/fakeports.h"
#include "support/ordercards.h"
#include "ui/orderlistmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace zelmo;

namespace {

// Placed at 11:58, two minutes before the fixture's clock, so an order built here has four minutes
// left on its ring unless a test changes the time.
OrderBase makeOrder(const QString &id, const QString &status = QStringLiteral("PLC"),
                    const QString &type = QStringLiteral("DLR"))
{
    return test::cardOrder(id, status, type, QStringLiteral("15/12/2026 11:58:00"));
}

// The fixed time at which each fixture's clock starts. Expected minutes are worked out from it, so
// moving it changes the ring values throughout.
const QDateTime noon(QDate(2026, 12, 15), QTime(12, 0));

} // namespace

// Each test changes the AppState held by its Fixture, calls reload() or tick(), and then reads the
// roles or counts the signals. The model does not pick up a change in the state by itself here.
class TestOrderListModel : public QObject {
    Q_OBJECT

    struct Fixture {
        // Order matters: the context refers to state and http, and the model is attached to the
        // context, so they are built before the model and destroyed after it.
        AppState state;
        Http http;
        test::MemoryRemoteLog remoteLog;
        Context context{state, http};
        OrderListModel model;
        QDateTime now = noon;
        explicit Fixture(OrderTab tab)
        {
            context.remoteLog = &remoteLog;
            // The clock reads now at each call, so a test moves time by assigning f.now. It is set
            // before attach() so that the real time plays no part, and since it captures this, a
            // Fixture must stay where it was built.
            model.setClock([this] { return now; });
            model.setTab(int(tab));
            model.attach(&context);
        }
        QVariant role(int row, OrderListModel::Role role) const { return model.data(model.index(row), role); }
        // Reads the ids through the role, as a view would, so the result is the order shown on
        // screen rather than the order in the state.
        QStringList ids() const
        {
            QStringList out;
            for (int row = 0; row < model.rowCount(); ++row)
                out << role(row, OrderListModel::OrderIdRole).toString();
            return out;
        }
    };

private slots:
    // One table with the main screen's cards (tests/support/ordercards.h).
    void card_data() { test::addCardTable(); }
    void card()
    {
        QFETCH(OrderTab, tab);
        Fixture f(tab);
        // The model is already attached when the order arrives in the state, so the reload below
        // is what brings it into the list.
        test::placeCardOrder(f.state, QStringLiteral("15/12/2026 11:58:00"));
        f.model.reload();
        QCOMPARE(f.model.rowCount(), 1);

        using R = OrderListModel::Role;
        // Colours are compared by their rgba number, because two QColor values of the same shade
        // can differ when they were built from different colour specs.
        QTEST(f.role(0, R::TitleColorRole).value<QColor>().rgba(), "titleColor");
        QTEST(f.role(0, R::ShowNameRole).toBool(), "nameShown");
        QTEST(f.role(0, R::StatusTextRole).toString(), "chip");
        QTEST(f.role(0, R::StatusColorRole).value<QColor>().rgba(), "chipColor");
        QTEST(CardTrailing(f.role(0, R::TrailingRole).toInt()), "trailing");
        QStringList chips;
        for (const QVariant &chip : f.role(0, R::ChipsRole).toList())
            chips << chip.toMap().value(QStringLiteral("text")).toString();
        QTEST(chips, "chips");
        // Rebuilds the card's bottom row as texts, left to right, to match the shared table: the
        // invoice button or chip first, then the action. A card with neither gives an empty list.
        QStringList actionRow;
        const auto invoice = OrderListModel::Invoice(f.role(0, R::InvoiceRole).toInt());
        if (invoice == OrderListModel::InvoiceButton)
            actionRow << QStringLiteral("Faturar");
        else if (invoice == OrderListModel::InvoicedChip)
            actionRow << QStringLiteral("Faturado");
        if (f.role(0, R::ActionRole).toInt() != OrderListModel::NoAction)
            actionRow << f.role(0, R::ActionTextRole).toString();
        QTEST(actionRow, "actionRow");
        QTEST(f.role(0, R::AsksInvoicePendingRole).toBool(), "asksInvoicePending");
        QCOMPARE(f.role(0, R::OrderTimeRole).toString(), QStringLiteral("11:58"));
    }

    // The expected values fit a limit of six minutes counted from the order's time: placed at
    // 11:58 and read at 12:00 leaves 6 - 2 = 4, and 4 / 6 is 0.67. MinutesLeftRole may go
    // negative, RingMinutesRole stops at 0, and the progress stays between 0 and 1.
    void ring_data()
    {
        QTest::addColumn<QString>("placedAt");
        QTest::addColumn<int>("minutesLeft");
        QTest::addColumn<int>("ringMinutes");
        QTest::addColumn<double>("progress");
        // QTEST compares doubles almost exactly, so the model has to round to two decimals; an
        // unrounded 0.6667 would not match 0.67.
        QTest::newRow("two minutes ago: 4, two thirds") << "15/12/2026 11:58:00" << 4 << 4 << 0.67;
        QTest::newRow("5 min 59.5 s ago: cut toward zero") << "15/12/2026 11:54:01" << 0 << 0 << 0.0;
        QTest::newRow("six and a half minutes ago") << "15/12/2026 11:53:30" << 0 << 0 << 0.0;
        // Sixty minutes have gone by, so 6 - 60 = -54 for the raw value, while the ring itself
        // shows 0.
        QTest::newRow("an hour ago: negative, shown as 0") << "15/12/2026 11:00:00" << -54 << 0 << 0.0;
        // Three minutes ahead gives 6 + 3 = 9 minutes; 9 / 6 would be 1.5, so the progress is
        // capped at a full ring.
        QTest::newRow("three minutes ahead of this clock: full ring")
            << "15/12/2026 12:03:00" << 9 << 9 << 1.0;
        // Dashes in place of slashes and no seconds make this time unreadable; the card is still
        // listed, with zeros in all three roles.
        QTest::newRow("unreadable time: 0 and empty") << "15-12-2026 11:58" << 0 << 0 << 0.0;
    }
    void ring()
    {
        QFETCH(QString, placedAt);
        Fixture f(OrderTab::Accept);
        // This row alone moves the clock, to 11:59:59.5, so that a fraction of a second takes part
        // in the sum. It happens before the reload so that every later read uses the same time.
        if (placedAt.endsWith(QLatin1String("11:54:01")))
            f.now = noon.addMSecs(-500);
        OrderBase order = makeOrder(QStringLiteral("1"));
        order.hora_pedido = placedAt;
        f.state.marketPlaceData.acceptedOrders = {order};
        f.model.reload();
        using R = OrderListModel::Role;
        QTEST(f.role(0, R::MinutesLeftRole).toInt(), "minutesLeft");
        QTEST(f.role(0, R::RingMinutesRole).toInt(), "ringMinutes");
        QTEST(f.role(0, R::ProgressRole).toDouble(), "progress");
    }

    // The ring follows the clock on every tick, touching only the ring roles; an unreadable
    // time is written to the remote log once, not on every tick.
    void tickMovesOnlyTheRings()
    {
        Fixture f(OrderTab::Accept);
        OrderBase bad = makeOrder(QStringLiteral("2"));
        bad.hora_pedido = QStringLiteral("ontem");
        f.state.marketPlaceData.acceptedOrders = {makeOrder(QStringLiteral("1")), bad};
        f.model.reload();
        // Runs whatever the reload may have queued, so that the log line is counted once
        // everything has settled.
        QCoreApplication::processEvents();
        QCOMPARE(f.remoteLog.lines.size(), 1);
        QVERIFY(f.remoteLog.lines.first().contains(QLatin1String("ontem")));

        // The spies start after the first load, so its insertions and updates are not counted
        // among those of the ticks.
        QSignalSpy changed(&f.model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&f.model, &QAbstractItemModel::modelReset);
        // The clock moves once for two ticks: the first takes order "1" from 4 minutes to 3, the
        // second finds the same time and has nothing to report.
        f.now = noon.addSecs(60);
        f.model.tick();
        f.model.tick();
        QCoreApplication::processEvents();
        QCOMPARE(changed.size(), 1);   // the readable one, once: the second tick changed nothing
        // Cards come in reverse order of the state's list, so order "1" sits below "2"; rowOf()
        // finds it without relying on that.
        QCOMPARE(changed.first().at(0).toModelIndex().row(), f.model.rowOf(QStringLiteral("1")));
        // An empty role list in dataChanged means that all roles changed, so asking for
        // ProgressRole to be named also rejects a redraw of the whole card.
        const auto roles = changed.first().at(2).value<QList<int>>();
        QVERIFY(roles.contains(OrderListModel::ProgressRole));
        QVERIFY(!roles.contains(OrderListModel::StatusTextRole));
        QCOMPARE(f.role(f.model.rowOf(QStringLiteral("1")), OrderListModel::MinutesLeftRole).toInt(), 3);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(f.remoteLog.lines.size(), 1);
    }

    void reloadByKey_data()
    {
        QTest::addColumn<QStringList>("before");   // the server's order: the cards show it reversed
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("confirmed");    // an order whose status changed, or ""
        QTest::addColumn<int>("inserted");   // rows
        QTest::addColumn<int>("removed");    // rows
        QTest::addColumn<int>("updated");    // rows, one signal each
        QTest::newRow("first load") << QStringList{} << QStringList{"a", "b", "c"} << "" << 3 << 0 << 0;
        QTest::newRow("same rows: nothing happens") << QStringList{"a", "b"} << QStringList{"a", "b"} << "" << 0 << 0 << 0;
        QTest::newRow("a new order comes first") << QStringList{"a", "b"} << QStringList{"a", "b", "c"} << "" << 1 << 0 << 0;
        QTest::newRow("one moved on") << QStringList{"a", "b", "c"} << QStringList{"a", "c"} << "" << 0 << 1 << 0;
        QTest::newRow("one confirmed: one row updated") << QStringList{"a", "b"} << QStringList{"a", "b"} << "a" << 0 << 0 << 1;
        // A pure reordering has to appear as row moves: no insertion, removal or update is
        // expected, although c, b, a on screen becomes b, a, c.
        QTest::newRow("reordered") << QStringList{"a", "b", "c"} << QStringList{"c", "a", "b"} << "" << 0 << 0 << 0;
        QTest::newRow("emptied") << QStringList{"a", "b"} << QStringList{} << "" << 0 << 2 << 0;
        // On screen d, c, b, a becomes f, e, d, b. The new f and e are neighbours and arrive in
        // one insertion; c and a have b between them, so they may leave in two steps.
        QTest::newRow("two new ones and two gone, apart")
            << QStringList{"a", "b", "c", "d"} << QStringList{"b", "d", "e", "f"} << "" << 2 << 2 << 0;
        // Read from the end the list is a, b, a; the second "a" is skipped, which leaves two rows,
        // a then b.
        QTest::newRow("a repeated id shows once") << QStringList{} << QStringList{"a", "b", "a"} << "" << 2 << 0 << 0;
    }
    void reloadByKey()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QString, confirmed);
        Fixture f(OrderTab::Accept);
        // Checks the model's own consistency around each change signal and reports a violation as
        // a failure of the running test. It is declared after the fixture so that it goes away
        // before the model does.
        QAbstractItemModelTester tester(&f.model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Orders built with the same id differ at most in status, so an update signal can only
        // come from the confirmed one.
        const auto orders = [&](const QStringList &ids, const QString &confirmedId) {
            QList<OrderBase> list;
            for (const QString &id : ids)
                list << makeOrder(id, id == confirmedId ? QStringLiteral("CFM") : QStringLiteral("PLC"));
            return list;
        };
        f.state.marketPlaceData.acceptedOrders = orders(before, {});
        f.model.reload();
        // Persistent indexes are taken from the first load; a reset or a removal followed by a new
        // insertion would invalidate them, whereas proper moves carry them along.
        QList<QPersistentModelIndex> kept;
        for (int row = 0; row < f.model.rowCount(); ++row)
            kept << QPersistentModelIndex(f.model.index(row));

        QSignalSpy inserted(&f.model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&f.model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy updated(&f.model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&f.model, &QAbstractItemModel::modelReset);
        f.state.marketPlaceData.acceptedOrders = orders(after, confirmed);
        f.model.reload();

        // For the list a, b, a this gives a, b: the walk goes from the end and keeps an id the
        // first time it is met.
        QStringList expected;   // newest first; a repeated id where its last row puts it
        for (auto it = after.crbegin(); it != after.crend(); ++it)
            if (!expected.contains(*it))
                expected.append(*it);
        QCOMPARE(f.ids(), expected);
        // Neighbouring rows come and go in one step (the first load in one insertion).
        const auto rows = [](const QSignalSpy &spy) {
            // Arguments 1 and 2 of both row signals are the first and last row, inclusive, so one
            // signal with 0 and 2 counts as three rows.
            int count = 0;
            for (const QList<QVariant> &signal : spy)
                count += signal.at(2).toInt() - signal.at(1).toInt() + 1;
            return count;
        };
        QTEST(rows(inserted), "inserted");
        QTEST(rows(removed), "removed");
        QVERIFY(inserted.size() <= 1);
        // When the whole list comes or goes the removed rows are neighbours, so a single step is
        // enough. Other rows of the table may need several removals.
        if (before.isEmpty() || after.isEmpty())
            QVERIFY(removed.size() <= 1);
        QTEST(int(updated.size()), "updated");
        QCOMPARE(reset.size(), 0);
        // A card that stayed keeps its identity: its index followed it to the new place.
        for (const QPersistentModelIndex &index : kept)
            if (index.isValid())
                QVERIFY(after.contains(index.data(OrderListModel::OrderIdRole).toString()));
    }

    // A reload while the state holds the very list of the last reload changes nothing; a
    // change made in place in that list, or another operation type, still reaches the cards.
    void reloadSeesEveryChange()
    {
        Fixture f(OrderTab::Preparing);
        f.state.operationType = QStringLiteral("V");
        f.state.marketPlaceData.preparingOrders = {makeOrder(QStringLiteral("a"), QStringLiteral("PRS")),
                                                   makeOrder(QStringLiteral("b"), QStringLiteral("PRS"))};
        f.model.reload();
        QSignalSpy updated(&f.model, &QAbstractItemModel::dataChanged);
        f.model.reload();
        QCOMPARE(updated.size(), 0);

        // Writes into the list in place, without assigning a new one, so a shortcut that
        // recognises an unchanged list must still notice this.
        f.state.marketPlaceData.preparingOrders[0].cliente_nome = QStringLiteral("Outro Nome");
        f.model.reload();
        QCOMPARE(updated.size(), 1);
        QCOMPARE(f.role(f.model.rowOf(QStringLiteral("a")), OrderListModel::ClienteNomeRole).toString(),
                 QStringLiteral("Outro Nome"));

        QCOMPARE(f.role(0, OrderListModel::InvoiceRole).toInt(), int(OrderListModel::InvoiceButton));
        f.state.operationType = QStringLiteral("C");
        f.model.reload();
        // One update from the new name plus one for each of the two cards, because the operation
        // type affects both: 1 + 2 = 3.
        QCOMPARE(updated.size(), 3);
        QCOMPARE(f.role(0, OrderListModel::InvoiceRole).toInt(), int(OrderListModel::NoInvoice));
    }

    // A new read of the same orders (equal texts in new strings) redraws no card, and the
    // cards keep the new read's texts: the previous read's copies are let go, not kept
    // beside the state's for as long as the order stays unchanged.
    void unchangedRowsTakeTheNewReadsTexts()
    {
        Fixture f(OrderTab::Accept);
        f.state.marketPlaceData.acceptedOrders = {makeOrder(QStringLiteral("a")), makeOrder(QStringLiteral("b"))};
        f.model.reload();
        QList<OrderBase> reread;
        for (const OrderBase &order : f.state.marketPlaceData.acceptedOrders) {
            OrderBase copy = order;
            // A plain copy of a QString shares its buffer. Building it from the characters and the
            // length allocates a new one with equal text, as a fresh read from the server would.
            copy.cliente_nome = QString(order.cliente_nome.constData(), order.cliente_nome.size());
            reread.append(copy);
        }
        QSignalSpy updated(&f.model, &QAbstractItemModel::dataChanged);
        f.state.marketPlaceData.acceptedOrders = reread;
        f.model.reload();
        QCOMPARE(updated.size(), 0);
        for (const OrderBase &order : reread) {
            const OrderBase *shown = f.model.order(f.model.rowOf(order.order_id));
            QVERIFY(shown);
            // These are addresses, not texts: the card must share the buffer of the latest read.
            // Equal text in the old buffer would fail here.
            QCOMPARE(shown->cliente_nome.constData(), order.cliente_nome.constData());
        }
    }

    // The flag is already up when the model is attached. Once it is lowered and reloaded, a tab
    // with no rows is an empty tab rather than one still loading.
    void loadingFollowsTheTabFlag()
    {
        Fixture f(OrderTab::Preparing);
        QVERIFY(f.model.loading());
        f.state.loadingPreparingTab = false;
        f.model.reload();
        QVERIFY(!f.model.loading());
        QCOMPARE(f.model.rowCount(), 0);
    }
};

// Provides a QCoreApplication, which processEvents() needs, without opening any window; QColor
// works as a plain value without a GUI.
QTEST_GUILESS_MAIN(TestOrderListModel)
#include "tst_orderlistmodel.moc"
