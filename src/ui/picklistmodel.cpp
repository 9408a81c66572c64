/*
 * Stores a list of entries, replaced whole under a model reset, and serves each one to views by
 * role.
 */
#include "ui/picklistmodel.h"

namespace zelmo {

void PickListModel::setEntries(QList<PickEntry> entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

int PickListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so a valid parent reports no rows.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant PickListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const PickEntry &entry = m_entries.at(index.row());
    switch (role) {
    case TitleRole:
        return entry.name.toUpper();
    case SubtitleRole:
        return entry.subtitle;
    case SelectedRole:
        return entry.selected;
    case SearchKeyRole:
        return entry.name.toLower();
    default:
        return {};
    }
}

QHash<int, QByteArray> PickListModel::roleNames() const
{
    // SearchKeyRole gets no name here: the filter is given it by number, and QML delegates do not
    // see it.
    return {{TitleRole, "title"}, {SubtitleRole, "subtitle"}, {SelectedRole, "selected"}};
}

} // namespace zelmo
