#pragma once
// Reading fields of decoded JSON answers with the defaults the records need: a missing
// key and a JSON null read alike, a value of the wrong type is an error (FieldError) that
// the request operation turns into its failure branch.

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

namespace zelmo::fields {

using ordered_json = nlohmann::ordered_json;

// An answer that cannot be read the way the record needs it. The text is Portuguese,
// fit for a log line or an error page.
class FieldError : public std::runtime_error {
public:
    explicit FieldError(const QString &message);
    QString message() const { return QString::fromStdString(what()); }
};

// The object under key, or nullptr when the key is missing or null. An object is
// required where the value is present (a text there is an error).
const ordered_json *object(const ordered_json &parent, const char *key);

// The value under key, or nullptr when the key is missing or null (any type).
const ordered_json *value(const ordered_json &parent, const char *key);

// A text field: nothing when missing or null; a value of another type is an error.
std::optional<QString> optText(const ordered_json &parent, const char *key);
// A text field with a fallback ("" unless given) for missing or null. Texts read here are
// never null QStrings: a null QString stands for a JSON null (see textOrNull).
QString text(const ordered_json &parent, const char *key, const QString &fallback = QStringLiteral(""));

// A JSON number read as a real: nothing when missing or null, an error for other types.
std::optional<double> optNumber(const ordered_json &parent, const char *key);
double requiredNumber(const ordered_json &parent, const char *key, const char *path);

// An integral JSON number: nothing when missing or null, an error for other types.
std::optional<int> optInteger(const ordered_json &parent, const char *key);
int requiredInteger(const ordered_json &parent, const char *key, const char *path);

// A value read through its text form: a JSON number, or a JSON string holding a decimal
// number ("12.90"). Nothing for anything else (missing, null, a word, an object).
std::optional<double> realFromText(const ordered_json *value);
double requiredRealFromText(const ordered_json &parent, const char *key, const char *path);

// The first element of the array under key when it is an object; nullptr when the key is
// missing or null, or the array is empty. A value that is not an array is an error.
const ordered_json *firstObject(const ordered_json &parent, const char *key);

// The decoded answer as an object / an array, or a FieldError naming what it was.
const ordered_json &asObject(const ordered_json &document, const char *what);
const ordered_json &asArray(const ordered_json &document, const char *what);

// A body parsed as JSON, or a FieldError ("resposta não é JSON").
ordered_json parse(const QString &body);
ordered_json parseUtf8(const QByteArray &body);

// Runs `read` and gives why it failed (the FieldError's text, or the JSON library's), or
// nothing when it went through. Lets a coroutine log the failure outside the handler.
template <class Read>
std::optional<QString> attempt(Read &&read)
{
    try {
        read();
        return std::nullopt;
    } catch (const FieldError &error) {
        return error.message();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
}

// A value that can go into a header line as it is: no line breaks or other control
// characters (a token or id from outside must not add header lines of its own).
bool isHeaderSafe(const QString &value);

// The JSON text of a text that may be null (null QString -> JSON null).
ordered_json textOrNull(const QString &value);
ordered_json textOrNull(const std::optional<QString> &value);

} // namespace zelmo::fields
