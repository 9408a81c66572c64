// What the order details screen decides: the link state of each line (and whether the
// "Produtos sem vínculo!" alert shows), the payment block, and the header's title and
// chips for cancelled, new and invoiced orders.

#include "core/records/localorder.h"
#include "core/records/localreference.h"
#include "ui/orderdetailsview.h"

#include <QTest>
#include <optional>

using namespace zelmo;

namespace {

// One row's link record in short form. The code is optional so that a table row can tell a link
// without a code from one whose code is "0"; an empty ean means the record's ean is left unset.
struct Link {
    QString itemCode;
    std::optional<QString> code;
    QString ean;
};

// Sets just the code by which a link record finds the line and the price that decides between
// exempt and unlinked. linkStatus stays unset for computeLinkStates() to fill.
OrderItensBase line(const QString &itemCode, const QString &price)
{
    OrderItensBase line;
    line.item_code = itemCode;
    line.vlr_preco_unitario = price;
    return line;
}

} // namespace

// addColumn() refuses at compile time a list type whose element is not declared as a metatype. The
// macro has to stand at global scope, outside the unnamed namespace that holds Link.
Q_DECLARE_METATYPE(QList<Link>)

class TestOrderDetailsView : public QObject {
    Q_OBJECT

private slots:
    // In each row the item has code "A" and the option, if there is one, code "B"; the records
    // find their line by these codes. The alert is expected exactly when an item or option ends up
    // "unlinked"; "freelink" does not raise it.
    void linkStates_data()
    {
        QTest::addColumn<QString>("itemPrice");
        QTest::addColumn<QString>("optionPrice");   // "" when the item has no option
        QTest::addColumn<QList<Link>>("links");
        QTest::addColumn<QString>("itemState");
        QTest::addColumn<QString>("optionState");
        QTest::addColumn<bool>("alert");

        // Shared by the option rows: with the item already linked, an alert there can come from
        // the option alone.
        const Link itemLinked{QStringLiteral("A"), QStringLiteral("1234"), {}};
        QTest::newRow("linked item") << "12.5" << "" << QList<Link>{itemLinked} << "linked" << "" << false;
        QTest::newRow("no link, price 0: exempt") << "0" << "" << QList<Link>{} << "freelink" << "" << false;
        QTest::newRow("no link, a price: unlinked") << "12.5" << "" << QList<Link>{} << "unlinked" << "" << true;
        // A record exists here, but its code "0" counts as no link, so the price of 12.5 makes the
        // line unlinked just as if the list were empty.
        QTest::newRow("code 0 and a price: unlinked")
            << "12.5" << "" << QList<Link>{{QStringLiteral("A"), QStringLiteral("0"), {}}} << "unlinked" << "" << true;
        QTest::newRow("link without a code") << "12.5" << "" << QList<Link>{{QStringLiteral("A"), std::nullopt, {}}}
                                             << "unlinked" << "" << true;
        QTest::newRow("only the option unlinked raises the alert")
            << "12.5" << "3" << QList<Link>{itemLinked} << "linked" << "unlinked" << true;
        QTest::newRow("free option without link") << "12.5" << "0" << QList<Link>{itemLinked} << "linked" << "freelink" << false;
        // The option costs 3 and its link has no code, which would make it unlinked; the EAN "789"
        // on that link turns it into "freelink" and keeps the alert off.
        QTest::newRow("option with an EAN from its link: exempt")
            << "12.5" << "3" << QList<Link>{itemLinked, {QStringLiteral("B"), std::nullopt, QStringLiteral("789")}}
            << "linked" << "freelink" << false;
        QTest::newRow("linked option") << "12.5" << "3"
                                       << QList<Link>{itemLinked, {QStringLiteral("B"), QStringLiteral("77"), {}}}
                                       << "linked" << "linked" << false;
    }
    void linkStates()
    {
        QFETCH(QString, itemPrice);
        QFETCH(QString, optionPrice);
        QFETCH(QList<Link>, links);
        QFETCH(QString, itemState);
        QFETCH(QString, optionState);
        QFETCH(bool, alert);

        QList<OrderItensBase> items{line(QStringLiteral("A"), itemPrice)};
        if (!optionPrice.isEmpty())
            items.first().options << line(QStringLiteral("B"), optionPrice);
        QList<MarkeplaceProdLocal> records;
        for (const Link &link : links) {
            MarkeplaceProdLocal record;
            record.idProduto = link.itemCode;
            record.codProd = link.code;
            // Rows without an EAN leave the record's field at its default instead of assigning an
            // empty text.
            if (!link.ean.isEmpty())
                record.ean = link.ean;
            records << record;
        }
        // This call comes first because it writes linkStatus into the items and their options; the
        // comparisons below read what it stored.
        QCOMPARE(computeLinkStates(items, records), alert);
        QCOMPARE(items.first().linkStatus, itemState);
        // first() on an empty list is not allowed, so rows without an option skip this check and
        // their optionState is not compared.
        if (!optionPrice.isEmpty())
            QCOMPARE(items.first().options.first().linkStatus, optionState);
    }

    // The tag follows linkStatus, and the second argument chooses the wording for an option
    // ("Complemento") over that for an item.
    void linkTags()
    {
        OrderItensBase linked = line(QStringLiteral("A"), QStringLiteral("5"));
        linked.linkStatus = QStringLiteral("linked");
        linked.cod_pdv = QStringLiteral("1234");
        QCOMPARE(linkTag(linked, false).text, QStringLiteral("Vinculado • Cód. PDV 1234"));
        QVERIFY(!linkTag(linked, false).tappable);
        // The copy keeps cod_pdv "1234", so the changed text shows that the status decides the tag
        // even when a code is present.
        OrderItensBase open = linked;
        open.linkStatus = QStringLiteral("unlinked");
        QCOMPARE(linkTag(open, false).text, QStringLiteral("Não vinculado • Toque para associar"));
        QCOMPARE(linkTag(open, true).text, QStringLiteral("Complemento não vinculado • Toque para associar"));
        QVERIFY(linkTag(open, true).tappable);
        OrderItensBase exempt = linked;
        exempt.linkStatus = QStringLiteral("freelink");
        QCOMPARE(linkTag(exempt, false).text, QStringLiteral("Isento de vínculo"));
    }

    void payment_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<QString>("bandeira");
        QTest::addColumn<QString>("troco");
        // The logo travels as an int, so the enum needs no metatype declaration and a failure
        // prints a plain number.
        QTest::addColumn<int>("logo");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("extra");
        QTest::newRow("online credit VISA")
            << "ONLINE" << "CREDITO" << "VISA" << "0" << int(PaymentView::IfoodLogo) << "Pago via iFood - Credito - VISA"
            << "-R$ 42,50" << "Pago via iFood, não precisa cobrar na entrega";
        // The trailing space in the heading belongs to the expected text: it is the separator left
        // in place when the card brand is empty. QTEST compares exactly, so trimming it would fail
        // the row.
        QTest::newRow("cash with change") << "OFFLINE" << "DINHEIRO" << "" << "7.5" << int(PaymentView::CashLogo)
                                          << "Cobrar do cliente - Dinheiro " << "R$ 42,50" << "Valor para levar de troco: R$ 7,50";
        QTest::newRow("cash without change") << "OFFLINE" << "DINHEIRO" << "" << "0" << int(PaymentView::CashLogo)
                                             << "Cobrar do cliente - Dinheiro " << "R$ 42,50" << "";
        QTest::newRow("meal voucher") << "OFFLINE" << "VALE ALIMENTACAO" << "SODEXO" << "0" << int(PaymentView::GenericCard)
                                      << "Cobrar do cliente - Vale Alimentação - SODEXO" << "R$ 42,50" << "";
        QTest::newRow("debit ELO at the door") << "OFFLINE" << "DEBITO" << "ELO" << "0" << int(PaymentView::BrandLogo)
                                               << "Cobrar do cliente - Debito - ELO" << "R$ 42,50" << "";
        // With neither a known method name nor a brand, the heading ends in two spaces after the
        // dash, and the logo falls back to the generic card.
        QTest::newRow("unknown method") << "OFFLINE" << "BOLETO" << "" << "0" << int(PaymentView::GenericCard)
                                        << "Cobrar do cliente -  " << "R$ 42,50" << "";
    }
    void payment()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, metodo);
        QFETCH(QString, bandeira);
        QFETCH(QString, troco);
        OrderPgtoBase pgto;
        pgto.tipo = tipo;
        pgto.metodo = metodo;
        pgto.bandeira = bandeira;
        pgto.valor_troco = troco;
        OrderBase order;
        // The total is the same for each row: "42.5" becomes "R$ 42,50" when the customer pays at
        // the door and "-R$ 42,50" when the order was paid online.
        order.vlr_total = QStringLiteral("42.5");
        const PaymentView view = paymentView(pgto, order);
        // QTEST looks up the expected value in the data column of that name, which is why these
        // four columns have no QFETCH above.
        QTEST(int(view.logo), "logo");
        QTEST(view.heading, "heading");
        QTEST(view.amount, "amount");
        QTEST(view.extra, "extra");
    }

    void header_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("cancelOrigin");
        QTest::addColumn<QString>("operationType");
        QTest::addColumn<bool>("showCustomer");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("invoiceChip");   // "" when none
        QTest::newRow("new order") << 0 << "PLC" << "" << "V" << false << "Aguardando confirmação" << "";
        // The status "CAN" outweighs the tab: on tab 0 a new order reads "Aguardando confirmação",
        // while this one names who cancelled it. Origin "C" gives the customer, an empty origin
        // the store.
        QTest::newRow("cancelled, seen from the accept tab") << 0 << "CAN" << "C" << "C" << false << "Cancelado pelo cliente" << "";
        QTest::newRow("cancelled by the store") << 3 << "CAN" << "" << "C" << false << "Cancelado pela loja" << "";
        // This row and the next differ only in the operation type: "V" brings the invoice chip,
        // "C" leaves it out. The first row shows that "V" alone is not enough, as a new order has
        // no such chip.
        QTest::newRow("preparing, not invoiced") << 1 << "PRS" << "" << "V" << true << "Preparando" << "Não faturado";
        QTest::newRow("preparing in kitchen-ticket mode") << 1 << "PRS" << "" << "C" << true << "Preparando" << "";
    }
    void header()
    {
        QFETCH(int, tab);
        QFETCH(QString, status);
        QFETCH(QString, cancelOrigin);
        QFETCH(QString, operationType);
        QFETCH(QString, invoiceChip);
        OrderBase order;
        order.order_status = status;
        order.flg_canc_origem = cancelOrigin;
        order.sigla_tipo_pedido = QStringLiteral("DLR");
        QTEST(detailsTitle(order).showCustomer, "showCustomer");
        QTEST(detailsStatusChip(OrderTab(tab), order, operationType).text, "chip");
        const std::optional<CardChip> invoice = detailsInvoiceChip(OrderTab(tab), order, operationType);
        // An absent chip becomes a null QString, which compares equal to the "" that the table
        // uses for none.
        QCOMPARE(invoice ? invoice->text : QString(), invoiceChip);
    }
};

// No application object is created, so code tested here must not need an event loop.
QTEST_APPLESS_MAIN(TestOrderDetailsView)
#include "tst_orderdetailsview.moc"
