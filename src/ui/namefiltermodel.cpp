/*
 * Shows the source rows whose key contains the typed text; setText() lowers the text once and
 * refilters.
 */
#include "ui/namefiltermodel.h"

namespace zelmo {

NameFilterModel::NameFilterModel(int keyRole, QObject *parent) : QSortFilterProxyModel(parent), m_keyRole(keyRole)
{
    // A key changed in the source does not by itself show or hide its row.
    setDynamicSortFilter(false);
}

void NameFilterModel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_needle = text.toLower();
    invalidateFilter();
}

int NameFilterModel::sourceRow(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    return mapToSource(index(row, 0)).row();
}

bool NameFilterModel::filterAcceptsRow(int row, const QModelIndex &sourceParent) const
{
    if (m_needle.isEmpty())
        return true;
    const QModelIndex at = sourceModel()->index(row, 0, sourceParent);
    // The comparison is case-sensitive: a key "Pizza" would not match "pizza".
    return sourceModel()->data(at, m_keyRole).toString().contains(m_needle);
}

} // namespace zelmo
