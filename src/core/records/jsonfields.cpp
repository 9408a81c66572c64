/*
 * Parses JSON text and reads typed fields out of the result. parse() and parseUtf8() lead to
 * parseDocument(), which lets DocumentBuilder build the tree from the parser's events; the readers
 * that take a key then go through value(), where a missing key and a null both become nullptr. The
 * opt readers pass that on as no value, the required ones throw JsonFieldError. Pointers and
 * references handed back point into the caller's document, so it must stay alive and unchanged
 * while they are used.
 */
#include "core/records/jsonfields.h"

#include <cmath>
#include <string_view>
#include <vector>

namespace zelmo::jsonfield {

namespace {

// The three number types share one name, so a message about a wrong kind does not tell an integer
// from a real.
QString kindName(const ordered_json &value)
{
    switch (value.type()) {
    case ordered_json::value_t::null: return QStringLiteral("nulo");
    case ordered_json::value_t::object: return QStringLiteral("um objeto");
    case ordered_json::value_t::array: return QStringLiteral("uma lista");
    case ordered_json::value_t::string: return QStringLiteral("um texto");
    case ordered_json::value_t::boolean: return QStringLiteral("um valor lógico");
    case ordered_json::value_t::number_integer:
    case ordered_json::value_t::number_unsigned:
    case ordered_json::value_t::number_float: return QStringLiteral("um número");
    default: return QStringLiteral("um valor inválido");
    }
}

// Being noreturn, it lets optInteger end on this call without a return value.
[[noreturn]] void wrongKind(const char *key, const QString &expected, const ordered_json &got)
{
    throw JsonFieldError(QStringLiteral("\"%1\" deveria ser %2, mas é %3").arg(QString::fromUtf8(key), expected, kindName(got)));
}

// path is only shown in the message, so it can name the whole way to the field, such as
// "total.benefits", where the lookup used just the last key.
[[noreturn]] void missing(const char *path, const char *what = "ausente")
{
    throw JsonFieldError(QStringLiteral("\"%1\" %2").arg(QString::fromUtf8(path), QString::fromUtf8(what)));
}

// A finite decimal number written as text: optional sign, digits, optional fraction and
// exponent, blanks around allowed. Read by hand: rows carry many such fields.
std::optional<double> decimalText(const std::string &utf8)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    std::string_view text(utf8);
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // One position moves over the trimmed text, and each part of the number advances it. For "
    // 12.90 " the text is "12.90": two whole digits, the point, two fraction digits, and the
    // position ends at 5, the text's size.
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        return at - start;
    };
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    const std::size_t whole = digits();
    std::size_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        fraction = digits();
    }
    // One side of the point may be empty, so "5." and ".5" go on, but an empty text, a lone sign
    // or "." has no digits and gives nothing. This also turns away "nan" and "inf".
    if (whole == 0 && fraction == 0)
        return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        // An exponent mark needs digits after it: "1e3" goes on, "1e" and "1e+" do not.
        if (digits() == 0)
            return std::nullopt;
    }
    // Anything left over makes the whole text unreadable: "12,90" stops at the comma, at position
    // 2 of 5, and is not cut down to 12.
    if (at != text.size())
        return std::nullopt;
    bool ok = false;
    // fromRawData wraps the characters without copying them, so the array must not outlive utf8;
    // it is gone at the end of this statement.
    const double number = QByteArray::fromRawData(text.data(), qsizetype(text.size())).toDouble(&ok);
    // The right shape can still be too large for a double, as "1e999" is, and then gives nothing.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

} // namespace

JsonFieldError::JsonFieldError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

const ordered_json *value(const ordered_json &parent, const char *key)
{
    // A parent of another type is an error, not a missing field, so a list of texts where records
    // belong does not pass as records with no fields.
    if (!parent.is_object())
        throw JsonFieldError(QStringLiteral("o registro com \"%1\" deveria ser um objeto, mas é %2")
                                 .arg(QString::fromUtf8(key), kindName(parent)));
    // The members in place, compared as views: a lookup builds no std::string of the key
    // (one allocation for keys past 15 characters), and there is one member per key.
    const std::string_view wanted(key);
    for (const auto &[name, member] : parent.get_ref<const ordered_json::object_t &>()) {
        // A null member ends the search as if the key were not there.
        if (name == wanted)
            return member.is_null() ? nullptr : &member;
    }
    return nullptr;
}

const ordered_json *object(const ordered_json &parent, const char *key)
{
    const ordered_json *found = value(parent, key);
    if (found && !found->is_object())
        wrongKind(key, QStringLiteral("um objeto"), *found);
    return found;
}

std::optional<QString> optText(const ordered_json &parent, const char *key)
{
    const ordered_json *found = value(parent, key);
    if (!found)
        return std::nullopt;
    if (!found->is_string())
        wrongKind(key, QStringLiteral("um texto"), *found);
    QString read = QString::fromStdString(found->get_ref<const std::string &>());
    // An empty JSON text must stay apart from null: textOrNull would write a null QString back as
    // JSON null.
    if (read.isNull())
        read = QStringLiteral("");
    return read;
}

QString text(const ordered_json &parent, const char *key, const QString &fallback)
{
    return optText(parent, key).value_or(fallback);
}

// The fallback covers only a missing or null field; a 0, 1 or "true" in its place throws.
bool flag(const ordered_json &parent, const char *key, bool fallback)
{
    const ordered_json *found = value(parent, key);
    if (!found)
        return fallback;
    if (!found->is_boolean())
        wrongKind(key, QStringLiteral("um valor lógico"), *found);
    return found->get<bool>();
}

// Only a real JSON number will do: the text "12.90" throws here, while optRealFromText accepts it.
std::optional<double> optNumber(const ordered_json &parent, const char *key)
{
    const ordered_json *found = value(parent, key);
    if (!found)
        return std::nullopt;
    if (!found->is_number())
        wrongKind(key, QStringLiteral("um número"), *found);
    return found->get<double>();
}

double requiredNumber(const ordered_json &parent, const char *key, const char *path)
{
    const std::optional<double> number = optNumber(parent, key);
    if (!number)
        missing(path);
    return *number;
}

std::optional<int> optInteger(const ordered_json &parent, const char *key)
{
    const ordered_json *found = value(parent, key);
    if (!found)
        return std::nullopt;
    if (found->is_number_integer() || found->is_number_unsigned())
        return found->get<int>();
    if (found->is_number_float()) {
        const double number = found->get<double>();
        // Whole numbers written as reals count too: 2.0 gives 2, while 2.5 falls through to the
        // error.
        if (std::isfinite(number) && std::floor(number) == number)
            return int(number);
    }
    wrongKind(key, QStringLiteral("um número inteiro"), *found);
}

int requiredInteger(const ordered_json &parent, const char *key, const char *path)
{
    const std::optional<int> number = optInteger(parent, key);
    if (!number)
        missing(path);
    return *number;
}

// The lenient reader: a boolean, a list or a word gives nothing, just as a missing value does, and
// it is left to the caller whether that is an error.
std::optional<double> realFromText(const ordered_json *value)
{
    if (!value)
        return std::nullopt;
    if (value->is_number())
        return value->get<double>();
    if (!value->is_string())
        return std::nullopt;
    return decimalText(value->get_ref<const std::string &>());
}

// Stricter than realFromText: missing or null gives no value, but a value that is present and
// unreadable, such as "abc" or "", throws.
std::optional<double> optRealFromText(const ordered_json &parent, const char *key)
{
    const ordered_json *found = value(parent, key);
    if (!found)
        return std::nullopt;
    const std::optional<double> number = realFromText(found);
    if (!number)
        wrongKind(key, QStringLiteral("um número ou um texto numérico"), *found);
    return number;
}

double requiredRealFromText(const ordered_json &parent, const char *key, const char *path)
{
    // Here missing and unreadable end in the same error, so the message names both.
    const std::optional<double> number = realFromText(value(parent, key));
    if (!number)
        missing(path, "ausente ou não numérico");
    return *number;
}

const ordered_json *firstObject(const ordered_json &parent, const char *key)
{
    const ordered_json *list = value(parent, key);
    if (!list)
        return nullptr;
    if (!list->is_array())
        wrongKind(key, QStringLiteral("uma lista"), *list);
    // An empty list reads like a missing one; elements after the first are not looked at.
    if (list->empty())
        return nullptr;
    const ordered_json &first = list->front();
    if (!first.is_object())
        throw JsonFieldError(QStringLiteral("o primeiro elemento de \"%1\" deveria ser um objeto, mas é %2")
                                 .arg(QString::fromUtf8(key), kindName(first)));
    return &first;
}

// Gives back the same document, not a copy, so the check can stand inside an expression; what must
// not be bound to a temporary that ends sooner than the reference.
const ordered_json &asObject(const ordered_json &document, const char *what)
{
    if (!document.is_object())
        throw JsonFieldError(QStringLiteral("%1 deveria ser um objeto, mas é %2").arg(QString::fromUtf8(what), kindName(document)));
    return document;
}

const ordered_json &asArray(const ordered_json &document, const char *what)
{
    if (!document.is_array())
        throw JsonFieldError(QStringLiteral("%1 deveria ser uma lista, mas é %2").arg(QString::fromUtf8(what), kindName(document)));
    return document;
}

namespace {

// Builds the document as nlohmann's own DOM parser does (a repeated key keeps its first
// place and takes the last value), except that each object starts with room for as many
// members as the last object closed at its depth had. The rows of a list share their keys,
// so a row's members are not moved again and again as it grows.
class DocumentBuilder {
public:
    using Json = ordered_json;

    // Holds the finished tree only after a parse that went through; after an error it may be half
    // built.
    Json root;

    // Each callback goes on with the parse (true); only an error stops it.
    bool null() { add(nullptr); return true; }
    bool boolean(bool value) { add(value); return true; }
    bool number_integer(Json::number_integer_t value) { add(value); return true; }
    bool number_unsigned(Json::number_unsigned_t value) { add(value); return true; }
    bool number_float(Json::number_float_t value, const Json::string_t &) { add(value); return true; }
    bool string(Json::string_t &value) { add(std::move(value)); return true; }
    // JSON text has no binary values, but the parser's SAX interface requires this callback.
    bool binary(Json::binary_t &value) { add(Json::binary(std::move(value))); return true; }

    bool start_object(std::size_t)
    {
        // The new object is put in its place empty and filled there. Its address stays good while
        // it is open, because its parent takes no further element until it closes.
        Json *object = add(Json::value_t::object);
        // The number of containers already open is this object's depth. For a list of rows the
        // rows have depth 1: the first reserves 0, and once it closes with 12 members the next
        // reserves 12.
        if (m_hints.size() <= m_open.size())
            m_hints.resize(m_open.size() + 1, 0);
        object->get_ref<Json::object_t &>().reserve(m_hints[m_open.size()]);
        m_open.push_back(object);
        return true;
    }
    bool key(Json::string_t &name)
    {
        auto &members = m_open.back()->get_ref<Json::object_t &>();
        // ordered_json keeps its members in a vector, which does not stop duplicates itself. This
        // search does, and value() relies on it when it stops at the first match.
        for (auto &[existing, member] : members) {
            if (existing == name) {
                m_member = &member;
                return true;
            }
        }
        // The null holds the place until add() puts the value in. Growing the vector may move
        // earlier members, but those are closed, so no pointer in m_open refers into them.
        members.emplace_back(std::move(name), nullptr);
        m_member = &members.back().second;
        return true;
    }
    bool end_object()
    {
        // The object is still on the stack, so size minus one is the depth start_object used. The
        // count must be taken before the pop.
        m_hints[m_open.size() - 1] = m_open.back()->size();
        m_open.pop_back();
        return true;
    }
    bool start_array(std::size_t)
    {
        m_open.push_back(add(Json::value_t::array));
        return true;
    }
    bool end_array()
    {
        m_open.pop_back();
        return true;
    }
    // Returning false ends the parse and makes sax_parse return false; no exception is thrown, and
    // the error's position and text are dropped.
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) { return false; }

private:
    // Puts the value in its place (the document itself, the end of the open list, or the
    // open object's member of the last key) and answers where it went.
    template <typename Value>
    Json *add(Value &&value)
    {
        // Nothing is open only for the outermost value, so a document that is a bare number or
        // text also lands in root.
        if (m_open.empty()) {
            root = Json(std::forward<Value>(value));
            return &root;
        }
        if (m_open.back()->is_array()) {
            auto &items = m_open.back()->get_ref<Json::array_t &>();
            items.emplace_back(std::forward<Value>(value));
            return &items.back();
        }
        *m_member = Json(std::forward<Value>(value));
        // For a nested object or array this address goes onto m_open. Keys inside it then change
        // m_member, which does no harm, as the next key of the outer object sets it again.
        return m_member;
    }

    std::vector<Json *> m_open;        // the objects and arrays not yet closed, outermost first
    // Indexed by the size of m_open, so arrays take up a depth as well.
    std::vector<std::size_t> m_hints;  // per depth, the member count of the last object closed
    Json *m_member = nullptr;          // where the value after the last key goes
};

} // namespace

std::optional<ordered_json> parseDocument(std::string_view utf8)
{
    DocumentBuilder builder;
    // Text after the end of the document is an error too, since sax_parse is strict unless told
    // otherwise.
    if (!ordered_json::sax_parse(utf8.begin(), utf8.end(), &builder))
        return std::nullopt;
    // A member is not moved out by itself on return; without the move the whole tree would be
    // copied.
    return std::move(builder.root);
}

ordered_json parseUtf8(const QByteArray &body)
{
    // The view borrows the body's bytes, which stay in place for the whole call, and the built
    // tree keeps its own copies of the texts.
    std::optional<ordered_json> parsed = parseDocument(std::string_view(body.constData(), size_t(body.size())));
    if (!parsed)
        throw JsonFieldError(QStringLiteral("resposta não é JSON"));
    return std::move(*parsed);
}

ordered_json parse(const QString &body)
{
    return parseUtf8(body.toUtf8());
}

// The counterpart of optText: null and "" stay two different values on the way out.
ordered_json textOrNull(const QString &value)
{
    if (value.isNull())
        return nullptr;
    return value.toStdString();
}

ordered_json textOrNull(const std::optional<QString> &value)
{
    // No value and a null QString both end as JSON null.
    return value ? textOrNull(*value) : ordered_json(nullptr);
}

} // namespace zelmo::jsonfield
