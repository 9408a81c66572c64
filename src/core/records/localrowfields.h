#pragma once
// Reading the local server's rows: every value it returns is a JSON string. A missing key
// and a JSON null both read as "no value"; any other kind of value is an error, raised as
// LocalRowError so that the operation reading the answer can take its failure branch.

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

namespace zelmo {

using ordered_json = nlohmann::ordered_json;

class LocalRowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace localrow {

// The row itself must be an object.
const ordered_json &object(const ordered_json &row);

// The text under `key`, or nothing when the key is missing or null.
std::optional<QString> text(const ordered_json &row, const char *key);
// The same with a default for "no value".
QString text(const ordered_json &row, const char *key, const QString &fallback);

// A flag under `key` (a JSON boolean), `fallback` when missing or null.
bool flag(const ordered_json &row, const char *key, bool fallback);

// A real read through its text form: a JSON number or a string holding a decimal number.
std::optional<double> realFromText(const ordered_json &row, const char *key);

// A text as a JSON string, or JSON null when there is none.
ordered_json textOrNull(const std::optional<QString> &value);

QString toQString(const std::string &utf8);
std::string toStd(const QString &text);

} // namespace localrow
} // namespace zelmo
