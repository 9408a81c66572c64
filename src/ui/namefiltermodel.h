#pragma once
// A list filtered by name as the user types: the rows of the source model whose search key
// (the name in lower case, one role of the source) contains the typed text in lower case,
// in the source's order. An empty text shows every row.

#include <QSortFilterProxyModel>
#include <QString>

namespace zelmo {

class NameFilterModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    // keyRole: the source role that holds each row's name in lower case.
    NameFilterModel(int keyRole, QObject *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // The source row shown at this row (-1 outside the list).
    int sourceRow(int row) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    int m_keyRole;
    QString m_text;
    QString m_needle;   // m_text in lower case
};

} // namespace zelmo
