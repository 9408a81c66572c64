// The text rules the order flows share: amounts with a fixed number of decimals (halves
// rounded up on the exact binary value) and the codes and prices that mean "none".

#include "workflow/flowsupport.h"

#include <QtTest>
#include <cmath>

using namespace zelmo;

// QtTest runs a slot once per row of the table that its _data twin builds, and QFETCH looks
// columns up by name and type, so both must change together.
class WorkflowTextsTest : public QObject {
    Q_OBJECT

private slots:
    void fixedDecimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole number") << 20.0 << 2 << "20.00";
        QTest::newRow("kilograms") << 1.0 << 3 << "1.000";
        // 3.125 has an exact binary form, so this is a true half and goes up to 3.13; 1.005 in the
        // next row is held slightly below its half and goes down.
        QTest::newRow("an exact half rounds up") << 3.125 << 2 << "3.13";
        QTest::newRow("1.005 is stored below the half") << 1.005 << 2 << "1.00";
        QTest::newRow("a carry through every digit") << 9.9996 << 3 << "10.000";
        QTest::newRow("0.3 × 3 is a hair below 0.9") << 0.3 * 3 << 3 << "0.900";
        QTest::newRow("no grouping of thousands") << 1234567.891 << 2 << "1234567.89";
        // A negative half moves away from zero, so -2.5 gives -3 and not -2.
        QTest::newRow("negative") << -2.5 << 0 << "-3";
        QTest::newRow("negative that rounds to zero has no sign") << -0.004 << 2 << "0.00";
        // NaN must give an empty text, not a word such as "nan".
        QTest::newRow("not a number") << std::nan("") << 2 << "";
    }
    void fixedDecimals()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(fixedText(value, decimals), text);
    }

    void zeroTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("zero");
        QTest::newRow("0") << "0" << true;
        QTest::newRow("0.0 as the link editor writes a free item") << "0.0" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("a code") << "1020" << false;
        // One non-zero digit after the point is enough to make the text count as a value.
        QTest::newRow("a price") << "0.01" << false;
        QTest::newRow("a code with letters") << "X1" << false;
    }
    void zeroTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, zero);
        QCOMPARE(textIsZero(text), zero);
    }
};

QTEST_GUILESS_MAIN(WorkflowTextsTest)
#include "tst_workflowtexts.moc"
