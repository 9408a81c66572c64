#pragma once
// The print sheet of one order: whether its production order went out (asked of the local
// server's print control each time the sheet opens), and the three prints it offers: the
// production order ("COZINHA"), the order copy ("ESPELHO") and, for an invoiced order in
// automatic invoicing, the fiscal document.
//
// The order is looked up by its order_id in the four order lists when the sheet opens;
// the printed state is written back to that list entry, so it lasts until the next reload.

#include "ui/pagecontroller.h"

#include <QString>
#include <chrono>
#include <memory>

namespace zelmo {

struct OrderBase;

class PrintSheetController : public zelmo::PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString orderId READ orderId NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool checking READ checking NOTIFY changed)
    Q_PROPERTY(bool alreadyPrinted READ alreadyPrinted NOTIFY changed)
    Q_PROPERTY(bool offersFiscal READ offersFiscal NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    // The pause before the printed state shows, and before the sheet closes after a print.
    static constexpr std::chrono::milliseconds settle{500};

    explicit PrintSheetController(QObject *parent = nullptr);
    ~PrintSheetController() override;

    QString orderId() const;
    // "Impressão (Pedido 4821)".
    QString title() const;
    bool checking() const { return m_checking; }
    bool alreadyPrinted() const;
    bool offersFiscal() const;
    bool busy() const { return m_busy; }

    // The sheet opens for this order: the print state is asked for again.
    Q_INVOKABLE void openFor(const QString &orderId);
    Q_INVOKABLE void printKitchen();
    Q_INVOKABLE void printCopy();
    Q_INVOKABLE void printFiscal();

signals:
    // The sheet is to close (after a print that closes it).
    void closeRequested();

private:
    QCoro::Task<void> checkAlreadyPrinted(std::shared_ptr<OrderBase> order);
    // One print at a time, under the loading overlay: false when none may start now.
    bool beginPrint();
    QCoro::Task<void> print(QString kind);
    QCoro::Task<void> printDocFiscal();
    // The list entry of the order, to keep its printed state.
    OrderBase *listEntry(const QString &orderId) const;

    std::shared_ptr<OrderBase> m_order;
    bool m_checking = false;
    bool m_busy = false;
};

} // namespace zelmo
