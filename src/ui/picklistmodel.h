#pragma once
// The entries of a pick list (printers, card brands) as the cards show them: the name in
// upper case, a second line, and whether the entry is the chosen one. Rebuilt whole from
// the app state's list, which holds a few dozen entries at most.

#include <QAbstractListModel>
#include <QList>
#include <QString>

namespace zelmo {

struct PickEntry {
    QString name;
    QString subtitle;
    bool selected = false;
};

class PickListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { TitleRole = Qt::UserRole + 1, SubtitleRole, SelectedRole, SearchKeyRole };

    using QAbstractListModel::QAbstractListModel;

    void setEntries(QList<PickEntry> entries);
    const QList<PickEntry> &entries() const { return m_entries; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<PickEntry> m_entries;
};

} // namespace zelmo
