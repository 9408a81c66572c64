// The app as staff use it, against the zelmo-sandbox program: the app's own window opened
// the way zelmo-ifood opens it, the start-up sequence run against the sandbox, the operator
// the sandbox announces logged in, and every step pressed on screen. Orders come in through
// the sandbox's control interface and what the app wrote is read back from its GET /state.
//  - An order shows on "ACEITO" with the badge after the next poll; "Aceitar Pedido" and
//    "Despachar Pedido" take it to "ENVIO"; the shop and iFood saw every write once.
//  - A line without a product code stops "Aceitar Pedido" with the product's message; its
//    code set in the catalog's editor lets the same order through, and the link and the
//    kitchen ticket carry the new code.

#include "core/pagenames.h"
#include "localserver/marketplaceprodutolocal.h"
#include "support/inprocessapp.h"
#include "support/qmlharness.h"
#include "support/sandboxprocess.h"
#include "ui/mainhomecontroller.h"

#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QLocale>
#include <QSet>
#include <QtTest>
#include <functional>

using namespace zelmo;
using namespace zelmo::test;
using sandbox::Json;
using sandbox::textAt;

namespace {

// One second of the app's becomes 250 ms: a poll about every 7.5 s, and deadlines long
// enough for a busy machine.
constexpr double timeScale = 0.25;
constexpr int stepMs = 60000;

enum Tab { acceptTab = 0, preparingTab = 1, deliveredTab = 2 };

// The local server's row of the order, with its items and their options (GET /state).
Json orderRow(const Json &state, const QString &orderId)
{
    for (const Json &order : state["local"]["orders"])
        if (textAt(order, "order_id") == orderId)
            return order;
    return Json();
}

// Every line of the order row: its items, each followed by its options.
QList<Json> linesOf(const Json &order)
{
    QList<Json> lines;
    for (const Json &item : order["items"]) {
        lines << item;
        for (const Json &option : item["options"])
            lines << option;
    }
    return lines;
}

const Json *linkOf(const Json &state, const QString &ifoodId)
{
    for (const Json &link : state["local"]["productLinks"])
        if (textAt(link, "id_produto") == ifoodId)
            return &link;
    return nullptr;
}

bool isZero(const QString &text)
{
    return text.isEmpty() || text.toDouble() == 0.0;
}

} // namespace

class CounterEndToEndTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SandboxProcess> m_sandbox;
    std::unique_ptr<InProcessApp> m_app;
    QString m_warning;   // a warning that ended a wait
    QByteArray m_why;

    SandboxProcess &sandbox() { return *m_sandbox; }
    QmlHarness &h() { return m_app->qml(); }
    MainHomeController *home()
    {
        return qobject_cast<MainHomeController *>(h().findObject(QStringLiteral("mainHomeController")));
    }

    // Waits for the condition; a warning on screen ends the wait (kept in m_warning).
    bool until(const std::function<bool()> &condition, int timeoutMs = stepMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        m_warning.clear();
        while (!deadline.hasExpired()) {
            if (condition())
                return true;
            if (h().findPopup(QStringLiteral("warningDialog"))) {
                m_warning = h().text(QStringLiteral("warningMessage"));
                return false;
            }
            QTest::qWait(20);
        }
        return false;
    }
    // Why the last wait failed, for the test's message.
    const char *why()
    {
        m_why = m_warning.isEmpty() ? QByteArray("timed out") : m_warning.toUtf8();
        return m_why.constData();
    }

    // No action runs: the loading overlay has gone.
    bool idle() { return !h().findPopup(QStringLiteral("loadingDialog")) && home() && !home()->actionRunning(); }
    bool onTab(int tab, const QString &orderId)
    {
        return home() && home()->currentTab() == tab && h().isShown(QStringLiteral("orderTile_") + orderId) && idle();
    }
    QStringList actionTexts(const QString &orderId) { return h().texts(QStringLiteral("actionButton_") + orderId); }
    bool pageOnTop(const QString &page) { return h().isShown(page) && h().waitForPages(); }

    void typeInto(const QString &field, const QString &text)
    {
        QVERIFY2(h().click(field), qPrintable(field));
        QTRY_VERIFY(h().find(field)->hasActiveFocus());
        h().typeText(text);
        QCOMPARE(h().text(field), text);
    }

    // A local product sold by the unit whose code is not `other`.
    QString unitProductOtherThan(const Json &state, const QString &other)
    {
        for (const Json &product : state["local"]["products"])
            if (textAt(product, "flg_unidade_venda") == QLatin1String("UN") && textAt(product, "cod_prod") != other)
                return textAt(product, "cod_prod");
        return QString();
    }

    // The lines that the shop has not given a product code (the demo menu has a few)
    // are given one, as the shop would have done beforehand.
    void linkUnlinkedLines(const QString &orderId)
    {
        const Json state = sandbox().state();
        for (const Json &line : linesOf(orderRow(state, orderId))) {
            const Json *link = linkOf(state, textAt(line, "item_code"));
            if (!link || !isZero(textAt(*link, "cod_prod")) || isZero(textAt(*link, "vlr_preco_market")))
                continue;
            const bool saved = QCoro::waitFor(postMarketplaceProdutoLocal(
                m_app->ctx, textAt(line, "item_code"), textAt(line, "descricao"), unitProductOtherThan(state, {}),
                textAt(*link, "vlr_preco_market").toDouble()));
            QVERIFY(saved);
        }
    }

    // A line of the app's remote log has reached the local server.
    bool logged(const QString &text)
    {
        const Json state = sandbox().state();
        for (const Json &line : state["local"]["logLines"])
            if (textAt(line, "msg").contains(text))
                return true;
        return false;
    }

    // The side menu open, then one of its entries pressed.
    void openFromMenu(const QString &entry)
    {
        QVERIFY(h().click(QStringLiteral("menuButton")));
        QTRY_COMPARE(h().findObject(QStringLiteral("sideMenu"))->property("position").toDouble(), 1.0);
        QVERIFY(h().click(entry));
    }

    // The counter's printer, chosen on the printers screen: the flows print on it.
    void choosePrinter()
    {
        openFromMenu(QStringLiteral("printerEntry"));
        QVERIFY2(until([&] { return pageOnTop(pages::printers) && h().isShown(QStringLiteral("printerCard0")); }), why());
        QVERIFY(h().click(QStringLiteral("printerCard0")));
        QVERIFY2(until([&] { return pageOnTop(pages::mainHome) && !h().isShown(pages::printers); }), why());
        QVERIFY(!m_app->state.selectedPrinterPort.value_or(QString()).isEmpty());
    }

    // The order reaches the local server and the accept tab, with the new-order badge.
    void waitForNewOrder(const QString &orderId)
    {
        QVERIFY2(!orderId.isEmpty(), "the sandbox took no order");
        QVERIFY2(until([&] { return onTab(acceptTab, orderId); }), why());
        QTRY_COMPARE(h().text(QStringLiteral("newOrdersBadgeText")), QStringLiteral("1"));
        QVERIFY(actionTexts(orderId).contains(QStringLiteral("Aceitar Pedido")));
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    // A sandbox of its own, the app started on it and the announced operator logged in.
    void init()
    {
        m_sandbox = std::make_unique<SandboxProcess>(QStringLiteral(ZELMO_SANDBOX_EXE));
        QVERIFY2(sandbox().start(), sandbox().output().constData());
        const std::optional<SandboxProcess::Login> login = sandbox().firstOperator();
        QVERIFY2(login, sandbox().output().constData());

        m_app = std::make_unique<InProcessApp>(sandbox().configFile(), timeScale);
        QVERIFY2(m_app->settingsError().isEmpty(), qPrintable(m_app->settingsError()));
        QVERIFY(m_app->open());
        QVERIFY2(until([&] { return pageOnTop(pages::login); }), why());
        QVERIFY(!h().isShown(QStringLiteral("offlineNotice")));

        typeInto(QStringLiteral("codeInputField"), login->code);
        typeInto(QStringLiteral("passwordInputField"), login->password);
        QVERIFY(h().click(QStringLiteral("loginButton")));
        QVERIFY2(until([&] { return pageOnTop(pages::mainHome) && home(); }), why());
        QCOMPARE(m_app->state.operatorName, login->name);
        // The first poll has run: the accept tab is no longer loading.
        QVERIFY2(until([&] { return h().isShown(QStringLiteral("acceptPage")) && !m_app->state.loadingAcceptTab; }), why());
        choosePrinter();
    }
    void cleanup()
    {
        const QStringList warnings = m_app ? h().qmlWarnings() : QStringList();
        m_app.reset();
        m_sandbox.reset();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    void orderFromAcceptToDispatch()
    {
        const QString id = sandbox().placeOrder(Json{{"type", "DELIVERY"}, {"items", 2}, {"payment", "CREDIT"}});
        waitForNewOrder(id);
        linkUnlinkedLines(id);

        QVERIFY(h().click(QStringLiteral("actionButton_") + id));
        QVERIFY2(until([&] { return onTab(preparingTab, id); }), why());
        QVERIFY(!h().isShown(QStringLiteral("newOrdersBadge")));
        QVERIFY(actionTexts(id).contains(QStringLiteral("Despachar Pedido")));

        QVERIFY(h().click(QStringLiteral("actionButton_") + id));
        QVERIFY2(until([&] { return onTab(deliveredTab, id); }), why());
        QVERIFY(h().texts(QStringLiteral("tab2")).contains(QStringLiteral("ENVIO")));

        // The next polls bring iFood's dispatch event to the local server.
        QTRY_COMPARE_WITH_TIMEOUT(textAt(orderRow(sandbox().state(), id), "order_status"), QStringLiteral("DSP"), stepMs);
        const Json state = sandbox().state();

        // The local server: one order row, one row per line of the iFood order, one
        // payment, one kitchen ticket; no sale.
        Json ifoodOrder;
        for (const Json &order : state["ifood"]["orders"])
            if (textAt(order, "id") == id)
                ifoodOrder = order["details"];
        int items = 0, options = 0;
        for (const Json &item : ifoodOrder["items"]) {
            ++items;
            options += int(item.value("options", Json::array()).size());
        }
        const Json &counts = state["local"]["counts"];
        QCOMPARE(counts["orders"].get<int>(), 1);
        QCOMPARE(counts["itemRows"].get<int>(), items);
        QCOMPARE(counts["optionRows"].get<int>(), options);
        QCOMPARE(counts["paymentRows"].get<int>(), 1);
        QCOMPARE(counts["tickets"].get<int>(), 1);
        QCOMPARE(counts["carts"].get<int>(), 0);
        QCOMPARE(textAt(state["local"]["tickets"][0], "ORDER_ID"), id);
        QVERIFY(!textAt(orderRow(state, id), "doc_vinc").isEmpty());
        QStringList prints;
        for (const Json &print : state["local"]["prints"])
            prints << textAt(print, "kind") + QLatin1Char(' ') + textAt(print, "key");
        QCOMPARE(QSet<QString>(prints.begin(), prints.end()).size(), prints.size());

        // iFood: each of the order's events taken once and acknowledged, nothing left.
        QStringList codes;
        for (const Json &event : state["ifood"]["events"]["acknowledged"])
            if (textAt(event, "orderId") == id)
                codes << textAt(event, "code");
        codes.sort();
        QCOMPARE(codes, (QStringList{"CFM", "DSP", "PLC", "PRS"}));
        for (const Json &event : state["ifood"]["events"]["pending"])
            QVERIFY2(textAt(event, "orderId") != id, qPrintable(textAt(event, "code")));
    }

    void unlinkedLineLinkedInTheCatalog()
    {
        const QString id = sandbox().placeOrder(Json{{"type", "DELIVERY"}, {"items", 1}, {"options", 0}, {"payment", "CASH"}});
        waitForNewOrder(id);

        // The order's one line loses its product code in the shop's links.
        Json state = sandbox().state();
        const Json line = linesOf(orderRow(state, id)).value(0);
        const QString itemCode = textAt(line, "item_code");
        const QString name = textAt(line, "descricao");
        const Json *link = linkOf(state, itemCode);
        QVERIFY2(link, qPrintable(itemCode));
        const QString oldCode = textAt(*link, "cod_prod");
        const double price = textAt(*link, "vlr_preco_market").toDouble();
        QVERIFY(price > 0);
        QVERIFY(QCoro::waitFor(postMarketplaceProdutoLocal(m_app->ctx, itemCode, name, QStringLiteral("0"), price)));

        QVERIFY(h().click(QStringLiteral("actionButton_") + id));
        QVERIFY(!until([&] { return onTab(preparingTab, id); }));
        QCOMPARE(m_warning, QStringLiteral("O produto ") + name
                                + QStringLiteral(" possui preço, mas não está vinculado a um código PDV. Verifique o cadastro do produto."));
        QVERIFY(h().click(QStringLiteral("warningOk")));
        QTRY_VERIFY(!h().findPopup(QStringLiteral("warningDialog")));
        QVERIFY2(until([&] { return onTab(acceptTab, id); }), why());
        QVERIFY(actionTexts(id).contains(QStringLiteral("Aceitar Pedido")));
        QTRY_VERIFY(logged(QStringLiteral("O PRODUTO PRINCIPAL ") + name + QStringLiteral(" - ") + itemCode
                           + QStringLiteral(" POSSUI PREÇO MAS NÃO ESTÁ VINCULADO A UM CÓDIGO PDV.")));
        state = sandbox().state();
        QCOMPARE(state["local"]["counts"]["tickets"].get<int>(), 0);
        for (const Json &order : state["ifood"]["orders"])
            if (textAt(order, "id") == id)
                QCOMPARE(textAt(order, "status"), QStringLiteral("PLC"));

        // The catalog: the item's category, its tile, its details, the code editor.
        const QString newCode = unitProductOtherThan(state, oldCode);
        int category = -1;
        openFromMenu(QStringLiteral("catalogEntry"));
        QVERIFY2(until([&] { return pageOnTop(pages::products) && !h().isShown(QStringLiteral("loadingText")); }), why());
        const QList<MarketPlaceCatagory> &menu = m_app->state.marketPlaceData.marketPlaceCategories;
        for (qsizetype c = 0; c < menu.size() && category < 0; ++c)
            for (const MarketPlaceItem &item : menu[c].itemsList)
                if (item.id == itemCode)
                    category = int(c);
        QVERIFY2(category >= 0, qPrintable(itemCode));
        QVERIFY(h().click(QStringLiteral("categoryTab") + QString::number(category)));
        QString tile;
        QVERIFY(until([&] {
            for (int i = 0; i < 20 && tile.isEmpty(); ++i)
                if (h().texts(QStringLiteral("itemTile") + QString::number(i)).contains(name))
                    tile = QStringLiteral("itemTile") + QString::number(i);
            return !tile.isEmpty();
        }));
        QVERIFY(h().texts(tile).contains(QStringLiteral("Cód. PDV: 0")));
        QVERIFY(h().texts(tile).contains(QStringLiteral("Não vinculado")));
        QVERIFY(h().click(tile));
        QVERIFY2(until([&] { return pageOnTop(pages::productDetails); }), why());
        QCOMPARE(h().text(QStringLiteral("codPdvValue")), QStringLiteral("0"));
        QVERIFY(h().click(QStringLiteral("codPdvSection")));
        QVERIFY2(until([&] { return pageOnTop(pages::changeCodPdv); }), why());
        typeInto(QStringLiteral("editorField"), newCode);
        QVERIFY(h().click(QStringLiteral("confirmButton")));
        QVERIFY2(until([&] { return pageOnTop(pages::productDetails) && !h().isShown(pages::changeCodPdv); }), why());
        QCOMPARE(h().text(QStringLiteral("codPdvValue")), newCode);
        QVERIFY(h().click(QStringLiteral("backButton")));
        QVERIFY2(until([&] { return pageOnTop(pages::products) && !h().isShown(pages::productDetails); }), why());
        QVERIFY(until([&] { return h().texts(tile).contains(QStringLiteral("Cód. PDV: ") + newCode); }));
        QVERIFY(h().texts(tile).contains(QStringLiteral("Vinculado")));
        QVERIFY(h().click(QStringLiteral("backButton")));
        QVERIFY2(until([&] { return pageOnTop(pages::mainHome) && !h().isShown(pages::products); }), why());

        // The same order goes through now.
        QVERIFY2(until([&] { return onTab(acceptTab, id); }), why());
        QVERIFY(h().click(QStringLiteral("actionButton_") + id));
        QVERIFY2(until([&] { return onTab(preparingTab, id); }), why());

        state = sandbox().state();
        const Json *newLink = linkOf(state, itemCode);
        QVERIFY(newLink);
        QCOMPARE(textAt(*newLink, "cod_prod"), newCode);
        QCOMPARE(state["local"]["counts"]["tickets"].get<int>(), 1);
        const Json &ticket = state["local"]["tickets"][0];
        QCOMPARE(textAt(ticket, "ORDER_ID"), id);
        QCOMPARE(ticket["lines"].size(), size_t(1));
        QCOMPARE(textAt(ticket["lines"][0], "COD_PROD"), newCode);
    }
};

QTEST_MAIN(CounterEndToEndTest)
#include "tst_counter_e2e.moc"
