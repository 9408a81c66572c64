// The order tabs' list model: what each card shows by tab, status, type and operation
// type; the acceptance ring against an injected clock; and a reload that moves, inserts,
// removes and updates rows by order_id without ever resetting the list.

#include "core/appstate.h"
#include "core/context.h"
#include "core/http.h"
#include "support/fakeports.h"
#include "ui/orderlistmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace zelmo;

Q_DECLARE_METATYPE(zelmo::OrderTab)
Q_DECLARE_METATYPE(zelmo::CardTrailing)

namespace {

OrderBase makeOrder(const QString &id, const QString &status = QStringLiteral("PLC"),
                    const QString &type = QStringLiteral("DLR"))
{
    OrderBase order;
    order.order_id = id;
    order.num_pedido = QStringLiteral("#") + id;
    order.order_status = status;
    order.sigla_tipo_pedido = type;
    order.cliente_nome = QStringLiteral("Maria Aparecida");
    order.hora_pedido = QStringLiteral("15/12/2026 11:58:00");
    return order;
}

QList<OrderBase> &listOf(AppState &state, OrderTab tab)
{
    MarketPlaceData &data = state.marketPlaceData;
    switch (tab) {
    case OrderTab::Accept: return data.acceptedOrders;
    case OrderTab::Preparing: return data.preparingOrders;
    case OrderTab::Delivered: return data.deliveredOrders;
    case OrderTab::Finished: return data.finishedOrders;
    }
    return data.acceptedOrders;
}

const QDateTime noon(QDate(2026, 12, 15), QTime(12, 0));

} // namespace

class TestOrderListModel : public QObject {
    Q_OBJECT

    struct Fixture {
        AppState state;
        Http http;
        test::MemoryRemoteLog remoteLog;
        Context context{state, http};
        OrderListModel model;
        QDateTime now = noon;
        explicit Fixture(OrderTab tab)
        {
            context.remoteLog = &remoteLog;
            model.setClock([this] { return now; });
            model.setTab(int(tab));
            model.attach(&context);
        }
        QVariant role(int row, OrderListModel::Role role) const { return model.data(model.index(row), role); }
        QStringList ids() const
        {
            QStringList out;
            for (int row = 0; row < model.rowCount(); ++row)
                out << role(row, OrderListModel::OrderIdRole).toString();
            return out;
        }
    };

private slots:
    void card_data()
    {
        QTest::addColumn<OrderTab>("tab");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("operationType");
        QTest::addColumn<QString>("cancelOrigin");
        QTest::addColumn<QString>("invoiceMark");
        QTest::addColumn<uint>("titleColor");
        QTest::addColumn<bool>("nameShown");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<uint>("chipColor");
        QTest::addColumn<CardTrailing>("trailing");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QStringList>("actionRow");
        QTest::addColumn<bool>("asksInvoicePending");

        using namespace cardcolors;
        const auto A = OrderTab::Accept, P = OrderTab::Preparing, D = OrderTab::Delivered, F = OrderTab::Finished;
        const QString pending = QStringLiteral("Confirmação de entrega pendente");
        const QString pickup = QStringLiteral("Cliente irá retirar no restaurante");
        const QString faturado = QStringLiteral("Faturado");
        const QString naoFaturado = QStringLiteral("Não faturado");
        // clang-format off
        QTest::newRow("accept, new: red title, no name, ring, accept")
            << A << "PLC" << "DLR" << "V" << "" << "" << darkRed << false << "Aguardando confirmação" << darkRed
            << CardTrailing::Ring << QStringList{} << QStringList{"Aceitar Pedido"} << false;
        QTest::newRow("accept, confirmed: name, start preparation, no ring")
            << A << "CFM" << "TKO" << "V" << "" << "" << green << true << "Pedido confirmado" << green
            << CardTrailing::None << QStringList{} << QStringList{"Iniciar Preparo"} << false;
        QTest::newRow("preparing, takeout, kitchen-ticket mode: ready, no invoicing, never asks")
            << P << "PRS" << "TKO" << "C" << "" << "" << green << true << "Preparando" << green
            << CardTrailing::Print << QStringList{} << QStringList{"Pedido Pronto"} << false;
        QTest::newRow("preparing, delivery, invoicing, not invoiced: Faturar, asks")
            << P << "PRS" << "DLR" << "V" << "" << "" << green << true << "Preparando" << green
            << CardTrailing::Print << QStringList{} << QStringList{"Faturar", "Despachar Pedido"} << true;
        QTest::newRow("preparing, delivery, invoicing, invoiced: chip, no question")
            << P << "PRS" << "DLR" << "V" << "" << "V" << green << true << "Preparando" << green
            << CardTrailing::Print << QStringList{} << QStringList{faturado, "Despachar Pedido"} << false;
        QTest::newRow("preparing, cancelled at origin: dark red, no Faturar, still asks")
            << P << "PRS" << "DLR" << "V" << "C" << "" << darkRed << true << "Preparando" << green
            << CardTrailing::Print << QStringList{} << QStringList{"Despachar Pedido"} << true;
        QTest::newRow("delivered, delivery: dispatched, pending delivery")
            << D << "DSP" << "DLR" << "C" << "" << "V" << green << true << "Despachado" << green
            << CardTrailing::Print << QStringList{pending} << QStringList{} << false;
        QTest::newRow("delivered, takeout, invoicing, invoiced")
            << D << "RTP" << "TKO" << "V" << "" << "V" << green << true << "Pedido Pronto" << green
            << CardTrailing::Print << QStringList{faturado, pickup} << QStringList{} << false;
        QTest::newRow("delivered, takeout, kitchen-ticket mode: no Faturado")
            << D << "RTP" << "TKO" << "C" << "" << "V" << green << true << "Pedido Pronto" << green
            << CardTrailing::Print << QStringList{pickup} << QStringList{} << false;
        QTest::newRow("finished, concluded, invoicing, not invoiced")
            << F << "CON" << "DLR" << "V" << "" << "" << green << true << "Finalizado" << green
            << CardTrailing::Print << QStringList{naoFaturado} << QStringList{} << false;
        QTest::newRow("finished, concluded, invoicing, invoiced")
            << F << "CON" << "TKO" << "V" << "" << "V" << green << true << "Finalizado" << green
            << CardTrailing::Print << QStringList{faturado} << QStringList{} << false;
        QTest::newRow("finished, concluded, kitchen-ticket mode: no invoice chip")
            << F << "CON" << "DLR" << "C" << "" << "" << green << true << "Finalizado" << green
            << CardTrailing::Print << QStringList{} << QStringList{} << false;
        QTest::newRow("finished, refused by the shop")
            << F << "CAN" << "DLR" << "V" << "S" << "" << darkRed << false << "Pedido não aceito pela loja" << darkRed
            << CardTrailing::None << QStringList{} << QStringList{} << false;
        QTest::newRow("finished, cancelled by the customer")
            << F << "CAN" << "TKO" << "V" << "C" << "" << darkRed << false << "Cancelado pelo cliente" << darkRed
            << CardTrailing::None << QStringList{} << QStringList{} << false;
        QTest::newRow("finished, cancelled by the shop")
            << F << "CAN" << "DLR" << "C" << "" << "" << darkRed << false << "Cancelado pela loja" << darkRed
            << CardTrailing::None << QStringList{} << QStringList{} << false;
        // clang-format on
    }
    void card()
    {
        QFETCH(OrderTab, tab);
        QFETCH(QString, status);
        QFETCH(QString, type);
        QFETCH(QString, operationType);
        QFETCH(QString, cancelOrigin);
        QFETCH(QString, invoiceMark);
        Fixture f(tab);
        OrderBase order = makeOrder(QStringLiteral("9001"), status, type);
        order.flg_canc_origem = cancelOrigin;
        order.flg_vinc = invoiceMark;
        f.state.operationType = operationType;
        listOf(f.state, tab) = {order};
        f.model.reload();
        QCOMPARE(f.model.rowCount(), 1);

        using R = OrderListModel::Role;
        QTEST(f.role(0, R::TitleColorRole).value<QColor>().rgba(), "titleColor");
        QTEST(f.role(0, R::ShowNameRole).toBool(), "nameShown");
        QTEST(f.role(0, R::StatusTextRole).toString(), "chip");
        QTEST(f.role(0, R::StatusColorRole).value<QColor>().rgba(), "chipColor");
        QTEST(CardTrailing(f.role(0, R::TrailingRole).toInt()), "trailing");
        QStringList chips;
        for (const QVariant &chip : f.role(0, R::ChipsRole).toList())
            chips << chip.toMap().value(QStringLiteral("text")).toString();
        QTEST(chips, "chips");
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

    void ring_data()
    {
        QTest::addColumn<QString>("placedAt");
        QTest::addColumn<int>("minutesLeft");
        QTest::addColumn<int>("ringMinutes");
        QTest::addColumn<double>("progress");
        QTest::newRow("two minutes ago: 4, two thirds") << "15/12/2026 11:58:00" << 4 << 4 << 0.67;
        QTest::newRow("5 min 59.5 s ago: cut toward zero") << "15/12/2026 11:54:01" << 0 << 0 << 0.0;
        QTest::newRow("six and a half minutes ago") << "15/12/2026 11:53:30" << 0 << 0 << 0.0;
        QTest::newRow("an hour ago: negative, shown as 0") << "15/12/2026 11:00:00" << -54 << 0 << 0.0;
        QTest::newRow("three minutes ahead of this clock: full ring")
            << "15/12/2026 12:03:00" << 9 << 9 << 1.0;
        QTest::newRow("unreadable time: 0 and empty") << "15-12-2026 11:58" << 0 << 0 << 0.0;
    }
    void ring()
    {
        QFETCH(QString, placedAt);
        Fixture f(OrderTab::Accept);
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
        QCoreApplication::processEvents();
        QCOMPARE(f.remoteLog.lines.size(), 1);
        QVERIFY(f.remoteLog.lines.first().contains(QLatin1String("ontem")));

        QSignalSpy changed(&f.model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&f.model, &QAbstractItemModel::modelReset);
        f.now = noon.addSecs(60);
        f.model.tick();
        f.model.tick();
        QCoreApplication::processEvents();
        QCOMPARE(changed.size(), 1);   // the readable one, once: the second tick changed nothing
        QCOMPARE(changed.first().at(0).toModelIndex().row(), f.model.rowOf(QStringLiteral("1")));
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
        QTest::newRow("reordered") << QStringList{"a", "b", "c"} << QStringList{"c", "a", "b"} << "" << 0 << 0 << 0;
        QTest::newRow("emptied") << QStringList{"a", "b"} << QStringList{} << "" << 0 << 2 << 0;
        QTest::newRow("two new ones and two gone, apart")
            << QStringList{"a", "b", "c", "d"} << QStringList{"b", "d", "e", "f"} << "" << 2 << 2 << 0;
        QTest::newRow("a repeated id shows once") << QStringList{} << QStringList{"a", "b", "a"} << "" << 2 << 0 << 0;
    }
    void reloadByKey()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QString, confirmed);
        Fixture f(OrderTab::Accept);
        QAbstractItemModelTester tester(&f.model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto orders = [&](const QStringList &ids, const QString &confirmedId) {
            QList<OrderBase> list;
            for (const QString &id : ids)
                list << makeOrder(id, id == confirmedId ? QStringLiteral("CFM") : QStringLiteral("PLC"));
            return list;
        };
        f.state.marketPlaceData.acceptedOrders = orders(before, {});
        f.model.reload();
        QList<QPersistentModelIndex> kept;
        for (int row = 0; row < f.model.rowCount(); ++row)
            kept << QPersistentModelIndex(f.model.index(row));

        QSignalSpy inserted(&f.model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&f.model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy updated(&f.model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&f.model, &QAbstractItemModel::modelReset);
        f.state.marketPlaceData.acceptedOrders = orders(after, confirmed);
        f.model.reload();

        QStringList expected;   // newest first; a repeated id where its last row puts it
        for (auto it = after.crbegin(); it != after.crend(); ++it)
            if (!expected.contains(*it))
                expected.append(*it);
        QCOMPARE(f.ids(), expected);
        // Neighbouring rows come and go in one step (the first load in one insertion).
        const auto rows = [](const QSignalSpy &spy) {
            int count = 0;
            for (const QList<QVariant> &signal : spy)
                count += signal.at(2).toInt() - signal.at(1).toInt() + 1;
            return count;
        };
        QTEST(rows(inserted), "inserted");
        QTEST(rows(removed), "removed");
        QVERIFY(inserted.size() <= 1);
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

        f.state.marketPlaceData.preparingOrders[0].cliente_nome = QStringLiteral("Outro Nome");
        f.model.reload();
        QCOMPARE(updated.size(), 1);
        QCOMPARE(f.role(f.model.rowOf(QStringLiteral("a")), OrderListModel::ClienteNomeRole).toString(),
                 QStringLiteral("Outro Nome"));

        QCOMPARE(f.role(0, OrderListModel::InvoiceRole).toInt(), int(OrderListModel::InvoiceButton));
        f.state.operationType = QStringLiteral("C");
        f.model.reload();
        QCOMPARE(updated.size(), 3);
        QCOMPARE(f.role(0, OrderListModel::InvoiceRole).toInt(), int(OrderListModel::NoInvoice));
    }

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

QTEST_GUILESS_MAIN(TestOrderListModel)
#include "tst_orderlistmodel.moc"
