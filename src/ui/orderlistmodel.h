#pragma once
// One order tab's cards as a list model: the tab's list of the app state in reverse order
// (the last row the server returned first), one row per order_id, with roles for what a
// card shows. reload() changes only the rows that changed (insert, remove, move, update by
// order_id, neighbouring new or gone rows in one step), never a reset, so a card under the
// pointer keeps its press across a poll; a reload while the tab's list is the very list of
// the last one (the screen redraws for many reasons) costs nothing. tick() recomputes only
// the acceptance rings, from each new order's time read once.

#include "ui/ordercard.h"
#include "core/records/localorder.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <vector>

Q_MOC_INCLUDE("ui/appui.h")

namespace zelmo {

class AppUi;
struct Context;

class OrderListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zelmo::AppUi *ui READ ui WRITE setUi NOTIFY uiChanged)
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(int count READ rowCountValue NOTIFY countChanged)

public:
    enum Role {
        OrderIdRole = Qt::UserRole + 1,
        NumPedidoRole,
        ClienteNomeRole,
        ShowNameRole,
        TitleColorRole,
        IsDeliveryRole,
        OrderTimeRole,
        StatusTextRole,
        StatusIconRole,
        StatusColorRole,
        TrailingRole,
        MinutesLeftRole,
        RingMinutesRole,
        ProgressRole,
        ChipsRole,
        InvoiceRole,
        ActionRole,
        ActionTextRole,
        ActionColorRole,
        AsksInvoicePendingRole,
        DetailsColorRole,
    };
    Q_ENUM(Role)
    // The card's trailing control, main action and invoicing place, as QML compares them.
    enum Trailing { NoTrailing = int(CardTrailing::None), Ring = int(CardTrailing::Ring), Print = int(CardTrailing::Print) };
    Q_ENUM(Trailing)
    enum Action {
        NoAction = int(CardAction::None),
        Accept = int(CardAction::Accept),
        StartPreparation = int(CardAction::StartPreparation),
        Conclude = int(CardAction::Conclude),
    };
    Q_ENUM(Action)
    enum Invoice { NoInvoice = int(CardInvoice::None), InvoiceButton = int(CardInvoice::Button), InvoicedChip = int(CardInvoice::InvoicedChip) };
    Q_ENUM(Invoice)

    // The time "now" (the system clock unless a test sets its own).
    using Clock = std::function<QDateTime()>;

    explicit OrderListModel(QObject *parent = nullptr);
    ~OrderListModel() override;

    AppUi *ui() const;
    void setUi(AppUi *ui);
    // Reads this context's app state (the UI's context when set through `ui`).
    void attach(Context *context);
    void setClock(Clock clock);

    int tab() const { return int(m_tab); }
    void setTab(int tab);
    bool loading() const { return m_loading; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The order shown at this row (nullptr outside the list).
    const OrderBase *order(int row) const;
    Q_INVOKABLE int rowOf(const QString &orderId) const;

    // Follows the tab's list and loading flag of the app state.
    Q_INVOKABLE void reload();
    // Recomputes the acceptance rings (accept tab) at the clock's time.
    Q_INVOKABLE void tick();

signals:
    void uiChanged();
    void tabChanged();
    void loadingChanged();
    void countChanged();

private:
    struct Row {
        OrderBase order;
        OrderCard card;
        std::optional<qint64> placedMs;   // read for a card with a ring only
        AcceptanceWindow window;
    };
    int rowCountValue() const { return int(m_rows.size()); }
    const QList<OrderBase> *source() const;
    bool sourceLoading() const;
    // The ring of a card that has one; an unreadable time gives 0 and 0, logged once per order.
    AcceptanceWindow windowFor(const Row &row, qint64 nowMs);
    qint64 nowMsecs() const;
    // The rows of the tab's list as the cards show them, reusing the time read for a row
    // already shown.
    std::vector<Row> rowsFor(const QList<OrderBase> &list);
    void applyRows(std::vector<Row> next);
    void setLoading(bool loading);

    QPointer<AppUi> m_ui;
    Context *m_context = nullptr;
    Clock m_clock;
    OrderTab m_tab = OrderTab::Accept;
    bool m_loading = true;
    std::vector<Row> m_rows;
    QSet<QString> m_badTimesLogged;
    // What the rows were made from: the list shares its data with the state's until that
    // list is replaced or changed.
    QList<OrderBase> m_shownList;
    QString m_shownOperationType;
    bool m_rowsCurrent = false;
};

} // namespace zelmo
