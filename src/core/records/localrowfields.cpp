/*
 * Reads single fields out of a JSON row and converts text between QString and UTF-8. The field
 * readers look their key up through the object check, so a row that is not an object throws before
 * the search. Absent and null leave by the same early return, and a value of the wrong type ends
 * in wrongKind, whose exception carries the key and the offending value.
 */
#include "core/records/localrowfields.h"

#include <QRegularExpression>

namespace zelmo::localrow {

namespace {

[[noreturn]] void wrongKind(const char *key, const ordered_json &value)
{
    throw LocalRowError(std::string("valor inesperado em \"") + key + "\": " + value.dump());
}

} // namespace

const ordered_json &object(const ordered_json &row)
{
    if (!row.is_object())
        throw LocalRowError("linha não é um objeto: " + row.dump());
    return row;
}

std::optional<QString> text(const ordered_json &row, const char *key)
{
    const auto it = object(row).find(key);
    if (it == row.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        wrongKind(key, *it);
    return toQString(it->get_ref<const std::string &>());
}

QString text(const ordered_json &row, const char *key, const QString &fallback)
{
    return text(row, key).value_or(fallback);
}

bool flag(const ordered_json &row, const char *key, bool fallback)
{
    const auto it = object(row).find(key);
    if (it == row.end() || it->is_null())
        return fallback;
    if (!it->is_boolean())
        wrongKind(key, *it);
    return it->get<bool>();
}

std::optional<double> realFromText(const ordered_json &row, const char *key)
{
    const auto it = object(row).find(key);
    if (it == row.end() || it->is_null())
        return std::nullopt;
    if (it->is_number())
        return it->get<double>();
    if (!it->is_string())
        wrongKind(key, *it);
    // A plain decimal number: optional sign, digits, optional fraction and exponent.
    static const QRegularExpression decimal(QStringLiteral(R"(^\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?\s*$)"));
    const QString value = toQString(it->get_ref<const std::string &>());
    if (!decimal.match(value).hasMatch())
        wrongKind(key, *it);
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    if (!ok)
        wrongKind(key, *it);
    return number;
}

ordered_json textOrNull(const std::optional<QString> &value)
{
    if (!value)
        return nullptr;
    return toStd(*value);
}

QString toQString(const std::string &utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::string toStd(const QString &text)
{
    return text.toStdString();
}

} // namespace zelmo::localrow
