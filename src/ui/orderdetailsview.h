#pragma once
// What the order details screen shows, decided from the order row, its lines, its payment
// row and the product links: the link state of every line, the header's chips, the
// payment block and the summary lines. Plain values, so that tests check the decisions
// without a screen.

#include "ui/ordercard.h"

#include <QList>
#include <QString>
#include <optional>

namespace zelmo {

struct MarkeplaceProdLocal;
struct OrderItensBase;
struct OrderPgtoBase;

// Gives every item and option its cod_pdv and linkStatus ("linked", "unlinked",
// "freelink") from the product links (an option also its ean); true when any line is
// "unlinked".
bool computeLinkStates(QList<OrderItensBase> &items, const QList<MarkeplaceProdLocal> &links);

// The link tag of a line.
struct LinkTag {
    QString text;
    QRgb color = 0;
    QString icon;
    bool tappable = false;
    bool operator==(const LinkTag &) const = default;
};
LinkTag linkTag(const OrderItensBase &line, bool option);

// The header's title: colour and whether the customer shows.
struct DetailsTitle {
    QRgb color = cardcolors::green;
    bool showCustomer = true;
    bool operator==(const DetailsTitle &) const = default;
};
DetailsTitle detailsTitle(const OrderBase &order);

// The status chip of the header: the cancel reason for a cancelled order on any tab,
// else the chip of the card's tab.
CardChip detailsStatusChip(OrderTab tab, const OrderBase &order, const QString &operationType);

// "Faturado (<doc>)" / "Não faturado" off the accept tab in automatic invoicing.
std::optional<CardChip> detailsInvoiceChip(OrderTab tab, const OrderBase &order, const QString &operationType);

// The payment block.
struct PaymentView {
    enum Logo { IfoodLogo, CashLogo, BrandLogo, GenericCard };
    Logo logo = GenericCard;
    QString brandImage;   // "visaLogo", ... for BrandLogo
    QString heading;      // "Pago via iFood - Credito - VISA"
    QString amount;       // "-R$ 42,50" / "R$ 42,50"
    QString note;
    QString extra;        // the check line, the change line, or ""
    bool online = false;
    bool operator==(const PaymentView &) const = default;
};
PaymentView paymentView(const OrderPgtoBase &payment, const OrderBase &order);

// An amount text of the order ("42.5") as money ("R$ 42,50"); unreadable text counts as 0.
QString moneyOf(const QString &amount);
// The amount text reads as zero (or cannot be read).
bool isZeroAmount(const QString &amount);

} // namespace zelmo
