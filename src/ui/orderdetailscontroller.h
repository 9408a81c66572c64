#pragma once
// The order details screen: one order in full (header, address or pickup note, lines
// with options and notes, amounts and payment), read once when it opens; on the accept
// tab also the link state of every line, recomputed after each visit to the link sheet.
//
// The page hands it the order's id and the tab of the card it came from; the order is the
// copy of that moment (the screen does not follow later polls). It reads orderItems,
// markeplaceProdLocal and operationType, and through its reads fills orderItems.

#include "core/records/localorder.h"
#include "ui/pagecontroller.h"

#include <QColor>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

namespace zelmo {

class OrderDetailsController : public zelmo::PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString orderId READ orderId WRITE setOrderId NOTIFY changed)
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool found READ found NOTIFY changed)
    Q_PROPERTY(bool hasUnlinked READ hasUnlinked NOTIFY changed)
    Q_PROPERTY(QVariantMap header READ header NOTIFY changed)
    Q_PROPERTY(QVariantMap address READ address NOTIFY changed)
    Q_PROPERTY(QVariantList items READ items NOTIFY changed)
    Q_PROPERTY(QVariantList summary READ summary NOTIFY changed)
    Q_PROPERTY(QVariantMap payment READ payment NOTIFY changed)

public:
    using PageController::PageController;

    QString orderId() const { return m_orderId; }
    void setOrderId(const QString &orderId);
    int tab() const { return m_tab; }
    void setTab(int tab);

    bool loading() const { return m_loading; }
    bool found() const { return m_order.has_value(); }
    bool hasUnlinked() const { return m_hasUnlinked; }

    // numPedido, customer, showCustomer, titleColor, showPrint, hidden (the lock notice),
    // isDelivery, typeText, placedAt ("Feito às HH:mm"), expected, localizador,
    // statusChip / invoiceChip ({text, icon, color}), pendingDelivery.
    QVariantMap header() const;
    // isDelivery, ownDelivery, lines (the address lines).
    QVariantMap address() const;
    // Per item: quantity, description, total, tag ({text, color, icon, tappable} or
    // nothing off the accept tab), obs, options (quantity, description, total, tag).
    QVariantList items() const;
    // Per line: icon, label, value, green, mirrored.
    QVariantList summary() const;
    // state: "hidden" (order not accepted), "none" (cancelled, or no payment row),
    // "lines"; then logo, heading, amount, note, extra, online; and cpf ("" when not shown).
    QVariantMap payment() const;

    // The line handed to the link sheet: uniqueId, descricao, isComplemento,
    // itemIdPrincipal, itemCode, vlrPrecoUnitario.
    Q_INVOKABLE QVariantMap unlinkedLine(int item, int option) const;
    // After the link sheet closed: the links are read again and the states recomputed.
    Q_INVOKABLE void relink();
    Q_INVOKABLE void back();

protected:
    void started() override;

private:
    QCoro::Task<void> load();
    QCoro::Task<void> computeLinks();
    const OrderItensBase *lineAt(int item, int option) const;

    QString m_orderId;
    int m_tab = 0;
    std::optional<OrderBase> m_order;
    std::optional<OrderPgtoBase> m_payment;
    QList<OrderItensBase> m_items;
    bool m_loading = true;
    bool m_hasUnlinked = false;
};

} // namespace zelmo
