/*
 * Parses a small subset of SQL filter text into structured conditions and sort orders, refusing
 * whatever it does not know. The text is first cut into tokens, then a recursive-descent parser
 * reads comparisons joined by "and", followed by an optional "order by". Column lists take a
 * separate, simpler path but share the same rules for names. Errors are Portuguese texts in the
 * result, and a caller must look at them before using the rest.
 */
#include "sandbox/filterexpression.h"

namespace zelmo::sandbox {

namespace {

// The kind separates quoted text from words, so the value 'and' in quotes is never mistaken for
// the keyword.
struct Token {
    enum class Kind { Word, Text, Number, Open, Close, Comma, Equal, NotEqual, End };
    Kind kind = Kind::End;
    QString text;
};

bool isWordStart(QChar c) { return c.isLetter() || c == u'_'; }
// The dot is allowed inside a word so that a qualified name such as p.cod_prod stays one token.
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.'; }

// Splits the text into tokens; a reason in `error` when a character has no place in it.
QList<Token> tokenize(const QString &text, QString *error)
{
    QList<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == u'\'') {
            const qsizetype close = text.indexOf(u'\'', i + 1);
            if (close < 0) {
                *error = QStringLiteral("valor sem aspas de fechamento");
                return {};
            }
            // A doubled quote, SQL's way to write a quote inside a value, is refused: 'a''b' fails
            // here instead of being split into two values. An empty value '' is still accepted.
            if (close + 1 < n && text.at(close + 1) == u'\'') {
                *error = QStringLiteral("aspas dentro de um valor não são aceitas");
                return {};
            }
            tokens.append({Token::Kind::Text, text.mid(i + 1, close - i - 1)});
            i = close + 1;
        } else if (isWordStart(c)) {
            qsizetype end = i;
            while (end < n && isWordChar(text.at(end)))
                ++end;
            tokens.append({Token::Kind::Word, text.mid(i, end - i)});
            i = end;
        } else if (c.isDigit()) {
            qsizetype end = i;
            while (end < n && (text.at(end).isDigit() || text.at(end) == u'.'))
                ++end;
            // Stops 12abc from being read as the number 12 followed by a word.
            if (end < n && isWordStart(text.at(end))) {
                *error = QStringLiteral("número mal formado");
                return {};
            }
            tokens.append({Token::Kind::Number, text.mid(i, end - i)});
            i = end;
        } else if (c == u'(') {
            tokens.append({Token::Kind::Open, QStringLiteral("(")});
            ++i;
        } else if (c == u')') {
            tokens.append({Token::Kind::Close, QStringLiteral(")")});
            ++i;
        } else if (c == u',') {
            tokens.append({Token::Kind::Comma, QStringLiteral(",")});
            ++i;
        } else if (c == u'=') {
            tokens.append({Token::Kind::Equal, QStringLiteral("=")});
            ++i;
        } else if (c == u'<' && i + 1 < n && text.at(i + 1) == u'>') {
            // Needs both characters. A lone < or !, and so also <=, falls through to the refusal
            // at the end of the chain.
            tokens.append({Token::Kind::NotEqual, QStringLiteral("<>")});
            i += 2;
        } else if (c == u'!' && i + 1 < n && text.at(i + 1) == u'=') {
            tokens.append({Token::Kind::NotEqual, QStringLiteral("!=")});
            i += 2;
        } else {
            *error = QStringLiteral("caractere não permitido no filtro: \"%1\"").arg(c);
            return {};
        }
    }
    // The parser relies on this end mark to look ahead without checking bounds. The refusals above
    // return a list without it, so such a list must not reach the parser.
    tokens.append({Token::Kind::End, QString()});
    return tokens;
}

bool isKeyword(const Token &token, const char *word)
{
    return token.kind == Token::Kind::Word && token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Words that cannot serve as column names. Without this check, "and = 1" would pass as a
// comparison on a column called and.
bool isReserved(const QString &word)
{
    static const QStringList reserved = {QStringLiteral("and"), QStringLiteral("or"), QStringLiteral("not"),
                                         QStringLiteral("in"), QStringLiteral("order"), QStringLiteral("by"),
                                         QStringLiteral("is"), QStringLiteral("null"), QStringLiteral("like"),
                                         QStringLiteral("select"), QStringLiteral("union"), QStringLiteral("asc"),
                                         QStringLiteral("desc")};
    return reserved.contains(word.toLower());
}

// Keeps what follows the last dot: p.cod_prod becomes cod_prod, and the qualifier is dropped
// without being checked.
QString unqualified(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.mid(dot + 1);
}

// The dots are tested first so that unqualified() yields a non-empty name. Only that last part is
// compared with the reserved words.
bool validName(const QString &name)
{
    if (name.isEmpty() || name.endsWith(u'.') || name.startsWith(u'.') || name.contains(QStringLiteral("..")))
        return false;
    return !isReserved(unqualified(name));
}

// Reads one token list once. The first error wins, and the loops and callers test m_error to stop
// soon after it.
class Parser {
public:
    explicit Parser(QList<Token> tokens) : m_tokens(std::move(tokens)) {}

    // Both parts are optional, so an empty text gives an empty filter without error. After an
    // error the filter may still hold the conditions read before it.
    FilterParse run()
    {
        FilterParse result;
        if (!atOrderBy() && peek().kind != Token::Kind::End)
            condition(result.filter);
        if (m_error.isEmpty() && atOrderBy())
            orderBy(result.filter);
        // Whatever the grammar did not consume is an error, so "a = 1)" is refused at the
        // parenthesis rather than accepted in part.
        if (m_error.isEmpty() && peek().kind != Token::Kind::End)
            fail(QStringLiteral("trecho não reconhecido a partir de \"%1\"").arg(peek().text));
        result.error = m_error;
        return result;
    }

private:
    const Token &peek() const { return m_tokens.at(m_at); }
    // Never moves past the end mark but returns it again, so reading on after the text has run out
    // yields End tokens and an ordinary error.
    Token take() { return m_tokens.at(m_at < m_tokens.size() - 1 ? m_at++ : m_at); }
    void fail(const QString &reason)
    {
        if (m_error.isEmpty())
            m_error = reason;
    }
    bool atOrderBy() const { return isKeyword(peek(), "order"); }

    // condition := term { AND term }
    void condition(Filter &filter)
    {
        term(filter);
        while (m_error.isEmpty() && isKeyword(peek(), "and")) {
            take();
            term(filter);
        }
        // Gives "or" and other stray words a clearer message than the general one in run().
        if (m_error.isEmpty() && peek().kind == Token::Kind::Word && !atOrderBy())
            fail(QStringLiteral("só \"and\" é aceito entre condições, não \"%1\"").arg(peek().text));
    }

    // term := '(' condition ')' | comparison
    void term(Filter &filter)
    {
        // Bounds the recursion. Each parenthesis adds a level and the comparison inside needs one
        // too, so 15 nested pairs pass and 16 fail. The level is given back at the end, so terms
        // side by side do not add up.
        if (++m_depth > 16) {
            fail(QStringLiteral("filtro aninhado demais"));
            return;
        }
        if (peek().kind == Token::Kind::Open) {
            take();
            // Writes into the same filter: with "and" as the only connective, grouping cannot
            // change the meaning, so parentheses are simply flattened.
            condition(filter);
            if (m_error.isEmpty() && take().kind != Token::Kind::Close)
                fail(QStringLiteral("parêntese sem fechamento"));
        } else {
            comparison(filter);
        }
        --m_depth;
    }

    // Numbers are handed on as the text that was written, without conversion. A bare word is
    // refused, so comparing two columns is not possible.
    bool literal(QString *value)
    {
        const Token token = take();
        if (token.kind != Token::Kind::Text && token.kind != Token::Kind::Number) {
            fail(QStringLiteral("esperado um valor entre aspas em vez de \"%1\"").arg(token.text));
            return false;
        }
        *value = token.text;
        return true;
    }

    // comparison := name ('=' | '<>') literal | name IN '(' literal {',' literal} ')'
    void comparison(Filter &filter)
    {
        // For "p.cod_prod in ('1', 2)" this yields the column cod_prod, the operator In and the
        // values "1" and "2". The condition is appended only once it is complete.
        const Token name = take();
        if (name.kind != Token::Kind::Word || !validName(name.text)) {
            fail(QStringLiteral("esperado o nome de uma coluna em vez de \"%1\"").arg(name.text));
            return;
        }
        FilterCondition condition;
        condition.column = unqualified(name.text);
        const Token op = take();
        if (op.kind == Token::Kind::Equal || op.kind == Token::Kind::NotEqual) {
            condition.op = op.kind == Token::Kind::Equal ? FilterCondition::Op::Equal : FilterCondition::Op::NotEqual;
            QString value;
            if (!literal(&value))
                return;
            condition.values << value;
        } else if (isKeyword(op, "in")) {
            condition.op = FilterCondition::Op::In;
            if (take().kind != Token::Kind::Open) {
                fail(QStringLiteral("esperado \"(\" depois de in"));
                return;
            }
            // A value is demanded before each comma or closing parenthesis is looked at, so both
            // an empty list and a trailing comma are refused.
            for (;;) {
                QString value;
                if (!literal(&value))
                    return;
                condition.values << value;
                const Token next = take();
                if (next.kind == Token::Kind::Close)
                    break;
                if (next.kind != Token::Kind::Comma) {
                    fail(QStringLiteral("lista de valores mal formada"));
                    return;
                }
            }
        } else {
            fail(QStringLiteral("operador não aceito: \"%1\"").arg(op.text));
            return;
        }
        filter.conditions.append(condition);
    }

    // ORDER BY name [ASC|DESC] {, name [ASC|DESC]}
    void orderBy(Filter &filter)
    {
        // Drops the word order, which the caller has already recognized.
        take();
        if (!isKeyword(take(), "by")) {
            fail(QStringLiteral("esperado \"by\" depois de order"));
            return;
        }
        for (;;) {
            const Token name = take();
            if (name.kind != Token::Kind::Word || !validName(name.text)) {
                fail(QStringLiteral("esperado o nome de uma coluna na ordenação"));
                return;
            }
            FilterOrder order{unqualified(name.text), false};
            if (isKeyword(peek(), "asc")) {
                take();
            } else if (isKeyword(peek(), "desc")) {
                take();
                order.descending = true;
            }
            filter.orderBy.append(order);
            // Stops at the first token that is not a comma and leaves it for run() to judge.
            if (peek().kind != Token::Kind::Comma)
                return;
            take();
        }
    }

    QList<Token> m_tokens;
    qsizetype m_at = 0;
    int m_depth = 0;
    QString m_error;
};

} // namespace

FilterParse parseFilter(const QString &text)
{
    QString error;
    QList<Token> tokens = tokenize(text, &error);
    // Checked before a Parser is built, since a refused token list is empty and peek() needs at
    // least the end mark.
    if (!error.isEmpty()) {
        FilterParse refused;
        refused.error = error;
        return refused;
    }
    return Parser(std::move(tokens)).run();
}

// An empty text or a single * gives no columns and no error. A qualifier is dropped as in filters,
// so "p.nome, codigo" gives nome and codigo.
ColumnListParse parseColumnList(const QString &text)
{
    ColumnListParse result;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == u'*')
        return result;
    for (const QString &part : trimmed.split(u',')) {
        const QString name = part.trimmed();
        // validName() must come first: it refuses an empty part, as in "a,,b", before at(0) reads
        // the first character.
        bool ok = validName(name) && isWordStart(name.at(0));
        for (const QChar c : name)
            ok = ok && isWordChar(c);
        if (!ok) {
            result.error = QStringLiteral("lista de colunas inválida: \"%1\"").arg(text);
            // Names accepted before the bad one are thrown away, so a refused list never carries a
            // partial result.
            result.columns.clear();
            return result;
        }
        result.columns << unqualified(name);
    }
    return result;
}

} // namespace zelmo::sandbox
