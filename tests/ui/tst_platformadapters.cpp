// The production adapters of the platform ports: machine id, clipboard, product-page link
// and the alarm player (silent without an audio output, playing the alarm with one); the
// fonts built into the app and its artwork read ahead.

#include "core/appstate.h"
#include "core/context.h"
#include "core/http.h"
#include "support/fakeports.h"
#include "ui/appfonts.h"
#include "ui/assetimageprovider.h"
#include "ui/desktoplauncher.h"
#include "ui/modulealarmplayer.h"
#include "ui/systemclipboard.h"
#include "ui/systemmachineid.h"

#include <QAudioDevice>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QRawFont>
#include <QRegularExpression>
#include <QResource>
#include <QTemporaryDir>
#include <QTest>

using namespace zelmo;

class TestPlatformAdapters : public QObject {
    Q_OBJECT

private slots:
    void machineIdFromItsFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("with newline") << QByteArray("3d1219c7c4c54b1d8e3b6d2a48adfda4\n")
                                      << QStringLiteral("3d1219c7c4c54b1d8e3b6d2a48adfda4");
        QTest::newRow("with braces, kept") << QByteArray("{0F1E2D3C-4B5A}\n") << QStringLiteral("{0F1E2D3C-4B5A}");
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void machineIdFromItsFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("machine-id")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QCOMPARE(SystemMachineId(file.fileName()).read(), expected);
    }

    void noMachineIdFileGivesEmpty()
    {
        QCOMPARE(SystemMachineId(QStringLiteral("/nonexistent/machine-id")).read(), QString());
    }

    void clipboardHoldsTheText()
    {
        SystemClipboard clipboard;
        clipboard.setText(QStringLiteral("0F1E2D3C-4B5A"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("0F1E2D3C-4B5A"));
    }

    void productPageLink()
    {
        AppState state;
        Http http;
        test::FakeLauncher launcher;
        Context context{state, http};
        context.launcher = &launcher;

        QVERIFY(!QCoro::waitFor(launchExternalLink(context)));   // no page configured
        QVERIFY(launcher.urls.isEmpty());

        state.productPageUrl = QStringLiteral("https://127.0.0.1:9443/zelmo-for-ifood");
        QVERIFY(QCoro::waitFor(launchExternalLink(context)));
        QCOMPARE(launcher.urls, QStringList{state.productPageUrl});
    }

    // The alarm module is loaded on first use; without it there is no alarm, and nothing
    // fails.
    void alarmModuleIsLoadedOnFirstUse()
    {
        ModuleAlarmPlayer alarm(QStringLiteral(ZELMO_ALARM_MODULE));
        QVERIFY(!alarm.isPlaying());
        QVERIFY(alarm.available());
        ModuleAlarmPlayer missing(QStringLiteral("/nonexistent/zelmo-alarm"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Alarme sonoro indisponível: ")));
        QVERIFY(!missing.available());
        QVERIFY(missing.outputDevices().isEmpty());
        missing.play(1.0);
        missing.setVolume(0.5);
        QVERIFY(!missing.isPlaying());
        missing.stop();
    }

    void alarmIsSilentWithoutAnOutput()
    {
        if (!QMediaDevices::audioOutputs().isEmpty())
            QSKIP("this machine has an audio output");
        ModuleAlarmPlayer alarm(QStringLiteral(ZELMO_ALARM_MODULE));
        QVERIFY(alarm.outputDevices().isEmpty());
        alarm.play(1.0);
        QVERIFY(!alarm.isPlaying());
        alarm.stop();
    }

    void alarmPlaysTheRingOnce()
    {
        if (QMediaDevices::audioOutputs().isEmpty())
            QSKIP("no audio output on this machine (start a null sink to run this)");
        ModuleAlarmPlayer alarm(QStringLiteral(ZELMO_ALARM_MODULE));
        QVERIFY(!alarm.outputDevices().isEmpty());
        alarm.play(0.2);
        QTRY_VERIFY_WITH_TIMEOUT(alarm.isPlaying(), 5000);
        // The ring lasts about 2.5 s and is not looped.
        QTRY_VERIFY_WITH_TIMEOUT(!alarm.isPlaying(), 8000);
        alarm.play(0.2);
        QTRY_VERIFY_WITH_TIMEOUT(alarm.isPlaying(), 5000);
        alarm.stop();
        QVERIFY(!alarm.isPlaying());
    }

    // The icon font is the app's own copy under its own family: nothing installed on the
    // machine (the system's Material Icons files among them) can stand in for it, its file
    // is whole (the font's checksum holds), and an icon's name shapes to one square glyph.
    void iconFontIsTheBuiltInCopy()
    {
        loadAppFonts();
        QFont icons(QStringLiteral("Zelmo Icons"));
        icons.setPixelSize(24);
        QCOMPARE(QFontInfo(icons).family(), QStringLiteral("Zelmo Icons"));
        QCOMPARE(QFontMetricsF(icons).horizontalAdvance(QStringLiteral("content_copy")), 24.0);

        QFile file(QStringLiteral(":/Zelmo/assets/fonts/ZelmoIcons-Regular.ttf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        QCOMPARE(data.size() % 4, 0);
        quint32 sum = 0;
        for (qsizetype at = 0; at < data.size(); at += 4)
            sum += quint32(uchar(data[at])) << 24 | quint32(uchar(data[at + 1])) << 16 | quint32(uchar(data[at + 2])) << 8
                   | quint32(uchar(data[at + 3]));
        QCOMPARE(sum, 0xB1B0AFBAu);
    }

    // The fonts lie plain in the executable (the font database reads them there instead of
    // a copy on the heap), and the text font, cut down or not, draws Portuguese and the
    // signs the screens print.
    void builtInFontsAreStoredPlainAndCoverPortuguese()
    {
        const QDir fonts(QStringLiteral(":/Zelmo/assets/fonts"));
        const QStringList files = fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files);
        QVERIFY(files.contains(QStringLiteral("ZelmoIcons-Regular.ttf")));
        for (const QString &file : files)
            QVERIFY2(QResource(fonts.filePath(file)).compressionAlgorithm() == QResource::NoCompression, qPrintable(file));

        if (loadAppFonts() != QLatin1String("Poppins"))
            QSKIP("Poppins is not built in (not fetched at set-up)");
        for (const QFont::Weight weight : {QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold}) {
            QFont font(QStringLiteral("Poppins"));
            font.setPixelSize(16);
            font.setWeight(weight);
            const QRawFont raw = QRawFont::fromFont(font);
            QCOMPARE(raw.familyName(), QStringLiteral("Poppins"));
            for (const QChar c : QStringLiteral("ÁÂÃÀÇÉÊÍÓÔÕÚÜáâãàçéêíóôõúü ºª°–—“”‘’•…R$€×"))
                QVERIFY2(raw.supportsCharacter(c), qPrintable(QStringLiteral("%1 at weight %2").arg(c).arg(int(weight))));
        }
    }

    // Artwork read ahead on its own thread is the artwork read on request: handed out once,
    // at its own size only, and not kept after that; read again on the next request; a
    // name without artwork gives nothing.
    void artworkReadAheadIsTheArtworkReadOnRequest()
    {
        AssetImageProvider provider;
        const QString logo = QStringLiteral("zelmoforifoodColored");
        const QImage direct = provider.requestImage(logo, nullptr, {});
        QVERIFY(!direct.isNull());
        // In the format the scene graph draws from: nothing left to convert on the GUI thread.
        QCOMPARE(direct.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(provider.requestImage(QStringLiteral("backgroundSplash"), nullptr, {}).format(), QImage::Format_RGB32);
        prefetchAssetImages({logo, QStringLiteral("noSuchArtwork")});

        const QSize half(direct.width() / 2, 0);
        QSize size;
        QCOMPARE(provider.requestImage(logo, &size, half).size(), QSize(half.width(), direct.height() / 2));
        QCOMPARE(size, QSize(half.width(), direct.height() / 2));
        const QImage ahead = provider.requestImage(logo, &size, {});
        QCOMPARE(ahead, direct);
        QCOMPARE(size, direct.size());
        QVERIFY2(ahead.isDetached(), "the image read ahead is still held after it was handed out");
        QCOMPARE(provider.requestImage(logo, nullptr, {}), direct);
        QVERIFY(provider.requestImage(QStringLiteral("noSuchArtwork"), &size, {}).isNull());
    }

    // The window opened on another page than the start-up screen: nothing takes the artwork
    // read for it, and it is let go instead of staying for the life of the process.
    void artworkReadAheadAndNotTakenIsLetGo()
    {
        AssetImageProvider provider;
        const QString logo = QStringLiteral("quorvanLogoBlack");
        const QImage direct = provider.requestImage(logo, nullptr, {});
        prefetchAssetImages({logo, QStringLiteral("zelmoforifoodColored"), QStringLiteral("noSuchArtwork")});
        QCOMPARE(provider.requestImage(logo, nullptr, {}), direct);   // taken: not held any more
        QCOMPARE(releasePrefetchedAssetImages(), 1);
        QCOMPARE(releasePrefetchedAssetImages(), 0);
        QCOMPARE(provider.requestImage(logo, nullptr, {}), direct);   // read again on request
    }
};

QTEST_MAIN(TestPlatformAdapters)
#include "tst_platformadapters.moc"
