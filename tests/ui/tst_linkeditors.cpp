// The product-code and weight editors: "CONFIRMAR" only with text, the code field's digits,
// the weight field's rule, the accepted code and weight with the requests they send and what
// the item then holds, the refused codes (unknown, 0) with nothing sent, the failed writes,
// and the way out without a result.

#include "core/pagenames.h"
#include "tst_backofficeharness.h"
#include "ui/productlinks.h"

using namespace zelmo;
using namespace zelmo::test;

namespace {

// Opens the product-code and weight editors on a burger item or on one of its options, types as a
// user would and confirms or leaves. The outcome is checked in three places: the requests the
// recording server got, the item held in state, and the value the page hands back when it pops. An
// accepted entry is written to the server, the links are then loaded again and the editor closes
// with the value; a refused one leaves a warning and an open editor. init() builds a new harness
// with a server that accepts writes, so a test that needs a failure queues its answer before
// confirming.
const QByteArray linksPath = "/datasnap/rest/TZelmoFood/func_GetMarketplaceProdutos";
const QByteArray writePath = "/datasnap/rest/TZelmoFood/func_PostMarketplaceProdutos";

// Leaves externalCode at its default, which the tests read as "0", meaning no linked product.
// Without a contextId the item is sent under its plain id.
MarketPlaceItem item(const QString &id, const QString &name, double price, const QString &contextId = {})
{
    MarketPlaceItem out;
    out.id = id;
    out.name = name;
    out.price = price;
    out.itemContextId = contextId;
    return out;
}

} // namespace

class TestLinkEditors : public QObject {
    Q_OBJECT

    std::unique_ptr<BackOfficeHarness> f;
    // Dereferences f, so it works only between init() and the reset in cleanup().
    QmlHarness &h() { return *f->qml; }

    // Returns a reference into state, not a copy: tests use it both to prepare the item and to
    // read what the editor stored.
    MarketPlaceItem &burger() { return f->state.marketPlaceData.marketPlaceCategories[0].itemsList[0]; }
    MarketPlaceItem &sauce() { return burger().optionGroups[0].options[1]; }

    // The editor for the item (or its second option) as the details screen opens it.
    void open(const QString &page, bool option = false)
    {
        // The item is addressed by position. A group and option of -1 mean the item itself, while
        // 0 and 1 lead to "opt-2", the one sauce() returns. itemId has to name the same entry as
        // the positions do.
        const QVariantMap properties{{"category", 0}, {"item", 0}, {"group", option ? 0 : -1}, {"option", option ? 1 : -1},
                                     {"itemId", option ? "opt-2" : "item-1"}};
        QVERIFY(f->show(page, properties));
        if (page == pages::changeWeight)   // the weight field takes the focus on opening
            QTRY_VERIFY(h().find("editorField")->hasActiveFocus());
    }
    // Clicks first, since key presses go to whichever item has the focus.
    void typeIntoField(const QString &text)
    {
        QVERIFY(h().click("editorField"));
        f->type(text);
    }
    QString field() { return h().text("editorField"); }
    bool confirmEnabled() { return h().find("confirmButton")->isEnabled(); }
    QList<ServerRequest> writes() { return f->requestsTo("func_PostMarketplaceProdutos"); }

private slots:
    void init()
    {
        f = std::make_unique<BackOfficeHarness>();
        // The burger has a context id and its options have none, so both ways of choosing the id
        // to send are covered.
        MarketPlaceItem burgerItem = item("item-1", "X-Burguer", 25.9, "ctx-1");
        MarketPlaceOptionGroup extras;
        extras.name = QStringLiteral("Extras");
        extras.options = {item("opt-1", "Bacon", 4), item("opt-2", "Molho da casa", 2.5)};
        burgerItem.optionGroups = {extras};
        MarketPlaceCatagory category;
        category.id = QStringLiteral("c1");
        category.name = QStringLiteral("Lanches");
        category.itemsList = {burgerItem};
        f->state.marketPlaceData.marketPlaceCategories = {category};
        // The codes the editor can accept. 120 and 7 exist here; 55 and 0 do not, and
        // codeRefused() relies on that.
        f->state.pravikData.localProducts = {LocalProducts{"120", "KG", 30}, LocalProducts{"7", "UN", 2}};
        // The standing answer to writes. An answer queued by a test is used ahead of it.
        f->server.route(writePath, RecordingServer::json("{\"result\":[\"777\"]}"));
    }
    void cleanup()
    {
        if (f)
            QVERIFY2(h().qmlWarnings().isEmpty(), qPrintable(h().qmlWarnings().join('\n')));
        f.reset();
    }

    void confirmOnlyWithText_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("code") << pages::changeCodPdv;
        QTest::newRow("weight") << pages::changeWeight;
    }
    void confirmOnlyWithText()
    {
        QFETCH(QString, page);
        open(page);
        QCOMPARE(h().text("headerName"), QStringLiteral("X-Burguer"));
        QCOMPARE(h().text("headerCode"), QStringLiteral("Cód. PDV: 0"));
        // Both fields start empty. The weight field shows 0,000 only after something was typed and
        // deleted again.
        QCOMPARE(field(), QString());
        QVERIFY(!confirmEnabled());
        typeIntoField("5");
        QTRY_VERIFY(confirmEnabled());
        // Selects the whole text so that one Backspace removes it in a single edit.
        QTest::keyClick(h().window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(h().window(), Qt::Key_Backspace);
        // The code field empties; the weight field shows 0,000 and stays confirmable.
        QCOMPARE(confirmEnabled(), page == pages::changeWeight);
        QCOMPARE(field(), page == pages::changeWeight ? QStringLiteral("0,000") : QString());
    }

    void codeFieldKeepsDigits()
    {
        open(pages::changeCodPdv);
        typeIntoField("1a2-3 ");
        QCOMPARE(field(), QStringLiteral("123"));
    }

    void weightRule_data()
    {
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<QString>("shown");
        // The rule takes the digits of the new text as thousandths. "5" is 5 thousandths, giving
        // 0,005; adding a 1 to that gives "0,0051", whose digits make 51, so 0,051 is shown.
        QTest::newRow("first digit") << "" << "5" << "0,005";
        QTest::newRow("second") << "0,005" << "0,0051" << "0,051";
        QTest::newRow("third") << "0,051" << "0,0512" << "0,512";
        QTest::newRow("fourth") << "0,512" << "0,5123" << "5,123";
        // Deleting follows the same rule: "0,05" holds the digits 005, so the value drops from 51
        // to 5 thousandths.
        QTest::newRow("deleted") << "0,051" << "0,05" << "0,005";
        QTest::newRow("all deleted") << "0,005" << "" << "0,000";
        QTest::newRow("pasted") << "" << "12345" << "12,345";
        QTest::newRow("leading zeros") << "" << "000070" << "0,070";
        // The largest signed 64-bit number is still accepted. The next row, with twenty digits, no
        // longer fits, and the old text stays as it was.
        QTest::newRow("largest") << "" << "9223372036854775807" << "9223372036854775,807";
        QTest::newRow("too many digits") << "1,000" << "99999999999999999999" << "1,000";
    }
    void weightRule()
    {
        QFETCH(QString, oldText);
        QFETCH(QString, newText);
        QFETCH(QString, shown);
        // Checks the rule as a plain function, without opening an editor; weightFieldAsTyped()
        // shows it at work in the field.
        QCOMPARE(formatWeightEdit(oldText, newText), shown);
    }

    void weightFieldAsTyped()
    {
        open(pages::changeWeight);
        // Typed without a click, because open() has already waited for the weight field to take
        // the focus.
        f->type("5");
        QCOMPARE(field(), QStringLiteral("0,005"));
        // Two key presses, so the rule runs twice: 5 becomes 51 and then 512 thousandths.
        f->type("12");
        QCOMPARE(field(), QStringLiteral("0,512"));
        f->type("3");
        QCOMPARE(field(), QStringLiteral("5,123"));
        QTest::keyClick(h().window(), Qt::Key_Backspace);
        QCOMPARE(field(), QStringLiteral("0,512"));
    }

    void codeAccepted_data()
    {
        QTest::addColumn<bool>("option");
        QTest::addColumn<QByteArray>("body");
        // The context id goes out when the item has one, otherwise its own id, as the second row
        // shows with "opt-2". Code and price are sent as JSON strings.
        QTest::newRow("item, by its context id")
            << false << QByteArray("[{\"api\":\"ifood\",\"id_produto\":\"ctx-1\",\"descricao\":\"X-Burguer\",\"cod_prod\":\"120\",\"vlr_preco_market\":\"25.9\"}]");
        QTest::newRow("option, by its id")
            << true << QByteArray("[{\"api\":\"ifood\",\"id_produto\":\"opt-2\",\"descricao\":\"Molho da casa\",\"cod_prod\":\"120\",\"vlr_preco_market\":\"2.5\"}]");
    }
    void codeAccepted()
    {
        QFETCH(bool, option);
        QFETCH(QByteArray, body);
        open(pages::changeCodPdv, option);
        typeIntoField("120");
        QVERIFY(h().click("confirmButton"));
        // The pop comes at the end of the exchange with the server, so waiting for it lets the
        // checks below read a finished result.
        QTRY_COMPARE(f->pages.log.size(), 1);
        QCOMPARE(f->pages.popped, QList<QVariant>{QStringLiteral("120")});
        QCOMPARE(writes().size(), 1);
        QCOMPARE(writes().first().body, body);
        QCOMPARE(f->requestsTo("func_GetMarketplaceProdutos").size(), 1);   // the links loaded again
        // The last request being the load shows the order: the write goes first, then the links
        // are fetched.
        QCOMPARE(f->server.requests().last().path, linksPath + "/T/*");
        QCOMPARE((option ? sauce() : burger()).externalCode, QStringLiteral("120"));
        // The entry that was not edited keeps "0", which shows that the positions given to the
        // editor were followed.
        QCOMPARE((option ? burger() : sauce()).externalCode, QStringLiteral("0"));
        QVERIFY(f->dialogs.overlays.isEmpty());
        // One overlay spans both the write and the load that follows it; a second one would raise
        // this count.
        QCOMPARE(f->dialogs.overlaysOpened, 1);
        QVERIFY(f->dialogs.warnings.isEmpty());
    }

    void codeRefused_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<int>("sent");
        QTest::newRow("unknown code") << "55" << 200 << "O código informado não existe no seu cadastro local." << 0;
        QTest::newRow("code 0") << "0" << 200 << "O código informado não existe no seu cadastro local." << 0;
        // 7 is a known local product, so it passes the lookup and reaches the server, where the
        // write fails.
        QTest::newRow("write failed") << "7" << 500 << "Falha ao atualizar o código PDV, tente novamente." << 1;
    }
    void codeRefused()
    {
        QFETCH(QString, code);
        QFETCH(int, status);
        QFETCH(QString, warning);
        QFETCH(int, sent);
        if (status != 200)
            f->server.enqueue(RecordingServer::json("erro", status));   // the write, the only request
        open(pages::changeCodPdv);
        typeIntoField(code);
        QVERIFY(h().click("confirmButton"));
        QTRY_COMPARE(f->dialogs.warnings, QStringList{warning});
        QVERIFY(f->dialogs.overlays.isEmpty());   // closed before the warning
        // Counts requests of all kinds: a failed write must not be followed by loading the links,
        // and a refused code sends nothing.
        QCOMPARE(f->requestCount(), sent);
        QCOMPARE(burger().externalCode, QStringLiteral("0"));
        QVERIFY(f->pages.log.isEmpty());     // the editor stays open
        QVERIFY(confirmEnabled());               // and can try again
    }

    void weightAccepted_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        // Typing 1250 shows 1,250 in the field, while the request and the result carry a decimal
        // point: 1.250.
        QTest::newRow("1,250") << "1250" << "1.250";
        // \b stands for Backspace. The 5 is typed and deleted, the field reads 0,000, and that
        // zero weight is a valid entry.
        QTest::newRow("all deleted") << "5\b" << "0.000";
    }
    void weightAccepted()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        // The weight request also carries the product code, so the item needs a link before the
        // editor opens.
        burger().externalCode = QStringLiteral("120");
        // Another product's row comes first, with 9.000. Taking the first row instead of the one
        // whose id matches would put the wrong weight on the burger.
        f->server.route(linksPath, RecordingServer::json(
            "[{\"id_produto\":\"other\",\"cod_prod\":\"7\",\"peso\":\"9.000\"},{\"id_produto\":\"ctx-1\",\"cod_prod\":\"120\",\"peso\":\"" + sent.toUtf8() + "\"}]"));
        open(pages::changeWeight);
        // Sent key by key so that \b can become a Backspace. For digits the Qt key value equals
        // the character's Unicode value.
        for (const QChar c : typed)
            QTest::keyClick(h().window(), c == '\b' ? Qt::Key_Backspace : Qt::Key(c.unicode()));
        QVERIFY(h().click("confirmButton"));
        QTRY_COMPARE(f->pages.log.size(), 1);
        QCOMPARE(f->pages.popped, QList<QVariant>{sent});
        const QByteArray body = QByteArray("[{\"api\":\"ifood\",\"id_produto\":\"ctx-1\",\"descricao\":\"X-Burguer\",")
                                + "\"cod_prod\":\"120\",\"vlr_preco_market\":\"25.9\",\"peso\":\"" + sent.toUtf8() + "\"}]";
        QCOMPARE(writes().first().body, body);
        QCOMPARE(burger().peso, sent);
        QVERIFY(f->dialogs.overlays.isEmpty());
    }

    void weightWriteFailed()
    {
        f->server.enqueue(RecordingServer::json("erro", 500));   // the write, the only request
        // An earlier weight, so the check after the failure can tell an untouched value from an
        // overwritten one.
        burger().peso = QStringLiteral("0.300");
        open(pages::changeWeight);
        f->type("1");
        QVERIFY(h().click("confirmButton"));
        QTRY_COMPARE(f->dialogs.warnings, QStringList{"Falha ao atualizar o peso, tente novamente."});
        QVERIFY(f->dialogs.overlays.isEmpty());
        QCOMPARE(burger().peso, QStringLiteral("0.300"));
        QVERIFY(f->pages.log.isEmpty());
    }

    // With the field focused the editor closes 200 ms (scaled) later, without a result.
    void wayOutWithoutResult_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("back arrow") << "backButton";
        QTest::newRow("CANCELAR") << "cancelButton";
    }
    void wayOutWithoutResult()
    {
        QFETCH(QString, control);
        open(pages::changeCodPdv);
        // 120 would be accepted if confirmed, so the absence of requests below is due to the way
        // out and not to a bad code.
        typeIntoField("120");
        QVERIFY(h().find("editorField")->hasActiveFocus());
        QVERIFY(h().click(control));
        // The focus goes at once, while the page itself closes later; hence a direct check here
        // and a waiting one on the next line.
        QVERIFY(!h().find("editorField")->hasActiveFocus());
        QTRY_COMPARE(f->pages.log.size(), 1);
        // An invalid QVariant is how the editor reports that there is no result.
        QCOMPARE(f->pages.popped, QList<QVariant>{QVariant()});
        QCOMPARE(f->requestCount(), 0);
        QCOMPARE(burger().externalCode, QStringLiteral("0"));
    }

    void everyControlIsNamed()
    {
        open(pages::changeWeight);
        QQuickItem *root = h().find(pages::changeWeight);
        const ScreenReaderWalk walk = walkScreen(root);
        // Guards the two checks below, which would pass for nothing if the walk found no controls.
        QVERIFY(walk.controls >= 4);
        QCOMPARE(walk.nameless, QStringList());
        QVERIFY2(walk.missingIcons.isEmpty(), qPrintable(walk.missingIcons.join(u'\n')));
    }
};

QTEST_MAIN(TestLinkEditors)
#include "tst_linkeditors.moc"
