// The installation settings file and the redaction rule of everything logged.

#include "core/appstate.h"
#include "core/http.h"
#include "core/installsettings.h"
#include "core/log.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace zelmo;

class InstallSettingsTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString write(const QString &name, const QByteArray &text)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return path;
    }
    static QByteArray complete()
    {
        return "[settings]\n"
               "ifoodApiHost=127.0.0.1:18502\nifoodClientId=cid\nifoodClientSecret=sec\n"
               "ifoodGrantType=client_credentials\nregistryServerUrl=http://127.0.0.1:18501\n"
               "cloudApiUrl=https://127.0.0.1:18503\ncloudLoginEmail=app@quorvan.com.br\n"
               "cloudLoginPassword=pw\ninstallerUrl=http://127.0.0.1:18501/installer.exe\n"
               "productPageUrl=https://quorvan.com.br/zelmo\n";
    }

private slots:
    void readsEveryKey()
    {
        const QString path = write("full.ini", complete() + "serverClass=TOutra\ntrustedCaFile=ca.pem\n");
        const auto load = loadInstallSettings(path);
        QVERIFY2(load.ok(), qPrintable(load.error));
        QCOMPARE(load.settings.ifoodApiHost, QString("127.0.0.1:18502"));
        QCOMPARE(load.settings.ifoodGrantType, QString("client_credentials"));
        QCOMPARE(load.settings.cloudApiUrl, QString("https://127.0.0.1:18503"));
        QCOMPARE(load.settings.serverClass, QString("TOutra"));
        // A relative CA path is read beside the settings file.
        QCOMPARE(load.settings.trustedCaFile, dir.filePath("ca.pem"));
    }

    void serverClassDefaults()
    {
        const auto load = loadInstallSettings(write("default.ini", complete()));
        QVERIFY(load.ok());
        QCOMPARE(load.settings.serverClass, QString("TZelmoFood"));
        QVERIFY(load.settings.trustedCaFile.isEmpty());
    }

    void failures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("missing file") << "nao-existe.ini" << "não encontrado";
        QTest::newRow("missing key") << "partial" << "cloudLoginPassword";
        QTest::newRow("empty file") << "empty" << "ifoodApiHost";
    }
    void failures()
    {
        QFETCH(QString, file);
        QFETCH(QString, mentions);
        QString path = dir.filePath(file);
        if (file == "partial")
            path = write("partial.ini", complete().replace("cloudLoginPassword=pw\n", ""));
        else if (file == "empty")
            path = write("empty.ini", "");
        const auto load = loadInstallSettings(path);
        QVERIFY(!load.ok());
        QVERIFY2(load.error.contains(mentions), qPrintable(load.error));
    }

    // The one start of a run (window or --diagnose): the state gets the settings, the
    // secrets are redacted from then on, and an unusable extra CA stops the start.
    void applyingToTheState_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("mentions");   // in the error; empty for a usable installation
        const QByteArray withSecret = complete().replace("ifoodClientSecret=sec", "ifoodClientSecret=segredo-do-cliente-77");
        QTest::newRow("usable") << withSecret + "serverClass=TOutra\n" << "";
        QTest::newRow("extra CA that cannot be read") << withSecret + "trustedCaFile=nao-existe.pem\n" << "trustedCaFile";
        QTest::newRow("missing key") << QByteArray(withSecret).replace("cloudLoginPassword=pw\n", "") << "cloudLoginPassword";
    }
    void applyingToTheState()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, mentions);
        AppState state;
        Http http;
        const QString error = applyInstallSettings(write("apply.ini", text), state, http);
        QCOMPARE(error.isEmpty(), mentions.isEmpty());
        QVERIFY2(error.contains(mentions), qPrintable(error));
        if (mentions == "cloudLoginPassword") {
            QVERIFY(state.ifoodApiHost.isEmpty());   // nothing of a file that cannot be used
            return;
        }
        QCOMPARE(state.ifoodApiHost, QString("127.0.0.1:18502"));
        QVERIFY(!redact("segredo: segredo-do-cliente-77").contains("segredo-do-cliente-77"));
        if (mentions.isEmpty())
            QCOMPARE(state.serverClass, QString("TOutra"));
    }

    void redaction_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("secret");
        QTest::newRow("bearer header") << "Authorization: Bearer eyJhbGciOi.abc-123_x" << "eyJhbGciOi.abc-123_x";
        QTest::newRow("basic header") << "authorization Basic a3g6czNuaGE=" << "a3g6czNuaGE=";
        QTest::newRow("json password") << R"({"email":"a@b","password":"p@ss word"})" << "p@ss word";
        QTest::newRow("json senha") << R"([{"cod_func":"7","SENHA":"1234"}])" << "1234";
        QTest::newRow("form client secret") << "clientId=abc&clientSecret=s3cr3t&grantType=x" << "s3cr3t";
        QTest::newRow("filter senha") << "(login='ana' and senha='9988')" << "9988";
        QTest::newRow("query senha") << "?cod_fun=7&senha=MTIzNA%3D%3D" << "MTIzNA%3D%3D";
        QTest::newRow("registered token anywhere") << "token novo: tok-REGISTERED-42 recebido" << "tok-REGISTERED-42";
    }
    void redaction()
    {
        QFETCH(QString, line);
        QFETCH(QString, secret);
        registerSecret("tok-REGISTERED-42");
        const QString safe = redact(line);
        QVERIFY2(!safe.contains(secret), qPrintable(safe));
        QVERIFY(safe.contains("***"));
    }
};

QTEST_GUILESS_MAIN(InstallSettingsTest)
#include "tst_installsettings.moc"
