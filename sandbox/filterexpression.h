#pragma once
// The filter language of the local server's read methods, as the app sends it:
//   (api='ifood' and order_id = 'X' and item_id_principal <> 'NULL') order by item_id_principal
//   data = '05-03-2025' and order_status in ('PLC', 'CFM')
//   nde.cod_vnd_nota = '7001' and status_envio = 'C'
// It is tokenized and parsed into a list of conditions joined by "and"; nothing of it is
// ever run as code. Anything outside this small grammar (or, not, semicolons, comments,
// a quote doubled inside a value, a value on the left) is refused with a reason.

#include <QList>
#include <QString>
#include <QStringList>

namespace zelmo::sandbox {

struct FilterCondition {
    enum class Op { Equal, NotEqual, In };
    QString column;       // as written, without a table qualifier ("nde.")
    Op op = Op::Equal;
    QStringList values;   // one value, or the list of "in"
};

struct FilterOrder {
    QString column;
    bool descending = false;
};

struct Filter {
    QList<FilterCondition> conditions;   // all must hold
    QList<FilterOrder> orderBy;
};

struct FilterParse {
    Filter filter;
    QString error;   // empty when the text was understood
    bool ok() const { return error.isEmpty(); }
};

FilterParse parseFilter(const QString &text);

// A column list such as "cod_prod, descricao" or "*" (empty list = every column).
struct ColumnListParse {
    QStringList columns;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
ColumnListParse parseColumnList(const QString &text);

} // namespace zelmo::sandbox
