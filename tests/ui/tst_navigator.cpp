// The page stack as flows drive it through the Navigator port: pushes, results handed back
// by pop, replace-all, and that a flow awaiting a page never hangs, however the page goes.

#include "core/appstate.h"
#include "core/context.h"
#include "core/http.h"
#include "support/qmlharness.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTest>

using namespace zelmo;

// Makes the enum usable as a column type in the data table of pushAndPopKeepTheStackInStep.
Q_DECLARE_METATYPE(zelmo::Navigator::Transition)

class TestNavigator : public QObject {
    Q_OBJECT

private:
    // The order of the members matters: context refers to state and http, and the harness is built
    // on context. Destruction runs the other way, so the harness goes while everything it was
    // given still lives.
    struct Fixture {
        AppState state;
        Http http;
        Context context{state, http};
        test::QmlHarness harness{context};
    };
    std::unique_ptr<Fixture> f;

    // The reference points into the current fixture, so it must not be kept past cleanup().
    QmlNavigator &nav() { return f->harness.ui().navigator(); }
    // Reads the depth of the QML stack itself. The navigator's own list is read through
    // pageNames() and depth(), and the tests compare the two. The pageStack object must exist, so
    // call this only once loadMain() has succeeded.
    int stackDepth() { return f->harness.findObject(QStringLiteral("pageStack"))->property("depth").toInt(); }
    // The title is what tells pages apart: the tests read it back from errorTitle, while the
    // message is the same for all.
    static Page error(const QString &title) { return Page::error(title, QStringLiteral("m")); }

private slots:
    void init()
    {
        f = std::make_unique<Fixture>();
        QVERIFY(f->harness.loadMain());
        // The splash page becomes the bottom of the stack, so each test starts at depth 1 and
        // expects this name to remain at the end.
        f->harness.showPage(QStringLiteral("SplashScreenPage"));
        QTRY_COMPARE(stackDepth(), 1);
    }
    void cleanup()
    {
        // QML warnings gathered during a test make it fail here, even when its own checks passed.
        if (f)
            QVERIFY2(f->harness.qmlWarnings().isEmpty(), qPrintable(f->harness.qmlWarnings().join('\n')));
        f.reset();
    }

    void pushAndPopKeepTheStackInStep_data()
    {
        QTest::addColumn<Navigator::Transition>("transition");
        QTest::newRow("from the right") << Navigator::Transition::SlideFromRight;
        QTest::newRow("from the left") << Navigator::Transition::SlideFromLeft;
        QTest::newRow("default") << Navigator::Transition::Default;
    }
    void pushAndPopKeepTheStackInStep()
    {
        QFETCH(Navigator::Transition, transition);
        nav().push(error(QStringLiteral("Primeira")), transition);
        nav().push(error(QStringLiteral("Segunda")), transition);
        // The navigator's list is compared at once, without waiting, because push() must update it
        // before returning. The QML stack may take longer, so its depth is polled.
        QCOMPARE(nav().pageNames(), (QStringList{QStringLiteral("SplashScreenPage"), QStringLiteral("ErrorPage"),
                                                 QStringLiteral("ErrorPage")}));
        QTRY_COMPARE(stackDepth(), 3);
        QTRY_COMPARE(f->harness.text(QStringLiteral("errorTitle")), QStringLiteral("Segunda"));

        nav().pop();
        QTRY_COMPARE(stackDepth(), 2);
        QTRY_COMPARE(f->harness.text(QStringLiteral("errorTitle")), QStringLiteral("Primeira"));
        // Three pages need only two pops to reach the splash page: 3, 2, 1. The extra pop must
        // change neither the list nor the stack.
        nav().pop();
        nav().pop();   // the first page stays
        QTRY_COMPARE(stackDepth(), 1);
        QCOMPARE(nav().pageNames(), QStringList{QStringLiteral("SplashScreenPage")});
        QTRY_VERIFY(f->harness.isShown(QStringLiteral("SplashScreenPage")));
    }

    void popHandsTheResultToTheWaitingFlow()
    {
        auto task = nav().pushForResult(error(QStringLiteral("Escolha")));
        QTRY_COMPARE(stackDepth(), 2);
        // The task must still be pending while the page is open, otherwise the later result would
        // prove nothing.
        QVERIFY(!task.isReady());
        nav().pop(QStringLiteral("impressora 2"));
        // Readiness is polled before waitFor() is called, so a flow that never resumes fails here
        // after the timeout instead of blocking the whole run.
        QTRY_VERIFY(task.isReady());
        QCOMPARE(QCoro::waitFor(std::move(task)), QVariant(QStringLiteral("impressora 2")));
        QTRY_COMPARE(stackDepth(), 1);
    }

    void everyWayOutEndsTheWait_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("back action") << QStringLiteral("back");
        QTest::newRow("replace all") << QStringLiteral("replaceAll");
        QTest::newRow("page destroyed") << QStringLiteral("destroyed");
    }
    void everyWayOutEndsTheWait()
    {
        QFETCH(QString, way);
        auto task = nav().pushForResult(error(QStringLiteral("Aguardando")));
        QTRY_COMPARE(stackDepth(), 2);
        if (way == QLatin1String("back"))
            nav().back();
        else if (way == QLatin1String("replaceAll"))
            nav().replaceAll(Page{QStringLiteral("SplashScreenPage"), {}});
        else
            delete f->harness.find(QStringLiteral("ErrorPage"));
        QTRY_VERIFY(task.isReady());
        // An invalid QVariant is how the flow learns that the page went away without giving a
        // result.
        QCOMPARE(QCoro::waitFor(std::move(task)), QVariant());
        QCOMPARE(nav().pageNames(), QStringList{QStringLiteral("SplashScreenPage")});
    }

    void unknownPageDoesNotHang()
    {
        // The failed load is reported, as it should be.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("page not loaded: .*NoSuchPage")));
        // No page has this name, so loading fails after the wait has begun. The task must finish
        // all the same, and the name must not stay in the list.
        auto task = nav().pushForResult(Page{QStringLiteral("NoSuchPage"), {}});
        QTRY_VERIFY(task.isReady());
        QCOMPARE(nav().pageNames(), QStringList{QStringLiteral("SplashScreenPage")});
        // Names that could leave the pages folder, start with an underscore or hold a letter
        // outside ASCII give an empty URL. An underscore or digit further in is accepted, as the
        // last check shows.
        QCOMPARE(QmlNavigator::pageUrl(QStringLiteral("../Main")), QUrl());
        QCOMPARE(QmlNavigator::pageUrl(QStringLiteral("_Page")), QUrl());
        QCOMPARE(QmlNavigator::pageUrl(QStringLiteral("Página")), QUrl());
        QVERIFY(QmlNavigator::pageUrl(QStringLiteral("Reg_Page2")).toString().endsWith(QStringLiteral("Pages/Reg_Page2.qml")));
    }

    void replaceAllLeavesOnePage()
    {
        nav().push(error(QStringLiteral("A")));
        nav().push(error(QStringLiteral("B")));
        QTRY_COMPARE(stackDepth(), 3);
        // The QPointer turns null when its item is destroyed, which proves that the replaced page
        // is deleted and not merely hidden.
        QPointer<QQuickItem> old = f->harness.find(QStringLiteral("ErrorPage"));
        nav().replaceAll(error(QStringLiteral("C")));
        // The navigator reports the new depth at once; the QML stack and the deletion of the old
        // item follow later and are polled.
        QCOMPARE(nav().depth(), 1);
        QTRY_COMPARE(stackDepth(), 1);
        QTRY_VERIFY(old.isNull());
        QTRY_COMPARE(f->harness.text(QStringLiteral("errorTitle")), QStringLiteral("C"));
    }

    void sheetOpensOverThePageAndClosesByPop()
    {
        nav().openSheet(Page{QStringLiteral("ErrorPage"), {{QStringLiteral("title"), QStringLiteral("Folha")}}});
        QTRY_VERIFY(f->harness.isShown(QStringLiteral("bottomSheet")));
        // An open sheet counts as a page in the navigator's list, which is why a plain pop()
        // closes it and leaves the splash page in place.
        QCOMPARE(nav().pageNames(), (QStringList{QStringLiteral("SplashScreenPage"), QStringLiteral("ErrorPage")}));
        QTRY_COMPARE(f->harness.text(QStringLiteral("errorTitle")), QStringLiteral("Folha"));
        nav().pop();
        QTRY_VERIFY(!f->harness.isShown(QStringLiteral("bottomSheet")));
        QCOMPARE(nav().pageNames(), QStringList{QStringLiteral("SplashScreenPage")});
        QCOMPARE(stackDepth(), 1);
    }

    void sheetClosedByAClickOutside()
    {
        nav().openSheet(Page{QStringLiteral("ErrorPage"), {{QStringLiteral("title"), QStringLiteral("Folha")}}});
        QTRY_VERIFY(f->harness.isShown(QStringLiteral("bottomSheet")));
        // This point lies near the top left corner, outside the sheet. Closing it this way must
        // also remove its name from the navigator's list, though no pop() is called here.
        f->harness.clickAt({20, 20});
        QTRY_VERIFY(!f->harness.isShown(QStringLiteral("bottomSheet")));
        QCOMPARE(nav().pageNames(), QStringList{QStringLiteral("SplashScreenPage")});
    }
};

QTEST_MAIN(TestNavigator)
#include "tst_navigator.moc"
