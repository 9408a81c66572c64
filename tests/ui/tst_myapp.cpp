// The app root's sizes: the text-size table chosen by the window height when the window is
// at least 1120 wide, the narrow band that keeps the last sizes, and the text-scale clamp.

#include "core/appstate.h"
#include "ui/myapp.h"

#include <QSignalSpy>
#include <QTest>

using namespace zelmo;

Q_DECLARE_METATYPE(zelmo::TextSizes)

namespace QTest {
template <>
char *toString(const zelmo::TextSizes &s)
{
    return qstrdup(QByteArray::number(s.title) + " / " + QByteArray::number(s.body) + " / " + QByteArray::number(s.icon));
}
} // namespace QTest

class TestMyApp : public QObject {
    Q_OBJECT

private slots:
    void sizeTable_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<TextSizes>("expected");
        const TextSizes previous{11, 12, 13};
        QTest::addColumn<TextSizes>("previous");
        QTest::newRow("1120x720") << 1120.0 << 720.0 << TextSizes{20, 16, 20} << previous;
        QTest::newRow("1920x1080") << 1920.0 << 1080.0 << TextSizes{20, 16, 20} << previous;
        QTest::newRow("1120x719") << 1120.0 << 719.0 << TextSizes{18, 14, 16} << previous;
        QTest::newRow("1120x620") << 1120.0 << 620.0 << TextSizes{18, 14, 16} << previous;
        QTest::newRow("1120x619") << 1120.0 << 619.0 << TextSizes{14, 13, 14} << previous;
        QTest::newRow("1119x800 keeps") << 1119.0 << 800.0 << previous << previous;
        QTest::newRow("800x700 keeps") << 800.0 << 700.0 << previous << previous;
    }
    void sizeTable()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(TextSizes, expected);
        QFETCH(TextSizes, previous);
        QCOMPARE(textSizesFor(width, height, previous), expected);
    }

    void textScaleClamp_data()
    {
        QTest::addColumn<double>("user");
        QTest::addColumn<double>("applied");
        QTest::newRow("1.5") << 1.5 << 1.2;
        QTest::newRow("0.8") << 0.8 << 1.0;
        QTest::newRow("1.1") << 1.1 << 1.1;
        QTest::newRow("1.2") << 1.2 << 1.2;
        QTest::newRow("1.0") << 1.0 << 1.0;
    }
    void textScaleClamp()
    {
        QFETCH(double, user);
        QFETCH(double, applied);
        QCOMPARE(clampTextScale(user), applied);
        AppState state;
        MyApp app(state);
        app.setUserTextScale(user);
        QCOMPARE(app.textScale(), applied);
    }

    // Resizes write the window size and, within the wide band, the sizes into the state.
    void resizesWriteTheState()
    {
        AppState state;
        MyApp app(state);
        QSignalSpy changed(&app, &MyApp::changed);
        const TextSizes initial{state.fontSizeTitle, state.fontSizeBody, state.iconSize};

        app.measure(1000, 800);   // never wide yet: the initial sizes stay
        QCOMPARE((TextSizes{state.fontSizeTitle, state.fontSizeBody, state.iconSize}), initial);
        QCOMPARE(state.screenWidth, 1000.0);
        QCOMPARE(state.screenHeight, 800.0);

        app.measure(1300, 800);
        QCOMPARE((TextSizes{app.fontSizeTitle(), app.fontSizeBody(), app.iconSize()}), (TextSizes{20, 16, 20}));
        app.measure(1000, 600);   // narrow again: 20 / 16 / 20 stay although the height is small
        QCOMPARE((TextSizes{state.fontSizeTitle, state.fontSizeBody, state.iconSize}), (TextSizes{20, 16, 20}));
        QCOMPARE(state.screenHeight, 600.0);
        app.measure(1200, 650);
        QCOMPARE((TextSizes{state.fontSizeTitle, state.fontSizeBody, state.iconSize}), (TextSizes{18, 14, 16}));
        QCOMPARE(changed.count(), 4);

        app.measure(1200, 650);   // nothing new: no redraw
        QCOMPARE(changed.count(), 4);
    }
};

QTEST_GUILESS_MAIN(TestMyApp)
#include "tst_myapp.moc"
