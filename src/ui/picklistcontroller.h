#pragma once
// What the printers and brands screens share: the list loaded at start-up filtered by name
// as the user types, the clear button, "Atualizar" (a new load behind the blocking
// overlay) and the choice of one entry. A screen names its list, its load and its choice.

#include "ui/pagecontroller.h"
#include "ui/namefiltermodel.h"
#include "ui/picklistmodel.h"

#include <QAbstractItemModel>
#include <QCoro/QCoroTask>
#include <chrono>

namespace zelmo {

class PickListController : public zelmo::PageController {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QAbstractItemModel *model READ model CONSTANT)
    Q_PROPERTY(bool hasSearch READ hasSearch NOTIFY changed)
    Q_PROPERTY(bool reloading READ reloading NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)

public:
    // The pause between the cleared search and the new load.
    static constexpr std::chrono::milliseconds reloadPause{600};

    explicit PickListController(QObject *parent = nullptr);

    QAbstractItemModel *model() { return &m_filter; }
    bool hasSearch() const { return !m_filter.text().isEmpty(); }
    bool reloading() const { return m_reloading; }
    int count() const { return m_filter.rowCount(); }

    // Shows the entries whose name contains the text (case aside).
    Q_INVOKABLE void searchByName(const QString &text);
    // Empties the search: the whole list again, the field emptied and unfocused.
    Q_INVOKABLE void clearSearch();
    // "Atualizar": empties the search and loads the list again behind the blocking overlay.
    Q_INVOKABLE void refreshData();
    // Chooses the entry shown at this row.
    Q_INVOKABLE void choose(int row);
    // The back arrow: closes the screen without a result.
    Q_INVOKABLE void back();

signals:
    // The search field must be emptied and lose the focus.
    void searchReset();

protected:
    void started() override;
    // The entries of the app state's list, in its order.
    virtual QList<PickEntry> entries() const = 0;
    // Loads the list into the app state; false when the load failed (the list is unchanged).
    virtual QCoro::Task<bool> load(Context &ctx) = 0;
    // The user chose the entry at this index of the app state's list.
    virtual void chosen(int index) = 0;
    // Rebuilds the rows from the app state.
    void rebuild();

private:
    static QCoro::Task<void> reload(QPointer<PickListController> self, Context &ctx);

    PickListModel m_entries;
    NameFilterModel m_filter;
    bool m_reloading = false;
};

} // namespace zelmo
