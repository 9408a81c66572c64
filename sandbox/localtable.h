#pragma once
// One table of the simulated local server: a fixed set of columns (names compared
// without case, as the server's database does), rows kept as JSON objects whose values
// are texts or null, an own running "id" where the table has one, and an upsert keyed by
// the table's key columns. Days and moments are stored as written (dd-MM-yyyy,
// dd-MM-yyyy HH:mm:ss) and read back with slashes (dd/MM/yyyy HH:mm:ss); numbers are read
// back in the server's own number form, without trailing zeros ("5.0" -> "5", "0.0" -> "0").

#include "sandbox/filterexpression.h"
#include "sandbox/sandboxjson.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace zelmo::sandbox {

struct LocalColumn {
    enum class Kind { Text, Day, Moment, Number };
    QString name;
    Kind kind = Kind::Text;
};

struct TableSelect {
    Json rows = Json::array();
    QString error;   // the filter or a column was refused
    bool ok() const { return error.isEmpty(); }
};

class LocalTable {
public:
    LocalTable() = default;
    // `idColumn` (may be empty) gets the table's own running number on insert.
    LocalTable(QString name, QList<LocalColumn> columns, QStringList keyColumns, QString idColumn = QString());

    const QString &name() const { return m_name; }
    // The column's name as the table spells it, or "" when there is no such column.
    QString column(const QString &name) const;

    // Writes one row: creates it, or updates only the columns it names when a row with
    // the same key exists. Answers "" on success or the reason it was refused.
    // `onInsert` may fill defaults of a new row.
    QString upsert(const Json &row, const std::function<void(Json &)> &onInsert = {});
    // Checks a row without writing it; "" when `upsert` would take it.
    QString check(const Json &row) const;
    // Appends a row as it is (demo data); missing columns become null.
    void insert(const Json &row);

    // Reads the rows that pass the filter, in insertion order or the filter's order,
    // with the given columns (all when empty), in the read-back form.
    TableSelect select(const QStringList &columns, const Filter &filter) const;
    // The indexes of the rows that pass the filter (after its columns were checked).
    QList<qsizetype> matching(const Filter &filter, QString *error) const;

    Json &rows() { return m_rows; }
    const Json &rows() const { return m_rows; }
    // A row in its read-back form.
    Json render(const Json &row, const QStringList &columns = {}) const;

    Json save() const;
    void restore(const Json &saved);
    void clear();

private:
    const LocalColumn *find(const QString &name) const;
    std::optional<QString> normalized(const LocalColumn &column, const QString &value, QString *error) const;
    qsizetype findKey(const Json &row) const;

    QString m_name;
    QList<LocalColumn> m_columns;
    QStringList m_keys;
    QString m_idColumn;
    Json m_rows = Json::array();
    qint64 m_nextId = 1;
};

// A day "dd-MM-yyyy" or "dd/MM/yyyy" as yyyy-MM-dd ("" when it is neither); a moment
// "dd-MM-yyyy HH:mm:ss" likewise as yyyy-MM-ddTHH:mm:ss.
QString canonicalDay(const QString &text);
QString canonicalMoment(const QString &text);
// A decimal number in its shortest form ("12.90" -> "12.9", "10.0" -> "10"); "" when the
// text is not a number.
QString canonicalNumber(const QString &text);

} // namespace zelmo::sandbox
