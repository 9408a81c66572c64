#pragma once
// What the back-office screen tests share: the app's window offscreen over a client whose
// local server is a recording loopback server, with scripted dialogs (answers given in
// advance, what was shown recorded) and a recording navigator, so that a screen's requests,
// messages and navigation can be checked. Pages are shown through the real page stack.

#include "support/screenreaderwalk.h"
#include "support/clientharness.h"
#include "support/qmlharness.h"

#include <QRegularExpression>
#include <QtTest>
#include <memory>

namespace zelmo::test {

// A recording navigator that also keeps what each pop() handed back.
struct ResultNavigator : FakeNavigator {
    QList<QVariant> popped;
    void pop(QVariant result) override
    {
        popped << result;
        FakeNavigator::pop(result);
    }
};

struct BackOfficeHarness : ClientHarness {
    ResultNavigator pages;
    std::unique_ptr<QmlHarness> qml;

    BackOfficeHarness() : ClientHarness(RecordingServer::Scheme::Http, 2000)
    {
        state.serverAddress = QStringLiteral("127.0.0.1");
        state.port = QString::number(server.port());
        state.userNameAuth = QStringLiteral("kx-operador");
        state.passwordAuth = QStringLiteral("senha");
        qml = std::make_unique<QmlHarness>(ctx);
        ctx.dialogs = &dialogs;
        ctx.navigator = &pages;
    }
    ~BackOfficeHarness() { qml.reset(); }

    // Loads the window and shows the page alone; false when something failed.
    bool show(const QString &page, const QVariantMap &properties = {})
    {
        return qml->loadMain() && qml->showPage(page, properties) && qml->waitForPages();
    }
    // The requests the server saw whose path ends with this function name.
    QList<ServerRequest> requestsTo(const QByteArray &function) const
    {
        QList<ServerRequest> out;
        for (const ServerRequest &request : server.requests())
            if (request.path.contains("/" + function))
                out << request;
        return out;
    }
    // The texts a person reads under the item: its texts without the icons' glyph names.
    QStringList words(const QString &objectName) const
    {
        static const QRegularExpression glyph(QStringLiteral("^[a-z0-9_]+$"));
        QStringList out = qml->texts(objectName);
        out.removeIf([](const QString &text) { return glyph.match(text).hasMatch(); });
        return out;
    }
    // Types into the focused item.
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(qml->window(), c.toLatin1());
    }
};

} // namespace zelmo::test
