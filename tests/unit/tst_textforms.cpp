// Wire and screen text forms: reals, local dates, money and the CNPJ.

#include "core/textforms.h"

#include <QtTest>

using namespace zelmo;

// Checks the text helpers as pure functions: each data table lists an input with its exact
// expected text or verdict, and the test beneath it makes the call and compares. The rows sit
// mostly at the edges where a form changes, such as the switch to an exponent, midnight in another
// zone or half a cent. Only the date test touches shared state, the process's time zone, which it
// sets for a row and then puts back.
class TextFormsTest : public QObject {
    Q_OBJECT
private slots:
    void reals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole number keeps a decimal") << 10.0 << "10.0";
        QTest::newRow("one decimal") << 12.9 << "12.9";
        // The sum is not the double nearest to 0.3, so it takes 17 digits to read back as the same
        // value.
        QTest::newRow("shortest round trip") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("negative") << -5.25 << "-5.25";
        QTest::newRow("zero") << 0.0 << "0.0";
        // Doubles of this size are 16 apart, so the literal is already ...680 when it is stored.
        // The digits needed to tell it apart end at 8, and zeros fill the rest.
        QTest::newRow("large but plain") << 123456789012345678.0 << "123456789012345680.0";
        QTest::newRow("just below 1e21") << 999999999999999900000.0 << "999999999999999900000.0";
        // Plain digits stop just below 1e21, and at the small end 1e-6 is the last plain power of
        // ten. Exponents carry a plus sign but no leading zero: 1e-7, not 1e-07.
        QTest::newRow("1e21 turns exponent") << 1e21 << "1e+21";
        QTest::newRow("big exponent with digits") << 1.5e22 << "1.5e+22";
        QTest::newRow("1e-6 still plain") << 1e-6 << "0.000001";
        QTest::newRow("below 1e-6 turns exponent") << 1e-7 << "1e-7";
        QTest::newRow("small with digits") << 1.25e-7 << "1.25e-7";
        QTest::newRow("money amount") << 1234.5 << "1234.5";
    }
    void reals()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(realText(value), text);
    }

    // The moment is read from its ISO form and written in the local time zone, so the day
    // changes where the offset crosses midnight.
    void localDates_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("moment");
        QTest::newRow("UTC evening is the same day in UTC")
            << QByteArray("UTC") << "2024-03-05T23:30:00Z" << "05-03-2024" << "05-03-2024 23:30:00";
        QTest::newRow("UTC after midnight is the day before in Sao Paulo")
            << QByteArray("America/Sao_Paulo") << "2024-03-06T01:15:09Z" << "05-03-2024" << "05-03-2024 22:15:09";
        QTest::newRow("offset given in the text")
            << QByteArray("America/Sao_Paulo") << "2024-03-05T14:07:09.120-03:00" << "05-03-2024" << "05-03-2024 14:07:09";
        // 02:00 at +02:00 is midnight UTC on the 31st; three hours back gives 21:00 on the 30th.
        QTest::newRow("offset east of UTC into Sao Paulo")
            << QByteArray("America/Sao_Paulo") << "2024-12-31T02:00:00+02:00" << "30-12-2024" << "30-12-2024 21:00:00";
        QTest::newRow("not a timestamp") << QByteArray("UTC") << "ontem" << "" << "";
    }
    void localDates()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, iso);
        QFETCH(QString, day);
        QFETCH(QString, moment);
        const QByteArray previous = qgetenv("TZ");
        qputenv("TZ", zone);
        // The C library keeps the zone it last read, so changing TZ needs tzset() to take effect,
        // here and when it is put back.
        tzset();
        // Both results are taken before the zone is restored and compared only afterwards: a
        // failing QCOMPARE returns at once and would leave the row's zone to later tests.
        const QString gotDay = localDayText(iso);
        const QString gotMoment = localMomentText(iso);
        qputenv("TZ", previous);
        tzset();
        QCOMPARE(gotDay, day);
        QCOMPARE(gotMoment, moment);
    }

    void money_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("thousands and cents") << 1234.5 << "R$ 1.234,50";
        QTest::newRow("negative") << -5.0 << "R$ -5,00";
        QTest::newRow("zero") << 0.0 << "R$ 0,00";
        QTest::newRow("millions") << 1234567.891 << "R$ 1.234.567,89";
        // The double nearest to 2.675 lies slightly below it, so rounding its exact value would
        // give 2,67. The expected text follows the decimal digits as written.
        QTest::newRow("rounds half up to the cent") << 2.675 << "R$ 2,68";
        QTest::newRow("below a thousand") << 999.99 << "R$ 999,99";
        // The sign goes once the cents are zero, so "R$ -0,00" never shows.
        QTest::newRow("tiny negative rounds to zero") << -0.001 << "R$ 0,00";
    }
    void money()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(moneyText(value), text);
    }

    void cnpj_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("masked");
        QTest::addColumn<bool>("valid");
        // Weights 5 4 3 2 9 8 7 6 5 4 3 2 over the first twelve digits give 102; 102 mod 11 is 3,
        // and 11 - 3 is the first check digit, 8. The second runs over thirteen digits: 120 mod 11
        // is 10, which gives 1.
        QTest::newRow("valid digits") << "11222333000181" << "11.222.333/0001-81" << true;
        QTest::newRow("valid with mask") << "11.444.777/0001-61" << "11.444.777/0001-61" << true;
        QTest::newRow("wrong first check digit") << "11222333000191" << "11.222.333/0001-91" << false;
        QTest::newRow("wrong second check digit") << "11222333000182" << "11.222.333/0001-82" << false;
        QTest::newRow("all equal digits") << "11111111111111" << "11.111.111/1111-11" << false;
        // Zeros satisfy the check-digit sums, so they need a rule of their own to be refused.
        QTest::newRow("all zeros") << "00000000000000" << "00.000.000/0000-00" << false;
        QTest::newRow("incomplete") << "112223" << "11.222.3" << false;
        // The mask keeps the first 14 digits and shows a valid number, yet the verdict is on the
        // whole input, which has 17.
        QTest::newRow("letters dropped, extra digits cut") << "11a222333000181999" << "11.222.333/0001-81" << false;
    }
    void cnpj()
    {
        QFETCH(QString, input);
        QFETCH(QString, masked);
        QFETCH(bool, valid);
        QCOMPARE(cnpjMask(input), masked);
        QCOMPARE(cnpjValid(input), valid);
    }

    // Every character of the forbidden list on its own, inside a name, and the kinds a
    // name may hold.
    void deviceNameCharacters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("forbidden");
        // The character goes in as the %s argument, so the percent sign in the list is not read as
        // a format.
        for (const QChar c : QStringLiteral("^$*.[]{}()?\"!@#%&/,><:;_~`+='"))
            QTest::addRow("Caixa%s1", qPrintable(QString(c))) << QStringLiteral("Caixa") + c + QStringLiteral("1") << true;
        QTest::newRow("letters and digits") << "Caixa2" << false;
        QTest::newRow("accented letters") << "Balcão São João Ç" << false;
        QTest::newRow("blanks and hyphens") << "Caixa - 2 - Térreo" << false;
        QTest::newRow("empty") << "" << false;
    }
    void deviceNameCharacters()
    {
        QFETCH(QString, name);
        QFETCH(bool, forbidden);
        QCOMPARE(hasForbiddenNameCharacter(name), forbidden);
    }
};

QTEST_GUILESS_MAIN(TextFormsTest)
#include "tst_textforms.moc"
