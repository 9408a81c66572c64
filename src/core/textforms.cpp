/*
 * Turns numbers, timestamps and CNPJs into their fixed text forms and checks typed text. The
 * functions keep no state between calls. Both local-time texts go through parseIsoTimestamp, and
 * both CNPJ functions first reduce their input to ASCII digits with digitsOnly, so masked and bare
 * input give the same result.
 */
#include "core/textforms.h"

#include <charconv>
#include <cmath>
#include <string>

namespace zelmo {

QString realText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Zero is settled here because the magnitude test below would send it to the exponent form;
    // signbit keeps negative zero apart, which a comparison cannot do.
    if (value == 0)
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");

    // Shortest round-trip digits and the decimal exponent, from the scientific form.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string sci(buffer, result.ptr);
    const auto e = sci.find('e');
    std::string mantissa = sci.substr(0, e);
    // The exponent part keeps its sign and leading zeros, as in "e+03", and stoi reads that as 3.
    const int exponent = std::stoi(sci.substr(e + 1));
    const bool negative = mantissa.front() == '-';
    if (negative)
        mantissa.erase(0, 1);
    std::string digits;
    for (char c : mantissa)
        if (c != '.')
            digits += c;

    std::string out;
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e21 || magnitude < 1e-6) {
        out = digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        out += exponent >= 0 ? "e+" : "e-";
        out += std::to_string(std::abs(exponent));
    } else if (exponent >= 0) {
        // The point falls after exponent + 1 digits. 1234.5 has digits "12345" and exponent 3, so
        // it splits after four: "1234.5". 10 has the single digit "1" and exponent 1, so it is
        // padded with one zero and gets ".0".
        const std::size_t intLen = std::size_t(exponent) + 1;
        if (digits.size() <= intLen)
            out = digits + std::string(intLen - digits.size(), '0') + ".0";
        else
            out = digits.substr(0, intLen) + "." + digits.substr(intLen);
    } else {
        // For 0.00012 the digits are "12" and the exponent is -4, so three zeros go between the
        // point and the digits.
        out = "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    }
    return QString::fromStdString((negative ? "-" : "") + out);
}

QDateTime parseIsoTimestamp(const QString &iso8601)
{
    QDateTime moment = QDateTime::fromString(iso8601.trimmed(), Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime::fromString(iso8601.trimmed(), Qt::ISODate);
    return moment;
}

QString localDayText(const QString &iso8601)
{
    const QDateTime moment = parseIsoTimestamp(iso8601);
    // The conversion to local time can change the day: 01:00 UTC is still the previous date in a
    // zone three hours behind.
    return moment.isValid() ? moment.toLocalTime().toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

QString localMomentText(const QString &iso8601)
{
    const QDateTime moment = parseIsoTimestamp(iso8601);
    return moment.isValid() ? moment.toLocalTime().toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")) : QString();
}

QString moneyText(double value)
{
    // Rounding to whole cents comes first, so the two parts cannot disagree: 1234.5 becomes
    // 123450, then "1234" and 50, and the loop puts a point three places from the right, giving
    // "1.234".
    const qint64 cents = qint64(std::llround(std::fabs(value) * 100.0));
    QString whole = QString::number(cents / 100);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char('.'));
    // An amount that rounds to zero cents, such as -0.001, loses its sign and shows as "R$ 0,00".
    const QString sign = (value < 0 && cents != 0) ? QStringLiteral("-") : QString();
    return QStringLiteral("R$ %1%2,%3").arg(sign, whole).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

QString digitsOnly(const QString &text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits;
}

QString cnpjMask(const QString &text)
{
    const QString digits = digitsOnly(text).left(14);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator is written only when a digit follows it, so a partly typed "12" stays "12"
        // and "123" becomes "12.3".
        if (i == 2 || i == 5)
            out += QLatin1Char('.');
        else if (i == 8)
            out += QLatin1Char('/');
        else if (i == 12)
            out += QLatin1Char('-');
        out += digits[i];
    }
    return out;
}

bool cnpjValid(const QString &text)
{
    const QString digits = digitsOnly(text);
    // The length test must stay first: it keeps digits[0] from being read on an empty string.
    if (digits.size() != 14 || digits.count(digits[0]) == 14)
        return false;
    auto checkDigit = [&](int length) {
        static const int weights[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        // The weights are aligned to their right end, so 12 digits start at weight 5 and 13 digits
        // at weight 6. For 12.345.678/0001-95 the first sum is 222, the rest 2 and the digit 9;
        // the second sum is 237, the rest 6 and the digit 5.
        const int offset = 13 - length;
        int sum = 0;
        for (int i = 0; i < length; ++i)
            sum += digits[i].digitValue() * weights[offset + i];
        const int rest = sum % 11;
        return rest < 2 ? 0 : 11 - rest;
    };
    return checkDigit(12) == digits[12].digitValue() && checkDigit(13) == digits[13].digitValue();
}

bool hasForbiddenNameCharacter(const QString &name)
{
    static const QString forbidden = QStringLiteral("^$*.[]{}()?\"!@#%&/,><:;_~`+='");
    for (const QChar c : name)
        if (forbidden.contains(c))
            return true;
    return false;
}

} // namespace zelmo
