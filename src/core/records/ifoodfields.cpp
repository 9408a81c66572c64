/*
 * Reads typed values out of decoded JSON answers. The readers that take a key go through value(),
 * which folds a missing key, a null and a parent that is not an object into nullptr; the opt
 * readers pass that on as no value, and the required ones turn it into a FieldError. Pointers and
 * references handed back point into the caller's document, so they last only as long as it stays
 * alive and unchanged.
 */
#include "core/records/ifoodfields.h"

#include <cmath>

namespace zelmo::fields {

namespace {

QString typeName(const ordered_json &value)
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
[[noreturn]] void wrongType(const char *key, const QString &expected, const ordered_json &got)
{
    throw FieldError(QStringLiteral("\"%1\" deveria ser %2, mas é %3")
                         .arg(QString::fromUtf8(key), expected, typeName(got)));
}

} // namespace

// The text is stored as UTF-8, which message() decodes again, so accents survive the trip through
// std::runtime_error.
FieldError::FieldError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

// A parent that is not an object gives nullptr instead of an error, so a field looked up in a text
// or a list seems missing.
const ordered_json *value(const ordered_json &parent, const char *key)
{
    if (!parent.is_object())
        return nullptr;
    const auto it = parent.find(key);
    if (it == parent.end() || it->is_null())
        return nullptr;
    return &*it;
}

const ordered_json *object(const ordered_json &parent, const char *key)
{
    const ordered_json *found = value(parent, key);
    if (found && !found->is_object())
        wrongType(key, QStringLiteral("um objeto"), *found);
    return found;
}

std::optional<QString> optText(const ordered_json &parent, const char *key)
{
    const ordered_json *found = value(parent, key);
    if (!found)
        return std::nullopt;
    if (!found->is_string())
        wrongType(key, QStringLiteral("um texto"), *found);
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

std::optional<double> optNumber(const ordered_json &parent, const char *key)
{
    const ordered_json *found = value(parent, key);
    if (!found)
        return std::nullopt;
    if (!found->is_number())
        wrongType(key, QStringLiteral("um número"), *found);
    return found->get<double>();
}

// key finds the field in its parent, while path, such as "total.deliveryFee", is only what the
// message shows.
double requiredNumber(const ordered_json &parent, const char *key, const char *path)
{
    const std::optional<double> number = optNumber(parent, key);
    if (!number)
        throw FieldError(QStringLiteral("\"%1\" ausente").arg(QString::fromUtf8(path)));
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
        // Whole numbers written as reals count too: 2.0 gives 2, while 2.5 falls through to the
        // error.
        const double number = found->get<double>();
        if (std::isfinite(number) && std::floor(number) == number)
            return int(number);
    }
    wrongType(key, QStringLiteral("um número inteiro"), *found);
}

int requiredInteger(const ordered_json &parent, const char *key, const char *path)
{
    const std::optional<int> number = optInteger(parent, key);
    if (!number)
        throw FieldError(QStringLiteral("\"%1\" ausente").arg(QString::fromUtf8(path)));
    return *number;
}

// A missing value, a boolean and a word all give nothing, so a caller cannot tell them apart.
std::optional<double> realFromText(const ordered_json *value)
{
    if (!value)
        return std::nullopt;
    if (value->is_number())
        return value->get<double>();
    if (!value->is_string())
        return std::nullopt;
    bool ok = false;
    const double number = QString::fromStdString(value->get<std::string>()).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

double requiredRealFromText(const ordered_json &parent, const char *key, const char *path)
{
    const std::optional<double> number = realFromText(value(parent, key));
    if (!number)
        throw FieldError(QStringLiteral("\"%1\" ausente ou não numérico").arg(QString::fromUtf8(path)));
    return *number;
}

const ordered_json *firstObject(const ordered_json &parent, const char *key)
{
    const ordered_json *list = value(parent, key);
    if (!list)
        return nullptr;
    if (!list->is_array())
        wrongType(key, QStringLiteral("uma lista"), *list);
    // An empty list reads like a missing one; elements after the first are not looked at.
    if (list->empty())
        return nullptr;
    const ordered_json &first = list->front();
    if (!first.is_object())
        throw FieldError(QStringLiteral("o primeiro elemento de \"%1\" deveria ser um objeto, mas é %2")
                             .arg(QString::fromUtf8(key), typeName(first)));
    return &first;
}

const ordered_json &asObject(const ordered_json &document, const char *what)
{
    if (!document.is_object())
        throw FieldError(QStringLiteral("%1 deveria ser um objeto, mas é %2").arg(QString::fromUtf8(what), typeName(document)));
    return document;
}

const ordered_json &asArray(const ordered_json &document, const char *what)
{
    if (!document.is_array())
        throw FieldError(QStringLiteral("%1 deveria ser uma lista, mas é %2").arg(QString::fromUtf8(what), typeName(document)));
    return document;
}

ordered_json parseUtf8(const QByteArray &body)
{
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, checked
    // below. An empty body is bad JSON too, but the body null parses well and gives a JSON null.
    ordered_json parsed = ordered_json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (parsed.is_discarded())
        throw FieldError(QStringLiteral("resposta não é JSON"));
    return parsed;
}

ordered_json parse(const QString &body)
{
    return parseUtf8(body.toUtf8());
}

bool isHeaderSafe(const QString &value)
{
    // One control character anywhere is enough to refuse the text, and an empty text passes.
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

ordered_json textOrNull(const QString &value)
{
    if (value.isNull())
        return nullptr;
    return value.toStdString();
}

ordered_json textOrNull(const std::optional<QString> &value)
{
    // No value and a null QString both end as JSON null, while an empty text that is not null
    // stays "".
    return value ? textOrNull(*value) : ordered_json(nullptr);
}

} // namespace zelmo::fields
