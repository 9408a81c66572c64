// The printers and brands screens: search by name in either case, the cross, "Atualizar"
// (search emptied, overlay, new list; the old list kept when the load fails), the selected
// mark, the printer choice handed back, the brand choice written before it is kept, the
// Pix refusal and the failed write; keys and screen-reader names.

#include "core/pagenames.h"
#include "tst_backofficeharness.h"

using namespace zelmo;
using namespace zelmo::test;

namespace {

// "Cozinha" appears twice on purpose, on COM1 and COM2, so a printer can be told apart only by its
// port. The tests rely on this order for the card numbers.
QList<Printers> printers()
{
    const auto p = [](const char *name, const char *port) { return Printers{QString::fromUtf8(name), QString::fromUtf8(port)}; };
    return {p("Cozinha", "COM1"), p("Caixa", "LPT1"), p("Cozinha", "COM2"), p("Bar Externo", "USB1")};
}

// The last field selects the label on the card: "C", "D" and "P" have one, while "X" has none and
// its card shows just the name.
QList<Brands> brands()
{
    const auto b = [](const char *code, const char *name, const char *type) {
        return Brands{QString::fromUtf8(code), QString::fromUtf8(name), QString::fromUtf8(type)};
    };
    return {b("1", "Visa", "C"), b("2", "Mastercard Débito", "D"), b("3", "Pix", "P"), b("4", "Elo", "X")};
}

} // namespace

class TestPickLists : public QObject {
    Q_OBJECT

    std::unique_ptr<BackOfficeHarness> f;
    QmlHarness &h() { return *f->qml; }

    // Collects the first text of each card, trying the numbers 0 to 19 and skipping those that do
    // not exist. Cards are numbered by their place in the filtered list, so after a search card 0
    // is the first match.
    QStringList cardTitles(const QString &prefix)
    {
        QStringList out;
        for (int i = 0; i < 20; ++i)
            if (h().find(prefix + QString::number(i)))
                out << f->words(prefix + QString::number(i)).value(0);
        return out;
    }
    // The click gives the field the focus that the typed keys need. A failed click ends only this
    // helper, not the test.
    void search(const QString &text)
    {
        QVERIFY(h().click(QStringLiteral("searchField")));
        f->type(text);
    }

private slots:
    void init()
    {
        f = std::make_unique<BackOfficeHarness>();
        // The lists are put into the state before a page is shown, so the screens have cards
        // without a request to the server.
        f->state.pravikData.printers = printers();
        f->state.pravikData.brandsList = brands();
    }
    void cleanup()
    {
        if (f)
            QVERIFY2(h().qmlWarnings().isEmpty(), qPrintable(h().qmlWarnings().join('\n')));
        f.reset();
    }

    void searchesByNameInEitherCase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("lower case") << "cozinha" << QStringList{"COZINHA", "COZINHA"};
        QTest::newRow("capitals") << "COZINHA" << QStringList{"COZINHA", "COZINHA"};
        // The match may start anywhere in the name: "XTER" is found inside "Bar Externo".
        QTest::newRow("inside the name") << "XTER" << QStringList{"BAR EXTERNO"};
        QTest::newRow("no match") << "Fila" << QStringList{};
    }
    void searchesByNameInEitherCase()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        QVERIFY(f->show(pages::printers));
        // The cards show names in capitals, while the state keeps them as received. The printer
        // choice below checks that the original spelling is stored.
        QCOMPARE(cardTitles("printerCard"), (QStringList{"COZINHA", "CAIXA", "COZINHA", "BAR EXTERNO"}));
        QVERIFY(!h().isShown("searchFieldClear"));
        search(typed);
        QTRY_COMPARE(cardTitles("printerCard"), shown);
        QVERIFY(h().isShown("searchFieldClear"));

        QVERIFY(h().click("searchFieldClear"));
        QTRY_COMPARE(cardTitles("printerCard").size(), 4);
        QCOMPARE(h().text("searchField"), QString());
        // The cross also takes the focus out of the field, besides emptying it.
        QVERIFY(!h().find("searchField")->hasActiveFocus());
        QVERIFY(!h().isShown("searchFieldClear"));
    }

    // Two printers share a name: only the one on the chosen port is marked.
    void marksOnlyTheChosenPort()
    {
        f->state.selectedPrinterName = QStringLiteral("Cozinha");
        f->state.selectedPrinterPort = QStringLiteral("COM2");
        QVERIFY(f->show(pages::printers));
        QVERIFY(!f->words("printerCard0").contains("Selecionada"));
        QVERIFY(f->words("printerCard2").contains("Selecionada"));
        QCOMPARE(f->words("printerCard2").value(1), QStringLiteral("Porta: COM2"));
    }

    void choosingAPrinterKeepsItAndClosesWithTrue()
    {
        QVERIFY(f->show(pages::printers));
        // After this search card 0 is the fourth printer of the full list. Clicking it checks that
        // the choice follows the filtered list and not the position in the state.
        search("bar");
        QTRY_COMPARE(cardTitles("printerCard"), QStringList{"BAR EXTERNO"});
        QVERIFY(h().click("printerCard0"));
        QCOMPARE(f->state.selectedPrinterName, QStringLiteral("Bar Externo"));
        QCOMPARE(f->state.selectedPrinterPort, QStringLiteral("USB1"));
        QCOMPARE(f->pages.popped, QList<QVariant>{true});
        // Choosing a printer changes the state alone; unlike the brand choice, it sends nothing.
        QCOMPARE(f->requestCount(), 0);
    }

    void reload_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("new list") << Answer::json(200, "[{\"DESCRICAO\":\"Balcão\",\"PORTA_IMPRESSAO\":\"COM9\"}]")
                                  << QStringList{"BALCÃO"};
        QTest::newRow("failed: the list before")
            << Answer::json(500, "erro") << QStringList{"COZINHA", "CAIXA", "COZINHA", "BAR EXTERNO"};
    }
    void reload()
    {
        QFETCH(Answer, answer);
        QFETCH(QStringList, shown);
        f->answer(answer);
        QVERIFY(f->show(pages::printers));
        // The list is filtered first, so the full list expected at the end also proves that the
        // search was emptied.
        search("caixa");
        QTRY_COMPARE(cardTitles("printerCard").size(), 1);
        QVERIFY(h().click("refreshButton"));
        // Checked straight after the click, with no waiting in between, while the answer is still
        // on its way.
        QCOMPARE(f->dialogs.overlays, QList<Dialogs::Overlay>{Dialogs::Overlay::Block});
        QCOMPARE(h().text("searchField"), QString());
        QVERIFY(h().isShown("reloadingNotice"));
        QTRY_VERIFY(f->dialogs.overlays.isEmpty());
        QVERIFY(!h().isShown("reloadingNotice"));
        QCOMPARE(cardTitles("printerCard"), shown);
        QCOMPARE(f->requestsTo("func_GetImpressoras").size(), 1);
        QCOMPARE(f->pages.log.size(), 0);   // the screen stays open
    }

    void brandCardsShowTypeAndMark()
    {
        // Code "2" belongs to the second brand, so the mark is expected on card 1.
        f->state.brandCode = QStringLiteral("2");
        QVERIFY(f->show(pages::brands));
        QCOMPARE(f->words("brandCard0"), (QStringList{"VISA", "Crédito"}));
        QCOMPARE(f->words("brandCard1"), (QStringList{"MASTERCARD DÉBITO", "Débito"}));
        QCOMPARE(f->words("brandCard2"), (QStringList{"PIX", "Pix"}));
        QCOMPARE(f->words("brandCard3"), (QStringList{"ELO"}));
        QVERIFY(!h().find("brandCard0")->findChild<QQuickItem *>("selectedMark"));
        QVERIFY(h().find("brandCard1")->findChild<QQuickItem *>("selectedMark"));
    }

    void pixIsRefusedAndNothingWritten()
    {
        QVERIFY(f->show(pages::brands));
        QVERIFY(h().click("brandCard2"));
        QCOMPARE(f->dialogs.warnings, QStringList{"Selecione uma bandeira de crédito ou débito"});
        // Gives a request sent by mistake time to arrive before the count is checked.
        QTest::qWait(100);
        QCOMPARE(f->requestCount(), 0);
        QCOMPARE(f->state.brandCode, QString());
        QVERIFY(f->pages.log.isEmpty());
    }

    void brandChoice_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("brandCode");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<bool>("closed");
        QTest::newRow("written") << 200 << "1" << QStringList{} << true;
        // The code stays "2", the brand set beforehand, because the state takes the new code only
        // after the server has accepted it. The screen stays open as well.
        QTest::newRow("write failed") << 500 << "2" << QStringList{"Falha ao gravar configuração, tente novamente"} << false;
    }
    void brandChoice()
    {
        QFETCH(int, status);
        QFETCH(QString, brandCode);
        QFETCH(QStringList, warnings);
        QFETCH(bool, closed);
        f->state.brandCode = QStringLiteral("2");
        f->answer(Answer::json(status, "{}"));
        QVERIFY(f->show(pages::brands));
        // Card 0 is Visa, code "1", which is the code expected in the body of the request.
        QVERIFY(h().click("brandCard0"));
        QCOMPARE(f->dialogs.overlays, QList<Dialogs::Overlay>{Dialogs::Overlay::Loading});
        QTRY_VERIFY(f->dialogs.overlays.isEmpty());
        QTRY_COMPARE(f->dialogs.warnings, warnings);
        QCOMPARE(f->state.brandCode, brandCode);
        const auto writes = f->requestsTo("func_PostMarketplaceConfig");
        QCOMPARE(writes.size(), 1);
        const QByteArray body = "[{\"api\":\"ifood\",\"cod_bandeira\":\"1\"}]";
        // The body is compared byte for byte, so the order of the keys and the spacing count too.
        QCOMPARE(writes.first().body, body);
        QCOMPARE(f->pages.popped, closed ? QList<QVariant>{true} : QList<QVariant>{});
    }

    // Choosing the brand already chosen writes it again and closes.
    void sameBrandWrittenAgain()
    {
        f->state.brandCode = QStringLiteral("1");
        QVERIFY(f->show(pages::brands));
        QVERIFY(h().click("brandCard0"));
        QTRY_COMPARE(f->pages.log.size(), 1);
        QCOMPARE(f->requestsTo("func_PostMarketplaceConfig").size(), 1);
    }

    void keyboard()
    {
        QVERIFY(f->show(pages::printers));
        QTest::keySequence(h().window(), QKeySequence::Find);
        QTRY_VERIFY(h().find("searchField")->hasActiveFocus());
        // "co" matches just the two "Cozinha" printers.
        f->type("co");
        QTRY_COMPARE(cardTitles("printerCard").size(), 2);
        // The first Down goes from the field to the first card and the second Down to the next, so
        // Return chooses the printer on COM2.
        h().pressKey(Qt::Key_Down);
        h().pressKey(Qt::Key_Down);
        h().pressKey(Qt::Key_Return);
        QCOMPARE(f->state.selectedPrinterPort, QStringLiteral("COM2"));

        // The choice has already recorded a result; clearing it leaves only what Escape hands
        // back. That is an empty value, which the caller can tell from the true of a choice.
        f->pages.popped.clear();
        h().pressKey(Qt::Key_Escape);
        QCOMPARE(f->pages.popped, QList<QVariant>{QVariant()});
    }

    void everyControlIsNamed_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("printers") << pages::printers;
        QTest::newRow("brands") << pages::brands;
    }
    void everyControlIsNamed()
    {
        QFETCH(QString, page);
        QVERIFY(f->show(page));
        // A typed letter brings up the cross in the search field, so the walk checks its name too.
        // Both lists have names containing "a", so cards remain to be walked.
        search("a");
        QQuickItem *root = h().find(page);
        const ScreenReaderWalk walk = walkScreen(root);
        QVERIFY(walk.controls >= 5);
        QCOMPARE(walk.nameless, QStringList());
        QVERIFY2(walk.missingIcons.isEmpty(), qPrintable(walk.missingIcons.join(u'\n')));
    }
};

QTEST_MAIN(TestPickLists)
#include "tst_picklists.moc"
