// The iFood and maker clients against the sandbox's simulated services, end to end: the
// start-up chain, a new order from the event to dispatch, an expired token, the
// registration of a new workstation, the menu, and faults injected through the control
// interface.

#include "ifood/catalogitems.h"
#include "ifood/catalogrequests.h"
#include "ifood/externalcode.h"
#include "ifood/marketplaceauth.h"
#include "ifood/marketplaceevents.h"
#include "ifood/merchant.h"
#include "ifood/orderactions.h"
#include "ifood/orderdetails.h"
#include "maker/appversion.h"
#include "maker/devicelookup.h"
#include "maker/ifoodconfig.h"
#include "maker/kxapitoken.h"
#include "maker/kxserverconfig.h"
#include "maker/registerdevice.h"
#include "sandbox/sandbox.h"
#include "sandbox/sandboxclient.h"
#include "support/machineidfile.h"
#include "support/sandboxrun.h"
#include "support/fakeports.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zelmo;
using namespace zelmo::sandbox;
using zelmo::test::RunningSandbox;
using zelmo::test::startSandbox;

namespace {

// waitFor runs a nested event loop until the coroutine ends, so the tests can be written as plain
// sequential code. The task is moved in because a QCoro task cannot be copied.
template <class T>
T run(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

// Handles tasks that give no result. Overload resolution prefers this plain function to the
// template for a Task<void>, so both kinds are called the same way.
void run(QCoro::Task<void> task)
{
    QCoro::waitFor(std::move(task));
}

} // namespace

// One sandbox serves the whole class, while the client side (state, Http, context) is rebuilt by
// init() before every test function and every data row. Helpers that use QVERIFY or QCOMPARE
// return void, because those macros leave the function with a bare return when they fail.
class TestIfoodSandbox : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    RunningSandbox m_sandbox;
    // The context is built from this object and from m_http. Both are declared before m_ctx, so
    // they are destroyed after it.
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<Http> m_http;
    test::MemoryRemoteLog m_log;
    test::FakeDialogs m_dialogs;
    test::FakeNavigator m_navigator;
    std::unique_ptr<Context> m_ctx;

    Context &ctx() { return *m_ctx; }
    AppState &state() { return *m_state; }

    // The settings the sandbox writes for the app, and this workstation's id.
    void freshState()
    {
        m_state = std::make_unique<AppState>();
        // Copies only the keys named here. A setting the sandbox adds under another key is skipped
        // silently and needs its own branch.
        for (const auto &[key, value] : m_sandbox->configValues()) {
            if (key == QLatin1String("ifoodApiHost")) state().ifoodApiHost = value;
            else if (key == QLatin1String("ifoodClientId")) state().ifoodClientId = value;
            else if (key == QLatin1String("ifoodClientSecret")) state().ifoodClientSecret = value;
            else if (key == QLatin1String("ifoodGrantType")) state().ifoodGrantType = value;
            else if (key == QLatin1String("registryServerUrl")) state().registryServerUrl = value;
            else if (key == QLatin1String("cloudApiUrl")) state().cloudApiUrl = value;
            else if (key == QLatin1String("cloudLoginEmail")) state().cloudLoginEmail = value;
            else if (key == QLatin1String("cloudLoginPassword")) state().cloudLoginPassword = value;
        }
        // This is the workstation the sandbox knows, so startUp() can expect Registered. A test
        // that needs an unknown workstation overwrites the id after init().
        state().deviceId = m_sandbox->machineId();
        state().appVersion = QStringLiteral("1.0.0.1");
        m_http = std::make_unique<Http>();
        // Each Http is new and starts without the sandbox's CA, so the file has to be added again
        // before the first request.
        QVERIFY(m_http->addTrustedCaFile(m_sandbox->caFile()));
        // The log and the navigator are members that outlive a single test. They are emptied here
        // because the tests count their entries.
        m_log.lines.clear();
        m_navigator.stack.clear();
        m_navigator.log.clear();
        // Built last, since it is made from the AppState and Http created just above.
        m_ctx = std::make_unique<Context>(Context{state(), *m_http, &m_log, &m_dialogs, &m_navigator});
    }

    // The online start-up chain up to the catalog, as the app runs it.
    void startUp()
    {
        // Has no result of its own; what it found out shows in cloudOnline, which is checked next.
        run(reqServerAppVersion(ctx()));
        QVERIFY(state().cloudOnline);
        // False is the right answer here: this lookup finds a registration that is still pending,
        // as newWorkstationRegisters() shows, and this workstation is already past that stage.
        QVERIFY(!run(checkDevicePreRegistered(ctx())));
        QCOMPARE(run(checkDeviceRegistered(ctx())), DeviceRegistration::Registered);
        QVERIFY(run(getKXServerAuth(ctx())));
        run(KxApiToken::getToken(ctx()));
        QVERIFY(run(getKXServerConfig(ctx())));
        QVERIFY(run(getIfoodConfig(ctx())));
        // Sign-in returns nothing either, so the token left in the state is the evidence that it
        // worked.
        run(getMarkeplaceAuth(ctx()));
        QVERIFY(!state().ifoodAccessToken.isEmpty());
    }

    void acknowledgeEverything()
    {
        // Both answers count as a good poll: 200 comes with a list of events, 204 means there are
        // none. Acknowledging each one empties the feed, so later polls show only what the test
        // itself causes.
        QVERIFY(QList<int>({200, 204}).contains(run(getMarketplaceEvents(ctx()))));
        for (const auto &event : state().marketPlaceData.marketPlaceEvents)
            QCOMPARE(run(setAcknowledgment(ctx(), event.id.value_or(""))).status, 202);
    }

    QStringList pollCodes(const QString &orderId)
    {
        // Polls once and does not acknowledge, so the codes it returns can come back in the next
        // poll. A failed poll also gives an empty list, which makes a "does not contain" check
        // weaker than a "contains" check. This helper returns a value and therefore cannot use
        // QVERIFY itself.
        QStringList codes;
        run(getMarketplaceEvents(ctx()));
        for (const auto &event : state().marketPlaceData.marketPlaceEvents) {
            if (event.orderId == orderId)
                codes << event.code.value_or("?");
        }
        return codes;
    }

private slots:
    void initTestCase()
    {
        SandboxOptions options;
        // The id file has to exist before startSandbox() reads the options, and m_dir keeps it on
        // disk until the class is destroyed.
        options.machineIdFile = test::writeMachineIdFile(m_dir.path(), "{5E1A2B3C-0000-4D5E-8F90-ABCDEF012345}");
        QVERIFY(!options.machineIdFile.isEmpty());
        m_sandbox = startSandbox(options);
        // If this fails, QtTest runs none of the test functions, so they can use m_sandbox without
        // checking it.
        QVERIFY(m_sandbox);
    }

    void init()
    {
        // Data and injected faults are cleared by separate control calls. Together they make the
        // tests independent of their order: a fault left by one faults() row would otherwise break
        // the start-up of the next.
        QCOMPARE(m_sandbox.client().control("POST", QStringLiteral("/reset")).status, 200);
        QCOMPARE(m_sandbox.client().control("DELETE", QStringLiteral("/faults")).status, 200);
        freshState();
    }

    void startUpChain()
    {
        startUp();
        // Expected values are read from the sandbox's own data instead of being repeated as
        // literals, so the test follows a change in that data.
        QCOMPARE(state().clienteCNPJ, m_sandbox->maker.shopCnpj);
        QVERIFY(state().userNameAuth && state().passwordAuth && state().hostName && state().port);
        QVERIFY(!state().cloudToken.isEmpty());
        QVERIFY(state().merchantId && !state().merchantId->isEmpty());
        // Failures can put a page on the navigator, as the cloud row of faults() shows. An empty
        // log means that the chain got through without one.
        QVERIFY(m_navigator.log.isEmpty());

        // The result only says whether it worked; the name itself is written to the state.
        const MerchantNameResult name = run(getMerchantName(ctx()));
        QVERIFY(name);
        QCOMPARE(state().merchantName, m_sandbox->ifood.merchantName);
        QCOMPARE(state().merchantId, m_sandbox->ifood.merchantId);
        run(getMerchantState(ctx()));
        // Comparing with an optional that holds true rules out both "closed" and "no status yet".
        QCOMPARE(state().merchantOpen, std::optional<bool>(true));

        run(getCatalogs(ctx()));
        QVERIFY(!state().marketPlaceData.marketPlaceCatalogs.isEmpty());
        // first() needs a non-empty list, which is why the check comes before this call. The same
        // holds for the categories below.
        run(getCategories(ctx(), state().marketPlaceData.marketPlaceCatalogs.first()));
        QVERIFY(!state().marketPlaceData.marketPlaceCategories.isEmpty());
        QVERIFY(!state().marketPlaceData.marketPlaceCategories.first().itemsList.isEmpty());

        run(postVersaoServerAppClient(ctx()));
        // The client call reports nothing, so the proof is taken from the server side: the sandbox
        // has recorded at least one report.
        QVERIFY(m_sandbox->maker.versionReports.size() >= 1);
    }

    void orderFromEventToDispatch_data()
    {
        // The type goes into the order that is placed, is expected back in its details, and
        // selects the last action: pickup for TAKEOUT, dispatch for DELIVERY.
        QTest::addColumn<QString>("type");
        QTest::newRow("delivery") << "DELIVERY";
        QTest::newRow("takeout") << "TAKEOUT";
    }
    void orderFromEventToDispatch()
    {
        QFETCH(QString, type);
        startUp();
        // Empties the feed first, so that events already waiting are out of the way when the new
        // order arrives.
        acknowledgeEverything();
        const Json placed = m_sandbox.client().placeOrder(Json{{"type", type.toStdString()}, {"items", 2}});
        const QString orderId = textAt(placed, "orderId");
        QVERIFY(!orderId.isEmpty());

        QCOMPARE(run(getMarketplaceEvents(ctx())), 200);
        // A const copy: begin() and end() then refer to the same buffer without detaching, and the
        // iterator found below stays valid when a later poll replaces the list in the state.
        const auto events = state().marketPlaceData.marketPlaceEvents;
        const auto it = std::find_if(events.begin(), events.end(), [&](const MarketPlaceEvents &e) {
            return e.orderId == orderId && e.code == QLatin1String("PLC");
        });
        QVERIFY(it != events.end());

        const OrderDetails details = run(getOrderDetails(ctx(), *it));
        QVERIFY2(!details.failed(), qPrintable(details.error));
        QCOMPARE(details.order.id, orderId);
        QCOMPARE(details.order.orderType, type);
        // The optional is tested before it is dereferenced. Two is the number of items asked for
        // when the order was placed.
        QVERIFY(details.order.items && details.order.items->size() == 2);
        for (const auto &raw : *details.order.items) {
            const auto item = MarketPlaceOrderItens::fromJson(raw);
            QVERIFY(item.quantity > 0 && !item.uniqueId.isEmpty());
            // Items and options arrive as raw JSON and are parsed one at a time. An item without
            // options is read as an empty list, so it passes.
            for (const auto &option : item.options.value_or(QList<nlohmann::ordered_json>{}))
                QVERIFY(MarketPlaceItemOptions::fromJson(option).id);
        }
        if (type == QLatin1String("TAKEOUT"))
            QCOMPARE(details.order.streetName, QString(""));

        QCOMPARE(run(setAcknowledgment(ctx(), it->id.value_or(""))).status, 202);
        // Once acknowledged, the event must not be delivered again.
        QVERIFY(!pollCodes(orderId).contains("PLC"));

        // The actions follow the order's life: confirm, start preparation, then pickup or
        // dispatch. The CFM event seen in between shows that the confirmation took effect in the
        // service and not just in the client.
        QVERIFY(run(confirmOrderAction(ctx(), orderId)));
        QVERIFY(pollCodes(orderId).contains("CFM"));
        QVERIFY(run(startPreparationAction(ctx(), orderId)));
        if (type == QLatin1String("TAKEOUT"))
            QVERIFY(run(readyToPickupAction(ctx(), orderId)));
        else
            QVERIFY(run(dispatchedAction(ctx(), orderId)));
        // Checked before the refused call below, so that it covers only the actions that should
        // succeed.
        QVERIFY(m_log.lines.filter("Erro ao").isEmpty());

        // An order id that is not one reaches iFood as one segment and is refused.
        QVERIFY(!run(confirmOrderAction(ctx(), orderId + "/../x")));
    }

    void expiredTokenSignsInAgain()
    {
        startUp();
        acknowledgeEverything();
        // Only the sandbox's side changes; the state still holds the old token. The poll reports
        // 401 and does not sign in by itself, so the caller has to do that.
        QCOMPARE(m_sandbox.client().control("POST", QStringLiteral("/ifood/expire-token")).status, 200);
        QCOMPARE(run(getMarketplaceEvents(ctx())), 401);
        QVERIFY(!run(confirmOrderAction(ctx(), QStringLiteral("any"))));
        run(getMarkeplaceAuth(ctx()));
        // 204 shows two things at once: the new token is accepted, and the feed emptied at the
        // start is still empty.
        QCOMPARE(run(getMarketplaceEvents(ctx())), 204);
    }

    void newWorkstationRegisters()
    {
        // Replaces the id set by freshState(), so both lookups below miss. The full startUp()
        // cannot be used here because it expects a registered workstation.
        state().deviceId = QStringLiteral("NOVA-ESTACAO-01");
        run(reqServerAppVersion(ctx()));
        QVERIFY(!run(checkDevicePreRegistered(ctx())));
        QCOMPARE(run(checkDeviceRegistered(ctx())), DeviceRegistration::NotRegistered);

        run(KxApiToken::getToken(ctx()));
        QVERIFY(!state().cloudToken.isEmpty());
        state().regDescription = QStringLiteral("Caixa 9");
        state().regCNPJ = m_sandbox->maker.shopCnpj;
        state().regClientCode = m_sandbox->maker.shopCode;
        state().regToken = state().deviceId;
        QVERIFY(run(registerDevice(ctx())));

        // Pending now: the pre-registration lookup finds it.
        QVERIFY(run(checkDevicePreRegistered(ctx())));
        // The description now carries a prefix: "Caixa 9" was sent and "QRB - Caixa 9" is held
        // after the lookup.
        QCOMPARE(state().regDescription, QStringLiteral("QRB - Caixa 9"));
        // Pending is not registered: the two lookups must keep giving different answers until the
        // registration is completed.
        QCOMPARE(run(checkDeviceRegistered(ctx())), DeviceRegistration::NotRegistered);
        QVERIFY(m_navigator.log.isEmpty());
    }

    void menuItemsAndExternalCodes()
    {
        startUp();
        run(getCatalogs(ctx()));
        run(getCategories(ctx(), state().marketPlaceData.marketPlaceCatalogs.first()));
        // Taken as a copy, because reading the categories again further down refills the list it
        // comes from.
        MarketPlaceItem item = state().marketPlaceData.marketPlaceCategories.first().itemsList.first();
        const ItemData data = run(getItemDataFromIfood(ctx(), item.id.value_or("")));
        QVERIFY(!data.value("productId").isEmpty());
        const MarketPlaceProducts product = run(getMarketplaceProductInfoById(ctx(), data.value("productId")));
        Q_UNUSED(product);
        // Failure lines of these functions carry "(func" and the function's name, as the last
        // check of this test shows. None may be present after the good calls.
        QVERIFY(m_log.lines.filter("(func").isEmpty());

        run(updateItemExternalCode(ctx(), item.id.value_or(""), QStringLiteral("98765")));
        // Reads the menu again from the service, so the new code is found only if the update was
        // stored there.
        run(getCategories(ctx(), state().marketPlaceData.marketPlaceCatalogs.first()));
        bool found = false;
        for (const auto &category : state().marketPlaceData.marketPlaceCategories)
            for (const auto &read : category.itemsList)
                found = found || (read.id == item.id && read.externalCode == QLatin1String("98765"));
        QVERIFY(found);

        // An item that does not exist gives an empty map and one log line.
        QVERIFY(run(getItemDataFromIfood(ctx(), QStringLiteral("nao-existe"))).isEmpty());
        QCOMPARE(m_log.lines.filter("(func getItemDataFromIfood) STATUSCODE: ").size(), 1);
    }

    void faults_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("pathPrefix");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("drop");
        // Columns are service, path prefix, status and drop. In the drop row the status 0 is a
        // filler that is never sent.
        QTest::newRow("registry answers 500") << "registry" << "" << 500 << false;
        QTest::newRow("registry drops") << "registry" << "" << 0 << true;
        QTest::newRow("cloud answers 503") << "cloud" << "" << 503 << false;
        // Limited to paths under /order, so the test can also show that the merchant requests go
        // on working.
        QTest::newRow("iFood answers 500") << "ifood" << "/order" << 500 << false;
    }
    void faults()
    {
        QFETCH(QString, service);
        QFETCH(QString, pathPrefix);
        QFETCH(int, status);
        QFETCH(bool, drop);
        // Start-up comes before the fault, so the failure meets an app that already holds a token
        // and a configuration that must survive.
        startUp();
        Json fault{{"service", service.toStdString()}, {"pathPrefix", pathPrefix.toStdString()}, {"count", 0}};
        if (drop)
            fault["drop"] = true;
        else
            fault["status"] = status;
        QCOMPARE(m_sandbox.client().control("POST", QStringLiteral("/faults"), fault).status, 200);

        if (service == QLatin1String("registry")) {
            AppState before = state();
            // A lookup that failed must stay distinct from NotRegistered, or an outage would look
            // like an unknown workstation.
            QCOMPARE(run(checkDeviceRegistered(ctx())), DeviceRegistration::LookupFailed);
            QVERIFY(!run(getKXServerAuth(ctx())));
            // Set to false first, so the check after the request shows that a failed answer does
            // not turn it on.
            state().cloudOnline = false;
            run(reqServerAppVersion(ctx()));
            QVERIFY(!state().cloudOnline);
            QCOMPARE(state().clienteCNPJ, before.clienteCNPJ);
        } else if (service == QLatin1String("cloud")) {
            const QString token = state().cloudToken;
            run(KxApiToken::getToken(ctx()));
            // A failed refresh keeps the earlier token and shows exactly one error page.
            QCOMPARE(state().cloudToken, token);
            QCOMPARE(m_navigator.log.size(), 1);
            QCOMPARE(m_navigator.log[0].second.properties["title"].toString(), "Falha ao buscar autenticação KXAPI");
            QVERIFY(!run(getIfoodConfig(ctx())));
        } else {
            QCOMPARE(run(getMarketplaceEvents(ctx())), 500);
            QVERIFY(!run(confirmOrderAction(ctx(), QStringLiteral("o-1"))));
            QVERIFY(run(getMerchantName(ctx())));   // other paths still answer
        }
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc file has to be included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestIfoodSandbox)
#include "tst_ifoodsandbox.moc"
