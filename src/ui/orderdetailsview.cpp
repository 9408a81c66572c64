#include "ui/orderdetailsview.h"

#include "core/records/localorder.h"
#include "core/records/localreference.h"
#include "core/textforms.h"

namespace zelmo {

namespace {

using namespace cardcolors;

const QString linked = QStringLiteral("linked");
const QString unlinked = QStringLiteral("unlinked");
const QString freelink = QStringLiteral("freelink");

const MarkeplaceProdLocal *linkOf(const QList<MarkeplaceProdLocal> &links, const std::optional<QString> &itemCode)
{
    if (!itemCode)
        return nullptr;
    for (const MarkeplaceProdLocal &link : links)
        if (link.idProduto == itemCode)
            return &link;
    return nullptr;
}

bool noCode(const QString &code)
{
    return code.isEmpty() || code == QLatin1String("0");
}

QString priceStatus(const OrderItensBase &line)
{
    return line.vlr_preco_unitario == QLatin1String("0") ? freelink : unlinked;
}

} // namespace

bool computeLinkStates(QList<OrderItensBase> &items, const QList<MarkeplaceProdLocal> &links)
{
    bool anyUnlinked = false;
    for (OrderItensBase &item : items) {
        const MarkeplaceProdLocal *link = linkOf(links, item.item_code);
        item.cod_pdv = link ? link->codProd.value_or(QString()) : QString();
        item.linkStatus = !link || noCode(item.cod_pdv) ? priceStatus(item) : linked;
        anyUnlinked = anyUnlinked || item.linkStatus == unlinked;
        for (OrderItensBase &option : item.options) {
            const MarkeplaceProdLocal *optionLink = linkOf(links, option.item_code);
            option.cod_pdv = optionLink ? optionLink->codProd.value_or(QString()) : QString();
            if (optionLink && !optionLink->ean.value_or(QString()).isEmpty())
                option.ean = *optionLink->ean;
            if (optionLink && !noCode(option.cod_pdv))
                option.linkStatus = linked;
            else
                option.linkStatus = option.ean.isEmpty() ? priceStatus(option) : freelink;
            anyUnlinked = anyUnlinked || option.linkStatus == unlinked;
        }
    }
    return anyUnlinked;
}

LinkTag linkTag(const OrderItensBase &line, bool option)
{
    if (line.linkStatus == linked)
        return {QStringLiteral("Vinculado • Cód. PDV ") + line.cod_pdv, invoiced, QStringLiteral("check_circle"), false};
    if (line.linkStatus == freelink)
        return {QStringLiteral("Isento de vínculo"), green, QStringLiteral("verified"), false};
    const QString text = option ? QStringLiteral("Complemento não vinculado • Toque para associar")
                                : QStringLiteral("Não vinculado • Toque para associar");
    return {text, 0xFFC62828, QStringLiteral("error"), line.linkStatus == unlinked};
}

DetailsTitle detailsTitle(const OrderBase &order)
{
    if (order.order_status == QLatin1String("PLC"))
        return {darkRed, false};
    if (order.order_status == QLatin1String("CAN")) {
        const bool red = !order.flg_canc_origem.isEmpty() || order.flg_status == QStringLiteral("A");
        return {red ? darkRed : green, false};
    }
    return {green, true};
}

CardChip detailsStatusChip(OrderTab tab, const OrderBase &order, const QString &operationType)
{
    const bool cancelled = order.order_status == QLatin1String("CAN");
    return describeCard(cancelled ? OrderTab::Finished : tab, order, operationType).status;
}

std::optional<CardChip> detailsInvoiceChip(OrderTab tab, const OrderBase &order, const QString &operationType)
{
    if (tab == OrderTab::Accept || operationType != QLatin1String("V") || !order.flg_canc_origem.isEmpty())
        return std::nullopt;
    if (order.flg_vinc == QLatin1String("V"))
        return CardChip{QStringLiteral("Faturado (") + order.doc_vinc + QStringLiteral(")"), QStringLiteral("attach_money"), invoiced};
    return CardChip{QStringLiteral("Não faturado"), QStringLiteral("close"), notInvoiced};
}

QString moneyOf(const QString &amount)
{
    return moneyText(amount.trimmed().toDouble());
}

bool isZeroAmount(const QString &amount)
{
    return amount.trimmed().toDouble() == 0.0;
}

PaymentView paymentView(const OrderPgtoBase &payment, const OrderBase &order)
{
    struct Method {
        const char *code;
        const char *name;
        bool withBrand;
    };
    static const Method methods[] = {
        {"CREDITO", "Credito", true},         {"DEBITO", "Debito", true},
        {"VALE ALIMENTACAO", "Vale Alimentação", true}, {"PIX", "Pix", false},
        {"CARTEIRA DIGITAL", "Carteira Digital", false}, {"OUTROS", "Outros", false},
        {"DINHEIRO", "Dinheiro", false},
    };
    QString methodName;
    QString brandText;
    for (const Method &method : methods) {
        if (payment.metodo == QLatin1String(method.code)) {
            methodName = QString::fromUtf8(method.name);
            if (method.withBrand)
                brandText = QStringLiteral("- ") + payment.bandeira;
            break;
        }
    }

    PaymentView view;
    view.online = payment.tipo == QLatin1String("ONLINE");
    const QString heading = view.online ? QStringLiteral("Pago via iFood") : QStringLiteral("Cobrar do cliente");
    view.heading = heading + QStringLiteral(" - ") + methodName + QStringLiteral(" ") + brandText;
    if (view.online) {
        view.logo = PaymentView::IfoodLogo;
        view.amount = QStringLiteral("-") + moneyOf(order.vlr_total);
        view.note = QStringLiteral("O iFood já recebeu este valor e vamos repassar a sua loja.");
        view.extra = QStringLiteral("Pago via iFood, não precisa cobrar na entrega");
        return view;
    }
    static const QStringList brands = {QStringLiteral("MASTERCARD"), QStringLiteral("VISA"), QStringLiteral("ELO"),
                                       QStringLiteral("AMEX")};
    if (payment.metodo == QLatin1String("DINHEIRO")) {
        view.logo = PaymentView::CashLogo;
    } else if (brands.contains(payment.bandeira)) {
        view.logo = PaymentView::BrandLogo;
        view.brandImage = payment.bandeira.toLower() + QStringLiteral("Logo");
    }
    view.amount = moneyOf(order.vlr_total);
    view.note = QStringLiteral("O entregador deve cobrar este valor no ato da entrega.");
    if (!isZeroAmount(payment.valor_troco))
        view.extra = QStringLiteral("Valor para levar de troco: ") + moneyOf(payment.valor_troco);
    return view;
}

} // namespace zelmo
