#pragma once
// What an order card shows by tab, status, type, operation type, cancel origin and invoice
// mark: one table for the list model's rows (tst_orderlistmodel) and for the cards the main
// screen draws from them (tst_mainhomepage), so that the two can never disagree.
//
// addCardTable() adds the columns below and one row per case to the current _data();
// placeCardOrder() puts the current row's order in its tab's list, and the test fetches the
// columns it checks.

#include "core/appstate.h"
#include "core/records/localorder.h"
#include "ui/ordercard.h"

#include <QStringList>
#include <QTest>

Q_DECLARE_METATYPE(zelmo::OrderTab)
Q_DECLARE_METATYPE(zelmo::CardTrailing)

namespace zelmo::test {

// An order row of a tab, placed at `placedAt` ("dd/MM/yyyy HH:mm:ss"); its number is "48"
// followed by the id.
inline OrderBase cardOrder(const QString &id, const QString &status, const QString &type, const QString &placedAt)
{
    OrderBase order;
    order.order_id = id;
    order.num_pedido = QStringLiteral("48") + id;
    order.order_status = status;
    order.sigla_tipo_pedido = type;
    order.cliente_nome = QStringLiteral("Maria Souza");
    order.hora_pedido = placedAt;
    return order;
}

// The list of the app state that a tab shows.
inline QList<OrderBase> &tabList(AppState &state, OrderTab tab)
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

// The current row's order (id "9001", placed at `placedAt`), alone in its tab's list, under
// the row's operation type.
inline OrderBase placeCardOrder(AppState &state, const QString &placedAt)
{
    QFETCH(OrderTab, tab);
    QFETCH(QString, status);
    QFETCH(QString, type);
    QFETCH(QString, operationType);
    QFETCH(QString, cancelOrigin);
    QFETCH(QString, invoiceMark);
    OrderBase order = cardOrder(QStringLiteral("9001"), status, type, placedAt);
    order.flg_canc_origem = cancelOrigin;
    order.flg_vinc = invoiceMark;
    state.operationType = operationType;
    tabList(state, tab) = {order};
    return order;
}

inline void addCardTable()
{
    // The order and the sale configuration.
    QTest::addColumn<OrderTab>("tab");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("operationType");
    QTest::addColumn<QString>("cancelOrigin");
    QTest::addColumn<QString>("invoiceMark");
    // What the card shows.
    QTest::addColumn<QRgb>("titleColor");
    QTest::addColumn<bool>("nameShown");
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QRgb>("chipColor");
    QTest::addColumn<CardTrailing>("trailing");
    QTest::addColumn<QStringList>("chips");
    QTest::addColumn<QStringList>("actionRow");   // the invoice chip or button, then the action, left to right
    QTest::addColumn<bool>("asksInvoicePending");

    // The colours as the screen must show them, written out (not taken from the code under test).
    const QRgb green = 0xFF38604F, darkRed = 0xFFB90D0D;
    const auto A = OrderTab::Accept, P = OrderTab::Preparing, D = OrderTab::Delivered, F = OrderTab::Finished;
    const auto ring = CardTrailing::Ring, print = CardTrailing::Print, none = CardTrailing::None;
    const QString pending = QStringLiteral("Confirmação de entrega pendente");
    const QString pickup = QStringLiteral("Cliente irá retirar no restaurante");
    const QString faturado = QStringLiteral("Faturado");
    const QString naoFaturado = QStringLiteral("Não faturado");
    // clang-format off
    QTest::newRow("accept, new: red title, no name, ring, accept")
        << A << "PLC" << "DLR" << "V" << "" << "" << darkRed << false << "Aguardando confirmação" << darkRed
        << ring << QStringList{} << QStringList{"Aceitar Pedido"} << false;
    QTest::newRow("accept, confirmed takeout: name, start preparation, no ring")
        << A << "CFM" << "TKO" << "V" << "" << "" << green << true << "Pedido confirmado" << green
        << none << QStringList{} << QStringList{"Iniciar Preparo"} << false;
    QTest::newRow("preparing, takeout, kitchen-ticket mode: ready, no invoicing, never asks")
        << P << "PRS" << "TKO" << "C" << "" << "" << green << true << "Preparando" << green
        << print << QStringList{} << QStringList{"Pedido Pronto"} << false;
    QTest::newRow("preparing, delivery, invoicing, not invoiced: Faturar, asks")
        << P << "PRS" << "DLR" << "V" << "" << "" << green << true << "Preparando" << green
        << print << QStringList{} << QStringList{"Faturar", "Despachar Pedido"} << true;
    QTest::newRow("preparing, delivery, invoicing, invoiced: chip, no question")
        << P << "PRS" << "DLR" << "V" << "" << "V" << green << true << "Preparando" << green
        << print << QStringList{} << QStringList{faturado, "Despachar Pedido"} << false;
    QTest::newRow("preparing, cancelled at origin: dark red, no Faturar, still asks")
        << P << "PRS" << "DLR" << "V" << "C" << "" << darkRed << true << "Preparando" << green
        << print << QStringList{} << QStringList{"Despachar Pedido"} << true;
    QTest::newRow("delivered, delivery: dispatched, pending delivery")
        << D << "DSP" << "DLR" << "C" << "" << "V" << green << true << "Despachado" << green
        << print << QStringList{pending} << QStringList{} << false;
    QTest::newRow("delivered, takeout, invoicing, invoiced")
        << D << "RTP" << "TKO" << "V" << "" << "V" << green << true << "Pedido Pronto" << green
        << print << QStringList{faturado, pickup} << QStringList{} << false;
    QTest::newRow("delivered, takeout, kitchen-ticket mode: no Faturado")
        << D << "RTP" << "TKO" << "C" << "" << "V" << green << true << "Pedido Pronto" << green
        << print << QStringList{pickup} << QStringList{} << false;
    QTest::newRow("finished, concluded, invoicing, not invoiced")
        << F << "CON" << "DLR" << "V" << "" << "" << green << true << "Finalizado" << green
        << print << QStringList{naoFaturado} << QStringList{} << false;
    QTest::newRow("finished, concluded, invoicing, invoiced")
        << F << "CON" << "TKO" << "V" << "" << "V" << green << true << "Finalizado" << green
        << print << QStringList{faturado} << QStringList{} << false;
    QTest::newRow("finished, delivery, kitchen-ticket mode: no invoice chip")
        << F << "CON" << "DLR" << "C" << "" << "" << green << true << "Finalizado" << green
        << print << QStringList{} << QStringList{} << false;
    QTest::newRow("finished, takeout, kitchen-ticket mode: no invoice chip")
        << F << "CON" << "TKO" << "C" << "" << "" << green << true << "Finalizado" << green
        << print << QStringList{} << QStringList{} << false;
    QTest::newRow("finished, refused by the shop")
        << F << "CAN" << "DLR" << "V" << "S" << "" << darkRed << false << "Pedido não aceito pela loja" << darkRed
        << none << QStringList{} << QStringList{} << false;
    QTest::newRow("finished, cancelled by the customer")
        << F << "CAN" << "TKO" << "V" << "C" << "" << darkRed << false << "Cancelado pelo cliente" << darkRed
        << none << QStringList{} << QStringList{} << false;
    QTest::newRow("finished, cancelled by the shop")
        << F << "CAN" << "DLR" << "C" << "" << "" << darkRed << false << "Cancelado pela loja" << darkRed
        << none << QStringList{} << QStringList{} << false;
    // clang-format on
}

} // namespace zelmo::test
