#pragma once
// The one reader of fields of decoded JSON answers, for every client's records: a missing
// key and a JSON null read alike ("no value"); a value of the wrong kind, or a record that is
// not an object, is a JsonFieldError that the request operation turns into its failure branch.

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <stdexcept>

namespace zelmo::jsonfield {

using ordered_json = nlohmann::ordered_json;

// An answer that cannot be read the way the record needs it. The text is Portuguese, fit
// for a log line or an error page, and never holds the value itself (it may be a secret).
class JsonFieldError : public std::runtime_error {
public:
    explicit JsonFieldError(const QString &message);
    QString message() const { return QString::fromStdString(what()); }
};

// The value under key (any kind), or nullptr when the key is missing or null. The parent
// must be an object.
const ordered_json *value(const ordered_json &parent, const char *key);
// The object under key, or nullptr when the key is missing or null; another kind is an error.
const ordered_json *object(const ordered_json &parent, const char *key);

// A text field: nothing when missing or null; a value of another kind is an error. A text
// read here is never a null QString (a null QString stands for a JSON null: see textOrNull).
std::optional<QString> optText(const ordered_json &parent, const char *key);
// The same with a fallback ("" unless given) for missing or null.
QString text(const ordered_json &parent, const char *key, const QString &fallback = QStringLiteral(""));

// A JSON boolean, `fallback` when missing or null; another kind is an error.
bool flag(const ordered_json &parent, const char *key, bool fallback);

// A JSON number read as a real: nothing when missing or null, an error for other kinds.
std::optional<double> optNumber(const ordered_json &parent, const char *key);
// The same, where "no value" is an error naming `path`.
double requiredNumber(const ordered_json &parent, const char *key, const char *path);

// An integral JSON number: nothing when missing or null, an error for other kinds.
std::optional<int> optInteger(const ordered_json &parent, const char *key);
int requiredInteger(const ordered_json &parent, const char *key, const char *path);

// A real read through its text form: a JSON number, or a JSON string holding a finite
// decimal number ("12.90", " -1.5e3 "). Nothing for anything else (missing, null, a word,
// an object): for answers whose unreadable amounts count as absent.
std::optional<double> realFromText(const ordered_json *value);
// The same under key, where a value that is present but not such a real is an error.
std::optional<double> optRealFromText(const ordered_json &parent, const char *key);
// The same, where "no value" is an error naming `path`.
double requiredRealFromText(const ordered_json &parent, const char *key, const char *path);

// The first element of the array under key when it is an object; nullptr when the key is
// missing or null, or the array is empty. A value that is not an array is an error.
const ordered_json *firstObject(const ordered_json &parent, const char *key);

// The decoded answer as an object / an array, or a JsonFieldError naming what it was.
const ordered_json &asObject(const ordered_json &document, const char *what);
const ordered_json &asArray(const ordered_json &document, const char *what);

// A body parsed as JSON, or a JsonFieldError ("resposta não é JSON").
ordered_json parse(const QString &body);
ordered_json parseUtf8(const QByteArray &body);
// The same document nlohmann's parser builds from UTF-8 text, or nothing when the text is
// not JSON; the members of a list's rows are not moved again as each row fills.
std::optional<ordered_json> parseDocument(std::string_view utf8);

// Runs `read` and gives why it failed (the JsonFieldError's text, or the JSON library's),
// or nothing when it went through. Lets a coroutine log the failure outside the handler.
template <class Read>
std::optional<QString> attempt(Read &&read)
{
    try {
        read();
        return std::nullopt;
    } catch (const JsonFieldError &error) {
        return error.message();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
}

// The JSON form of a text that may be absent: a null QString or nothing -> JSON null.
ordered_json textOrNull(const QString &value);
ordered_json textOrNull(const std::optional<QString> &value);

// A text as the UTF-8 string a JSON value holds.
inline std::string toStd(const QString &text) { return text.toStdString(); }

} // namespace zelmo::jsonfield
