/*
 * Stores rows as written and converts values only when they are compared or read back. A write
 * goes through check(), has its column names brought to the table's spelling, and then updates the
 * row with the same key or appends a full one. A read validates the filter first, collects row
 * indexes, sorts them if asked and renders the hits. Every stored row carries all the table's
 * columns, null where nothing was given, and the read paths index cells without testing for them.
 * The id counter stays above the numbers already in the rows, also across a restore.
 */
#include "sandbox/localtable.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace zelmo::sandbox {

namespace {

// Changes just the two date separators, so "05-03-2024 10:15:00" becomes "05/03/2024 10:15:00".
// Text that is shorter, or has no dashes at positions 2 and 5, comes back unchanged.
QString slashed(const QString &text)
{
    QString out = text;
    if (out.size() >= 10 && out.at(2) == u'-' && out.at(5) == u'-') {
        out[2] = u'/';
        out[5] = u'/';
    }
    return out;
}

} // namespace

// Year-first text makes equal days equal strings and sorts by date: "05-03-2024" and "05/03/2024"
// both give "2024-03-05". An impossible day such as "31-02-2024" gives "", which callers take as
// invalid.
QString canonicalDay(const QString &text)
{
    for (const QString &format : {QStringLiteral("dd-MM-yyyy"), QStringLiteral("dd/MM/yyyy")}) {
        const QDate day = QDate::fromString(text.trimmed(), format);
        if (day.isValid())
            return day.toString(Qt::ISODate);
    }
    return QString();
}

// The time is required down to the seconds, so a bare day gives "". No zone is attached; the
// result is the written wall-clock time in sortable form.
QString canonicalMoment(const QString &text)
{
    for (const QString &format : {QStringLiteral("dd-MM-yyyy HH:mm:ss"), QStringLiteral("dd/MM/yyyy HH:mm:ss")}) {
        const QDateTime moment = QDateTime::fromString(text.trimmed(), format);
        if (moment.isValid())
            return moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    }
    return QString();
}

// Expects a decimal point: "12,90" is not a number here and gives "".
QString canonicalNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return QString();
    char buffer[64];
    // Without a precision argument to_chars writes the shortest text that reads back as the same
    // double. Comparing with 0.0 also catches negative zero, which would otherwise come out as
    // "-0".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value == 0.0 ? 0.0 : value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

namespace {
// Null, or the text "null" that stands for an absent number.
bool isEmptyValue(const LocalColumn &c, const Json &value)
{
    // The text "null" counts as absent in Number columns alone; in a Text column it is ordinary
    // content and is kept.
    return value.is_null() || (c.kind == LocalColumn::Kind::Number && value.is_string() && value == "null");
}
} // namespace

LocalTable::LocalTable(QString name, QList<LocalColumn> columns, QStringList keyColumns, QString idColumn)
    : m_name(std::move(name))
    , m_columns(std::move(columns))
    , m_keys(std::move(keyColumns))
    , m_idColumn(std::move(idColumn))
{
}

// The pointer leads into m_columns. Null means an unknown name, so code that dereferences the
// result directly relies on an earlier check of that name.
const LocalColumn *LocalTable::find(const QString &name) const
{
    for (const LocalColumn &c : m_columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QString LocalTable::column(const QString &name) const
{
    const LocalColumn *c = find(name);
    return c ? c->name : QString();
}

// Tests the value against the column's kind but returns it as written, so "5.0" stays "5.0" in the
// table. Empty text is accepted for every kind. `error` is written only on refusal.
std::optional<QString> LocalTable::normalized(const LocalColumn &column, const QString &value, QString *error) const
{
    if (column.kind == LocalColumn::Kind::Text || value.isEmpty())
        return value;
    bool valid = false;
    if (column.kind == LocalColumn::Kind::Day)
        valid = !canonicalDay(value).isEmpty();
    else if (column.kind == LocalColumn::Kind::Moment)
        valid = !canonicalMoment(value).isEmpty();
    else
        valid = !canonicalNumber(value).isEmpty();
    if (!valid) {
        *error = QStringLiteral("valor inválido para a coluna %1: \"%2\"").arg(column.name, value);
        return std::nullopt;
    }
    return value;
}

// Stops at the first problem found. Column names are tested before the key fields, so a row with
// both faults reports the column.
QString LocalTable::check(const Json &row) const
{
    if (!row.is_object())
        return QStringLiteral("registro não é um objeto JSON");
    for (const auto &[key, value] : row.items()) {
        const LocalColumn *c = find(qstr(key));
        if (!c)
            return QStringLiteral("coluna desconhecida na tabela %1: %2").arg(m_name, qstr(key));
        // Cells are flat: a nested object or array is refused, while numbers and booleans go on to
        // be tested as text.
        if (value.is_object() || value.is_array())
            return QStringLiteral("valor não aceito para a coluna %1").arg(c->name);
        if (!isEmptyValue(*c, value)) {
            QString error;
            if (!normalized(*c, textOf(value), &error))
                return error;
        }
    }
    // A key field given as null counts as missing, whereas an empty text counts as present.
    for (const QString &key : m_keys) {
        bool present = false;
        for (const auto &[name, value] : row.items())
            if (qstr(name).compare(key, Qt::CaseInsensitive) == 0 && !value.is_null())
                present = true;
        // An option row names its parent; an item row leaves the parent out (null).
        if (!present && key != QLatin1String("item_id_principal"))
            return QStringLiteral("campo chave ausente: %1").arg(key);
    }
    return QString();
}

// `row` must hold every key column in the table's spelling, as the probe built by upsert() does.
// Null equals null here, so two item rows without a parent match when their other keys agree.
// Values are compared exactly, including case. -1 means no match.
qsizetype LocalTable::findKey(const Json &row) const
{
    for (qsizetype i = 0; i < qsizetype(m_rows.size()); ++i) {
        bool same = true;
        for (const QString &key : m_keys)
            same = same && m_rows[i][str(key)] == row[str(key)];
        if (same)
            return i;
    }
    return -1;
}

// A refused row changes nothing, because check() runs before the first write.
QString LocalTable::upsert(const Json &row, const std::function<void(Json &)> &onInsert)
{
    const QString error = check(row);
    if (!error.isEmpty())
        return error;
    Json named = Json::object();
    for (const auto &[key, value] : row.items()) {
        // The dereference relies on check() having refused unknown columns. From here on the names
        // have the table's spelling, which the exact lookups below need.
        const LocalColumn &c = *find(qstr(key));
        named[str(c.name)] = isEmptyValue(c, value) ? Json() : Json(str(textOf(value)));
    }
    Json probe = Json::object();
    // The key column that may be missing here is item_id_principal, the one check() lets through.
    // Setting it to null makes the row match stored items that have no parent.
    for (const QString &key : m_keys)
        probe[str(key)] = named.contains(str(key)) ? named[str(key)] : Json();
    const qsizetype at = findKey(probe);
    // Columns the caller left out keep their stored value, but one sent as null is cleared.
    // Neither the id counter nor onInsert is touched on this path.
    if (at >= 0) {
        for (const auto &[key, value] : named.items())
            m_rows[at][key] = value;
        return QString();
    }
    Json fresh = Json::object();
    // New rows get every column, null where none was sent, so later lookups by column name find a
    // cell.
    for (const LocalColumn &c : m_columns)
        fresh[str(c.name)] = named.contains(str(c.name)) ? named[str(c.name)] : Json();
    // Runs after the copy, so a number sent by the caller for a new row is replaced by the table's
    // own.
    if (!m_idColumn.isEmpty())
        fresh[str(m_idColumn)] = str(QString::number(m_nextId++));
    // The callback sees the finished row with its number already set. What it changes is stored
    // without another check.
    if (onInsert)
        onInsert(fresh);
    m_rows.push_back(fresh);
    return QString();
}

// Skips the checks and key matching of upsert(), so the caller answers for valid values and unique
// keys. Names are matched without case and unknown ones are dropped. restore() depends on a given
// id being kept.
void LocalTable::insert(const Json &row)
{
    Json fresh = Json::object();
    for (const LocalColumn &c : m_columns) {
        Json value;
        for (const auto &[key, v] : row.items())
            if (qstr(key).compare(c.name, Qt::CaseInsensitive) == 0)
                value = v.is_null() ? Json() : Json(str(textOf(v)));
        fresh[str(c.name)] = value;
    }
    if (!m_idColumn.isEmpty() && fresh[str(m_idColumn)].is_null())
        fresh[str(m_idColumn)] = str(QString::number(m_nextId));
    // Moves the counter past the row's number, whether given or just assigned: an id of "41" makes
    // the next one at least 42. An id that is not a number reads as 0 and leaves the counter where
    // it was.
    if (!m_idColumn.isEmpty())
        m_nextId = std::max(m_nextId, textOf(fresh[str(m_idColumn)]).toLongLong() + 1);
    m_rows.push_back(fresh);
}

// Needs a complete stored row and column names the table knows; select() checks the names before
// coming here. An empty list means all columns. The output uses the table's spelling, not the
// caller's.
Json LocalTable::render(const Json &row, const QStringList &columns) const
{
    Json out = Json::object();
    auto put = [&](const LocalColumn &c) {
        const Json &value = row[str(c.name)];
        // Null stays null instead of turning into empty text, and Text passes through as stored.
        if (!value.is_string() || c.kind == LocalColumn::Kind::Text)
            out[str(c.name)] = value;
        else if (c.kind == LocalColumn::Kind::Number)
            out[str(c.name)] = str(canonicalNumber(textOf(value)));
        else
            out[str(c.name)] = str(slashed(textOf(value)));
    };
    if (columns.isEmpty()) {
        for (const LocalColumn &c : m_columns)
            put(c);
    } else {
        for (const QString &name : columns)
            put(*find(name));
    }
    return out;
}

namespace {
// Gives values written differently one form, so "10.0" matches "10" and a day with dashes matches
// the same day with slashes. For the kinds other than Text, an empty result means the value is
// invalid.
QString comparable(const LocalColumn &c, const QString &value)
{
    switch (c.kind) {
    case LocalColumn::Kind::Day: return canonicalDay(value);
    case LocalColumn::Kind::Moment: return canonicalMoment(value);
    case LocalColumn::Kind::Number: return canonicalNumber(value);
    case LocalColumn::Kind::Text: break;
    }
    return value;
}
} // namespace

// Conditions and sort columns are validated before the scan, which lets the loops below
// dereference find(). An empty list can mean either no hit or a refusal; `error` tells them apart.
QList<qsizetype> LocalTable::matching(const Filter &filter, QString *error) const
{
    for (const FilterCondition &condition : filter.conditions) {
        const LocalColumn *c = find(condition.column);
        if (!c) {
            *error = QStringLiteral("coluna desconhecida no filtro: %1").arg(condition.column);
            return {};
        }
        // A bad literal is refused rather than treated as matching nothing. That includes empty
        // text, since it has no canonical form in these kinds.
        if (c->kind != LocalColumn::Kind::Text)
            for (const QString &value : condition.values)
                if (comparable(*c, value).isEmpty()) {
                    *error = QStringLiteral("valor inválido para a coluna %1: \"%2\"").arg(c->name, value);
                    return {};
                }
    }
    for (const FilterOrder &order : filter.orderBy)
        if (!find(order.column)) {
            *error = QStringLiteral("coluna desconhecida na ordenação: %1").arg(order.column);
            return {};
        }

    QList<qsizetype> hits;
    for (qsizetype i = 0; i < qsizetype(m_rows.size()); ++i) {
        const Json &row = m_rows[i];
        bool pass = true;
        // Conditions are joined by AND, the values inside one by OR. With the values "1" and "2",
        // a cell "2" passes an equality condition and fails a NotEqual one, which therefore acts
        // as "not in".
        for (const FilterCondition &condition : filter.conditions) {
            const LocalColumn &c = *find(condition.column);
            const Json &cell = row[str(c.name)];
            // As in SQL, a comparison with an empty (null) column is never true.
            if (cell.is_null()) {
                pass = false;
                break;
            }
            const QString value = comparable(c, textOf(cell));
            bool any = false;
            for (const QString &wanted : condition.values)
                any = any || value == comparable(c, wanted);
            pass = condition.op == FilterCondition::Op::NotEqual ? !any : any;
            if (!pass)
                break;
        }
        if (pass)
            hits << i;
    }
    if (!filter.orderBy.isEmpty()) {
        // The stable sort leaves rows that tie on all the sort columns in insertion order. The
        // indexes are sorted, not the rows, so the table itself keeps its order.
        std::stable_sort(hits.begin(), hits.end(), [&](qsizetype a, qsizetype b) {
            for (const FilterOrder &order : filter.orderBy) {
                const LocalColumn &c = *find(order.column);
                const Json &x = m_rows[a][str(c.name)];
                const Json &y = m_rows[b][str(c.name)];
                if (x.is_null() != y.is_null())   // empty values first, as the server does
                    return order.descending ? !x.is_null() : x.is_null();
                // Both cells are empty here, so this column ties and the next one decides.
                if (x.is_null())
                    continue;
                const QString tx = comparable(c, textOf(x)), ty = comparable(c, textOf(y));
                if (tx != ty)
                    return order.descending ? tx > ty : tx < ty;
            }
            return false;
        });
    }
    return hits;
}

TableSelect LocalTable::select(const QStringList &columns, const Filter &filter) const
{
    TableSelect result;
    for (const QString &name : columns)
        if (!find(name)) {
            result.error = QStringLiteral("coluna desconhecida: %1").arg(name);
            return result;
        }
    // Its empty result alone does not show a refusal, hence the test of the error right after.
    const QList<qsizetype> hits = matching(filter, &result.error);
    if (!result.ok())
        return result;
    for (qsizetype i : hits)
        result.rows.push_back(render(m_rows[i], columns));
    return result;
}

Json LocalTable::save() const
{
    return Json{{"nextId", m_nextId}, {"rows", m_rows}};
}

// Replaces the content even when the saved value is not an object; the table is then empty and
// counts from 1.
void LocalTable::restore(const Json &saved)
{
    m_rows = Json::array();
    m_nextId = 1;
    if (!saved.is_object())
        return;
    // Going through insert() fits saved rows to the present schema: columns that no longer exist
    // are dropped and new ones become null.
    for (const Json &row : saved.value("rows", Json::array()))
        insert(row);
    // The saved counter can be ahead of the highest id among the rows. With ids up to 5 and a
    // saved 9, the next row gets 9, so numbers handed out earlier are not reused.
    m_nextId = std::max<qint64>(m_nextId, saved.value("nextId", qint64(1)));
}

// Numbering starts again at 1; the name, columns and keys stay.
void LocalTable::clear()
{
    m_rows = Json::array();
    m_nextId = 1;
}

} // namespace zelmo::sandbox
