// Device settings and the offline cache in the per-user stores.

#include "core/credentialstore.h"
#include "core/localfiles.h"
#include "core/offlinedata.h"
#include "core/preferencesstore.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QtTest>

using namespace zelmo;

// Runs the settings, the offline cache and the credential stores against real files in a temporary
// directory. The two kinds of data go to two paths, so a test can search the raw text of one file
// for something that belongs in the other. AppState is the carrier: a test fills one, saves it
// through LocalFiles or OfflineData, then loads into a fresh one and compares. Where persistence
// matters, a second store is opened on the same path. The tests depend on init() having removed
// both files first.
class PreferencesTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // The path is fixed within dir, so a second store opened in the same test finds what the first
    // one left.
    QString prefsPath() const { return dir.filePath("preferences.json"); }
    QString credentialsPath() const { return dir.filePath("credentials.json"); }
    // Reads the bytes past the stores, to check what is really on disk. A file that cannot be
    // opened gives an empty array, so it looks the same as an empty file.
    static QByteArray fileText(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    // Qt Test calls init() before each test function and again before each data row, so no row
    // sees the settings of the one before. Removing a file that does not exist just returns false,
    // which is ignored.
    void init() { QFile::remove(prefsPath()); QFile::remove(credentialsPath()); }

    // ensureDefaultValues() returns the keys it had to write, in a fixed order. With no file that
    // is the whole list; a second store on the same path must then find nothing left to write.
    void firstStartWritesDefaultsSecondWritesNothing()
    {
        {
            // The block ends this store's life before the next one opens the path, as a restart of
            // the app would.
            SettingsPreferencesStore store(prefsPath());
            QCOMPARE(LocalFiles::ensureDefaultValues(store),
                     QStringList({"dateCheck", "selectedPrinterPort", "selectedPrinterName", "autoPrintOrdemProducao",
                                  "autoPrintEspelho", "startPreparationOnAccept", "showOnKDS", "volumeAlert"}));
        }
        SettingsPreferencesStore again(prefsPath());
        QCOMPARE(LocalFiles::ensureDefaultValues(again), QStringList());
        // Stored with their kinds: flags as flags, the volume as a real.
        QCOMPARE(again.value("showOnKDS").metaType().id(), QMetaType::Bool);
        QCOMPARE(again.value("volumeAlert").metaType().id(), QMetaType::Double);
        QCOMPARE(again.value("dateCheck").toString(), QString(""));
    }

    void userChoiceSurvivesRestart()
    {
        {
            SettingsPreferencesStore store(prefsPath());
            AppState state;
            // The file does not exist yet, and the load still succeeds. Loading before changing
            // anything lets the untouched fields go back to the file with their loaded values.
            QVERIFY(LocalFiles::loadLocalData(store, state).ok());
            state.autoPrintOrdemProducao = false;
            state.volumeAlert = 0.35;
            state.selectedPrinterName = "Cozinha";
            state.selectedPrinterPort = "USB001";
            QVERIFY(LocalFiles::saveLocalData(store, state).ok());
        }
        // Both the store and the state are new, so the values below cannot come from the objects
        // used for saving.
        SettingsPreferencesStore store(prefsPath());
        AppState state;
        QVERIFY(LocalFiles::loadLocalData(store, state).ok());
        QCOMPARE(state.autoPrintOrdemProducao, false);
        // Not changed before the save: it shows that saving the other fields leaves this flag
        // alone.
        QCOMPARE(state.autoPrintEspelho, true);
        // QCOMPARE compares doubles with a small relative tolerance, so the last binary digit need
        // not survive the file.
        QCOMPARE(state.volumeAlert, 0.35);
        // With value_or an unset name fails as a readable mismatch against "?", instead of reading
        // an empty optional.
        QCOMPARE(state.selectedPrinterName.value_or("?"), QString("Cozinha"));
        QCOMPARE(state.selectedPrinterPort.value_or("?"), QString("USB001"));
    }

    void wrongKindFailsTheLoad_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("text under a flag") << "showOnKDS" << QVariant(QString("sim"));
        // QVariant would turn 1.0 into true without complaint. The load must look at the stored
        // kind and not at what it could be converted to; the same goes for true under a text key.
        QTest::newRow("number under a flag") << "autoPrintEspelho" << QVariant(1.0);
        QTest::newRow("flag under a text") << "selectedPrinterPort" << QVariant(true);
        QTest::newRow("text under the volume") << "volumeAlert" << QVariant(QString("alto"));
    }
    void wrongKindFailsTheLoad()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        SettingsPreferencesStore store(prefsPath());
        store.setValue(key, stored);
        // The first store is still alive when the second opens the file, so the value has to be
        // pushed to disk here.
        store.sync();
        SettingsPreferencesStore reopened(prefsPath());
        AppState state;
        const auto result = LocalFiles::loadLocalData(reopened, state);
        QVERIFY(!result.ok());
        // The error must name the key, so that a user can find the bad entry in the file.
        QVERIFY2(result.error.contains(key), qPrintable(result.error));
    }

    // Broken JSON is not the same as no file: a missing file loads with defaults, this one must
    // fail. The constructor gives no result to check, so the failure is expected from the load.
    void unreadableStoreFails()
    {
        QFile file(prefsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{ this is not json");
        // Closing flushes QFile's buffer, so the store meets the broken text and not an empty
        // file.
        file.close();
        SettingsPreferencesStore store(prefsPath());
        AppState state;
        const auto result = LocalFiles::loadLocalData(store, state);
        QVERIFY(!result.ok());
        QVERIFY(!result.error.isEmpty());
    }

    void dateCheck_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("set");
        QTest::addColumn<QString>("savedBack");
        QTest::newRow("empty stays unset") << "" << false << "";
        QTest::newRow("with milliseconds") << "2024-03-05 14:07:09.120" << true << "2024-03-05 14:07:09.120";
        // Digits past the milliseconds are cut, not rounded up: .120500 comes back as .120 and not
        // .121.
        QTest::newRow("with microseconds") << "2024-03-05 14:07:09.120500" << true << "2024-03-05 14:07:09.120";
        QTest::newRow("ISO with T") << "2024-03-05T14:07:09" << true << "2024-03-05 14:07:09.000";
        // Blanks around the text are accepted, and missing seconds are saved back as 00.000.
        QTest::newRow("without seconds") << " 2024-03-05 14:07 " << true << "2024-03-05 14:07:00.000";
        // The digits are a decimal fraction, not a count of milliseconds: ",5" is half a second,
        // so it is saved as .500 and not .005.
        QTest::newRow("one digit of fraction, comma") << "2024-03-05 14:07:09,5" << true << "2024-03-05 14:07:09.500";
    }
    // Loads the text and saves it straight back, so savedBack shows the single form the app
    // writes, whichever accepted form came in.
    void dateCheck()
    {
        QFETCH(QString, stored);
        QFETCH(bool, set);
        QFETCH(QString, savedBack);
        SettingsPreferencesStore store(prefsPath());
        store.setValue("dateCheck", stored);
        AppState state;
        QVERIFY(LocalFiles::loadLocalData(store, state).ok());
        QCOMPARE(state.dateCheck.has_value(), set);
        QVERIFY(LocalFiles::saveLocalData(store, state).ok());
        QCOMPARE(store.value("dateCheck").toString(), savedBack);
    }

    // A stored moment in no form the app writes is a file that cannot be read.
    void unreadableDateCheck_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("other form") << "05/03/2024 14:07";
        // Has the right shape digit by digit, so matching the pattern is not enough: the date
        // itself must exist.
        QTest::newRow("no such month") << "2024-13-05 14:07:09";
        // Seconds may be left out, but then a fraction may not follow the minutes.
        QTest::newRow("fraction without seconds") << "2024-03-05 14:07.120";
        QTest::newRow("empty fraction") << "2024-03-05 14:07:09.";
        QTest::newRow("text after") << "2024-03-05 14:07:09x";
        // These are full-width digits. QChar::isDigit() accepts them, so the reader has to ask for
        // 0 to 9 explicitly.
        QTest::newRow("other digits") << "２０２４-03-05 14:07:09";
    }
    // The value is stored as text, the right kind for this key, so the failure comes from its form
    // and not from the kind check.
    void unreadableDateCheck()
    {
        QFETCH(QString, stored);
        SettingsPreferencesStore store(prefsPath());
        store.setValue("dateCheck", stored);
        AppState state;
        QVERIFY(!LocalFiles::loadLocalData(store, state).ok());
    }

    void offlineCacheRoundTrip()
    {
        AppState online;
        online.formatedServerAppVersion = "1.4.2";
        online.codigoMM = "4471";
        online.clienteCNPJ = "11222333000181";
        online.deviceDescription = "Caixa 1";
        online.userNameAuth = "kxuser";
        online.passwordAuth = "Segredo#2024";
        online.hostName = "192.168.0.10";
        online.localName = "SERVIDOR";
        online.port = "8080";
        online.merchantId = "c0ffee00-1111-2222-3333-444455556666";
        online.actionEnabled = "T";
        {
            SettingsPreferencesStore prefs(prefsPath());
            OwnerOnlyFileCredentialStore credentials(credentialsPath());
            // waitFor() spins an event loop until the coroutine ends and then hands back its
            // result, so the test can stay an ordinary function.
            QVERIFY(QCoro::waitFor(OfflineData::saveOfflineData(prefs, credentials, online)));
            // The save adds this key itself; nothing in the online state sets it.
            QVERIFY(prefs.value("lastCloudServerConnection").toString().contains('T'));
        }
        // The credentials are never in the plain store, and their own file is owner-only.
        const QByteArray plain = fileText(prefsPath());
        QVERIFY(!plain.contains("Segredo#2024"));
        QVERIFY(!plain.contains("kxuser"));
        QVERIFY(!plain.contains("userNameAuth"));
        // Masks out the owner's read and write bits, which Qt reports both as Owner and as User,
        // and expects nothing to remain. Mode 0600 passes; 0644 would leave the read bits of group
        // and others.
        QCOMPARE(QFile::permissions(credentialsPath()) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
                 QFile::Permissions());

        SettingsPreferencesStore prefs(prefsPath());
        OwnerOnlyFileCredentialStore credentials(credentialsPath());
        AppState offline;
        QCoro::waitFor(OfflineData::readOfflineData(prefs, credentials, offline));
        QCOMPARE(offline.formatedServerAppVersion, online.formatedServerAppVersion);
        QCOMPARE(offline.codigoMM, online.codigoMM);
        QCOMPARE(offline.clienteCNPJ, online.clienteCNPJ);
        QCOMPARE(offline.deviceDescription, online.deviceDescription);
        QCOMPARE(offline.userNameAuth, online.userNameAuth);
        QCOMPARE(offline.passwordAuth, online.passwordAuth);
        QCOMPARE(offline.hostName, online.hostName);
        QCOMPARE(offline.localName, online.localName);
        QCOMPARE(offline.port, online.port);
        QCOMPARE(offline.merchantId, online.merchantId);
        QCOMPARE(offline.actionEnabled, online.actionEnabled);
    }

    void emptyCacheLeavesServerFieldsUnset()
    {
        SettingsPreferencesStore prefs(prefsPath());
        OwnerOnlyFileCredentialStore credentials(credentialsPath());
        AppState state;
        // A leftover value, to show that reading an empty cache overwrites the field instead of
        // skipping it.
        state.codigoMM = "old";
        QCoro::waitFor(OfflineData::readOfflineData(prefs, credentials, state));
        QCOMPARE(state.codigoMM, QString(""));
        QCOMPARE(state.formatedServerAppVersion, std::optional<QString>(""));
        // The ! asks whether the optional holds anything, so even an empty text in one of these
        // fields would fail.
        QVERIFY(!state.hostName && !state.localName && !state.port && !state.merchantId);
        QVERIFY(!state.userNameAuth && !state.passwordAuth);
    }

    void credentialFileRewrittenOnlyWhenChanged_data()
    {
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("othersMayRead");
        QTest::addColumn<bool>("rewritten");
        QTest::newRow("same secret") << "Segredo#2024" << false << false;
        // Comparing the secret alone is not enough to skip the write: the permissions count too,
        // or the file would stay readable to others.
        QTest::newRow("same secret, file opened to others") << "Segredo#2024" << true << true;
        QTest::newRow("new secret") << "Outro#2025" << false << true;
    }

    void credentialFileRewrittenOnlyWhenChanged()
    {
        QFETCH(QString, second);
        QFETCH(bool, othersMayRead);
        QFETCH(bool, rewritten);
        OwnerOnlyFileCredentialStore credentials(credentialsPath());
        QVERIFY(QCoro::waitFor(credentials.write("passwordAuth", "Segredo#2024")));
        // A mark that only a rewrite takes away (blank space after the JSON reads the same).
        {
            QFile file(credentialsPath());
            QVERIFY(file.open(QIODevice::Append));
            file.write("\n");
        }
        if (othersMayRead)
            QVERIFY(QFile::setPermissions(credentialsPath(), QFile::permissions(credentialsPath()) | QFile::ReadOther));

        QVERIFY(QCoro::waitFor(credentials.write("passwordAuth", second)));
        // The appended line break is gone only if the file was written anew. This needs the store
        // not to end its own output with a line break.
        QCOMPARE(!fileText(credentialsPath()).endsWith('\n'), rewritten);
        QCOMPARE(QCoro::waitFor(credentials.read("passwordAuth")), std::optional<QString>(second));
        // Holds for the kept file as well as the rewritten one; in the row that added ReadOther,
        // the rewrite must take that bit away again.
        QCOMPARE(QFile::permissions(credentialsPath()) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
                 QFile::Permissions());
    }

    void credentialsWrittenTogether()
    {
        KeychainCredentialStore store(QStringLiteral("ZelmoForIfoodTest"), credentialsPath());
        QVERIFY(QCoro::waitFor(store.writeAll({{"userNameAuth", "kxserver"}, {"passwordAuth", "Segredo#2024"}})));
        QCOMPARE(QCoro::waitFor(store.read("userNameAuth")), std::optional<QString>("kxserver"));
        QCOMPARE(QCoro::waitFor(store.read("passwordAuth")), std::optional<QString>("Segredo#2024"));
        // The checks below look at the fallback file, so they mean nothing when a keychain holds
        // the pair.
        if (!store.usingFallback())
            return;
        // The same pair again leaves the file as it is; a new password rewrites it, keeping the user.
        {
            QFile file(credentialsPath());
            QVERIFY(file.open(QIODevice::Append));
            file.write("\n");
        }
        QVERIFY(QCoro::waitFor(store.writeAll({{"userNameAuth", "kxserver"}, {"passwordAuth", "Segredo#2024"}})));
        QVERIFY(fileText(credentialsPath()).endsWith('\n'));
        QVERIFY(QCoro::waitFor(store.writeAll({{"userNameAuth", "kxserver"}, {"passwordAuth", "Outro#2025"}})));
        QVERIFY(!fileText(credentialsPath()).endsWith('\n'));
        QCOMPARE(QCoro::waitFor(store.read("userNameAuth")), std::optional<QString>("kxserver"));
        QCOMPARE(QCoro::waitFor(store.read("passwordAuth")), std::optional<QString>("Outro#2025"));
    }

    void keychainFallsBackToOwnerOnlyFile()
    {
        // No keychain service runs here: the store must still keep the secret, outside the
        // plain preferences.
        KeychainCredentialStore store(QStringLiteral("ZelmoForIfoodTest"), credentialsPath());
        QVERIFY(QCoro::waitFor(store.write("passwordAuth", "Segredo#2024")));
        QCOMPARE(QCoro::waitFor(store.read("passwordAuth")), std::optional<QString>("Segredo#2024"));
        // The round trip above must work with or without a keychain; the file is searched only
        // when it is the place in use.
        if (store.usingFallback())
            QVERIFY(fileText(credentialsPath()).contains("Segredo#2024"));
    }
};

// Builds a QCoreApplication without a display, which also provides what waitFor() needs for its
// event loop.
QTEST_GUILESS_MAIN(PreferencesTest)
#include "tst_preferences.moc"
