#include "core/records/jsonfields.h"

#include <QRegularExpression>
#include <cmath>

namespace zelmo::jsonfield {

namespace {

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

[[noreturn]] void wrongKind(const char *key, const QString &expected, const ordered_json &got)
{
    throw JsonFieldError(QStringLiteral("\"%1\" deveria ser %2, mas é %3").arg(QString::fromUtf8(key), expected, kindName(got)));
}

[[noreturn]] void missing(const char *path, const char *what = "ausente")
{
    throw JsonFieldError(QStringLiteral("\"%1\" %2").arg(QString::fromUtf8(path), QString::fromUtf8(what)));
}

// A finite decimal number written as text: optional sign, digits, optional fraction and
// exponent, blanks around allowed.
std::optional<double> decimalText(const std::string &utf8)
{
    static const QRegularExpression decimal(QStringLiteral(R"(^\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?\s*$)"));
    const QString text = QString::fromStdString(utf8);
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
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
    if (!parent.is_object())
        throw JsonFieldError(QStringLiteral("o registro com \"%1\" deveria ser um objeto, mas é %2")
                                 .arg(QString::fromUtf8(key), kindName(parent)));
    const auto it = parent.find(key);
    if (it == parent.end() || it->is_null())
        return nullptr;
    return &*it;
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
    if (read.isNull())
        read = QStringLiteral("");
    return read;
}

QString text(const ordered_json &parent, const char *key, const QString &fallback)
{
    return optText(parent, key).value_or(fallback);
}

bool flag(const ordered_json &parent, const char *key, bool fallback)
{
    const ordered_json *found = value(parent, key);
    if (!found)
        return fallback;
    if (!found->is_boolean())
        wrongKind(key, QStringLiteral("um valor lógico"), *found);
    return found->get<bool>();
}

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
    if (list->empty())
        return nullptr;
    const ordered_json &first = list->front();
    if (!first.is_object())
        throw JsonFieldError(QStringLiteral("o primeiro elemento de \"%1\" deveria ser um objeto, mas é %2")
                                 .arg(QString::fromUtf8(key), kindName(first)));
    return &first;
}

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

ordered_json parseUtf8(const QByteArray &body)
{
    ordered_json parsed = ordered_json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (parsed.is_discarded())
        throw JsonFieldError(QStringLiteral("resposta não é JSON"));
    return parsed;
}

ordered_json parse(const QString &body)
{
    return parseUtf8(body.toUtf8());
}

ordered_json textOrNull(const QString &value)
{
    if (value.isNull())
        return nullptr;
    return value.toStdString();
}

ordered_json textOrNull(const std::optional<QString> &value)
{
    return value ? textOrNull(*value) : ordered_json(nullptr);
}

} // namespace zelmo::jsonfield
