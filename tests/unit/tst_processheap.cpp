// The process's heap and its regular expressions as the app sets them up before its threads start.

#include "core/processmemory.h"

#include <QTest>
#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace zelmo;

class TestProcessHeap : public QObject {
    Q_OBJECT

private slots:
    // A large block (an answer's body, its text) is mapped on its own and goes back to the
    // system when freed, also after larger ones were freed: by default the C library raises
    // its limit with each freed block, and the next smaller one came out of the heap.
    void largeBlocksAreMappedOnTheirOwn()
    {
#if !defined(__GLIBC__)
        QSKIP("this C library offers no such control");
#else
        setUpProcessHeap();
        for (const size_t size : {size_t(1024 * 1024), size_t(512 * 1024), size_t(192 * 1024)}) {
            const size_t before = mallinfo2().hblkhd;
            void *block = std::malloc(size);
            QVERIFY(block);
            std::memset(block, 1, size);
            const size_t mapped = mallinfo2().hblkhd;
            std::free(block);
            QVERIFY2(mapped >= before + size, qPrintable(QStringLiteral("%1 bytes came out of the heap").arg(size)));
            QCOMPARE(mallinfo2().hblkhd, before);
        }
#endif
    }

    // Patterns are interpreted unless the environment already says otherwise.
    void regularExpressionsAreInterpretedUnlessTold_data()
    {
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("unset") << QByteArray() << QByteArray("0");
        QTest::newRow("asked to compile") << QByteArray("1") << QByteArray("1");
    }
    void regularExpressionsAreInterpretedUnlessTold()
    {
        QFETCH(QByteArray, given);
        QFETCH(QByteArray, expected);
        const QByteArray before = qgetenv("QT_ENABLE_REGEXP_JIT");
        const bool wasSet = qEnvironmentVariableIsSet("QT_ENABLE_REGEXP_JIT");
        if (given.isNull())
            qunsetenv("QT_ENABLE_REGEXP_JIT");
        else
            qputenv("QT_ENABLE_REGEXP_JIT", given);
        interpretRegularExpressions();
        const QByteArray now = qgetenv("QT_ENABLE_REGEXP_JIT");
        if (wasSet)
            qputenv("QT_ENABLE_REGEXP_JIT", before);
        else
            qunsetenv("QT_ENABLE_REGEXP_JIT");
        QCOMPARE(now, expected);
    }
};

QTEST_GUILESS_MAIN(TestProcessHeap)
#include "tst_processheap.moc"
