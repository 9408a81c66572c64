#pragma once
// The text forms values take on the wire and on screen.

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <algorithm>

namespace zelmo {

// Shortest text that reads back as the same double, with a point and at least one
// decimal (10 -> "10.0"); exponent form at 1e21 and above and below 1e-6 ("1e+21", "1e-7").
QString realText(double value);

// An ISO-8601 timestamp as the local day "dd-MM-yyyy" / moment "dd-MM-yyyy HH:mm:ss";
// empty when the text is not a timestamp.
QString localDayText(const QString &iso8601);
QString localMomentText(const QString &iso8601);
QDateTime parseIsoTimestamp(const QString &iso8601);

// Reais in the Brazilian form: "R$ 1.234,50", "R$ -5,00".
QString moneyText(double value);

// The digits of a CNPJ shown with its mask as far as they go: "12.345.678/0001-95".
QString cnpjMask(const QString &text);
// The 14 digits (mask characters ignored) pass the check-digit rule and are not all equal.
bool cnpjValid(const QString &text);
QString digitsOnly(const QString &text);

// A workstation's name holds one of the characters that a name may not use:
// ^ $ * . [ ] { } ( ) ? " ! @ # % & / , > < : ; _ ~ ` + = and the apostrophe.
// Letters (accented too), digits, blanks and hyphens are all fine.
bool hasForbiddenNameCharacter(const QString &name);

// ASCII letters and digits: the only ones addresses, page names, CNPJs and stored dates use.
constexpr bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}
constexpr bool isAsciiLetter(QChar c)
{
    return (c.unicode() >= u'a' && c.unicode() <= u'z') || (c.unicode() >= u'A' && c.unicode() <= u'Z');
}
constexpr bool isAsciiLetterOrDigit(QChar c)
{
    return isAsciiLetter(c) || isAsciiDigit(c);
}
// The text is not empty and every character of it passes.
template <typename Pass>
bool everyCharacter(QStringView text, Pass pass)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), pass);
}

} // namespace zelmo
