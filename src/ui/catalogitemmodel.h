#pragma once
// The items of one menu category as the catalog list shows them: name, local code, link
// state, resale mark and iFood price, read from the app state's shared records when drawn.
// Each row also holds its name in lower case for the search filter, taken once per reload.

#include <QAbstractListModel>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace zelmo {

struct AppState;

class CatalogItemModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The catalog screen makes its own.")

public:
    enum Role { NameRole = Qt::UserRole + 1, CodeRole, LinkStatusRole, ResaleRole, PriceRole, SearchKeyRole };
    // The link state as the tile shows it.
    enum LinkStatus { Linked, FreeLink, Unlinked };
    Q_ENUM(LinkStatus)

    using QAbstractListModel::QAbstractListModel;

    void attach(AppState *state) { m_state = state; }
    // Shows the items of this category as they stand now (-1: none).
    void reload(int category);
    int category() const { return m_category; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    AppState *m_state = nullptr;
    int m_category = -1;
    QStringList m_keys;
};

} // namespace zelmo
