// The update's download against a loopback HTTPS server: only a whole installer that came
// with status 200 replaces the file at installerPath and is offered for installation; a
// refused address, an error status, a broken connection, an untrusted certificate and a
// cancel leave the older file as it was and no temporary file behind.

#include "support/fakeports.h"
#include "support/recordingserver.h"
#include "ui/networkdownloader.h"
#include "workflow/updateflow.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace zelmo;
using namespace zelmo::test;
using namespace std::chrono_literals;

namespace {

// Starts with the same MZ bytes as installerBody() but differs after them, so comparing the whole
// content tells which of the two files is on disk.
const QByteArray oldInstaller = "MZ instalador anterior";
const QString downloadWarning = QStringLiteral(
    "Falha durante o downalod, tente novamente, se o problema persistir entre em contato com o suporte técnico.");

// Appends a 16-byte phrase until the length is at least `size`, then cuts the surplus: for 100000
// the loop runs 6250 times, reaches 2 + 6250 * 16 = 100002 bytes, and left() drops two. The exact
// length matters because the cases derive percentages and halves from it.
QByteArray installerBody(qsizetype size = 100000)
{
    QByteArray body = "MZ";
    while (body.size() < size)
        body += "instalador novo ";
    return body.left(size);
}

// Created at first use and never deleted, so every harness of the run shares one server; what a
// case leaves on it has to be cleared by the next harness.
RecordingServer &httpsServer()
{
    static RecordingServer *server = new RecordingServer(RecordingServer::Scheme::Https);
    return *server;
}

ServerResponse file(const QByteArray &body, int status = 200)
{
    ServerResponse r = ServerResponse::json(body, status);
    r.contentType = "application/octet-stream";
    return r;
}

// Members are built in this order and destroyed in reverse: `ctx` refers to the state and ports
// above it, and `flow` comes last because it takes `ctx` and its callback writes to `awake`.
struct UpdateHarness {
    QTemporaryDir dir;
    RecordingServer &server = httpsServer();
    AppState state;
    Http http;
    MemoryRemoteLog remoteLog;
    FakeDialogs dialogs;
    FakeLauncher launcher;
    NetworkDownloader downloader;
    Context ctx{state, http, &remoteLog, &dialogs};
    QList<bool> awake;   // keep-awake switches, in order
    UpdateFlow flow{ctx, [this](bool on) { awake << on; }};

    // With `trustServer` false the downloader gets a default TLS configuration, which was never
    // told of the test server's certificate.
    explicit UpdateHarness(bool trustServer = true)
        : downloader(trustServer ? httpsServer().trustingTls() : QSslConfiguration())
    {
        server.clear();
        server.setHandler({});
        ctx.launcher = &launcher;
        ctx.downloader = &downloader;
        state.installerUrl = server.baseUrl() + QStringLiteral("/update/installer.exe");
        state.installerPath = dir.filePath(QStringLiteral("installer.exe"));
        writeFile(state.installerPath, oldInstaller);
        // Lets an accepted install ask for the close soon, and stays well below the 50 ms that
        // installerThatCannotStart() waits to see that no such request comes.
        flow.setCloseDelayForTests(10ms);
    }

    // The handler keeps its own copy of the response and gives it to every request, so a caller
    // may pass a temporary.
    void serve(const ServerResponse &response)
    {
        server.setHandler([response](const ServerRequest &) { return response; });
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A missing or unreadable file gives an empty array, which equals neither the old nor the new
    // content, so either expectation fails on it.
    QByteArray installer() const
    {
        QFile f(state.installerPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Nothing but the installer in its folder (no temporary file left behind).
    QStringList folder() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

enum class Served { Whole, Status404, Status204, BrokenHalfway, Refused, PlainHttpUrl, Untrusted, UnknownSize };
// None queues no answer, and FakeDialogs::confirm() then returns nullopt, which stands for a
// question closed without a choice.
enum class Answer { Yes, No, None };

} // namespace

// The macro specialises a Qt template, so it has to stand at global scope, outside the anonymous
// namespace that holds the enums.
Q_DECLARE_METATYPE(Served)
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(std::optional<bool>)

class UpdateFlowTest : public QObject {
    Q_OBJECT
private slots:
    void download_data();
    void download();
    void cancelAt40Percent();
    void logLines();
    void secondClickWhileDownloading();
    void installerThatCannotStart();
};

void UpdateFlowTest::download_data()
{
    QTest::addColumn<Served>("served");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("replaced");   // the new installer is at installerPath
    QTest::addColumn<bool>("warned");
    QTest::addColumn<bool>("installed");

    QTest::newRow("whole file, install") << Served::Whole << Answer::Yes << true << false << true;
    QTest::newRow("whole file, declined") << Served::Whole << Answer::No << true << false << false;
    QTest::newRow("whole file, question closed") << Served::Whole << Answer::None << true << false << false;
    QTest::newRow("size not announced") << Served::UnknownSize << Answer::Yes << true << false << true;
    // The rows that must not offer an installation still queue a Yes, so a question asked by
    // mistake would be answered and not pass for a declined one.
    QTest::newRow("404") << Served::Status404 << Answer::Yes << false << true << false;
    QTest::newRow("204: no file, no warning") << Served::Status204 << Answer::Yes << false << false << false;
    QTest::newRow("connection broken halfway") << Served::BrokenHalfway << Answer::Yes << false << true << false;
    QTest::newRow("connection refused") << Served::Refused << Answer::Yes << false << true << false;
    QTest::newRow("plain http address") << Served::PlainHttpUrl << Answer::Yes << false << true << false;
    QTest::newRow("untrusted certificate") << Served::Untrusted << Answer::Yes << false << true << false;
}

void UpdateFlowTest::download()
{
    QFETCH(Served, served);
    QFETCH(Answer, answer);
    QFETCH(bool, replaced);
    QFETCH(bool, warned);
    QFETCH(bool, installed);

    // Trust is fixed when the downloader is built, so this one case is decided here and shares its
    // response with Whole in the switch.
    UpdateHarness h(served != Served::Untrusted);
    const QByteArray body = installerBody();
    switch (served) {
    case Served::Whole:
    case Served::Untrusted:
        h.serve(file(body));
        break;
    case Served::UnknownSize: {
        ServerResponse r = file(body);
        r.omitLength = true;
        h.serve(r);
        break;
    }
    case Served::Status404:
        h.serve(ServerResponse::text("Not Found", 404));
        break;
    case Served::Status204:
        h.serve(file({}, 204));
        break;
    case Served::BrokenHalfway: {
        ServerResponse r = file(body);
        // 50000 of the 100000 bytes go out before the connection closes.
        r.bodyLimit = body.size() / 2;
        r.closeAfterLimit = true;
        h.serve(r);
        break;
    }
    case Served::Refused:
        // The scheme stays https, so the closed port is the only reason for the failure.
        h.state.installerUrl = QStringLiteral("https://127.0.0.1:%1/update/installer.exe").arg(refusedPort());
        break;
    case Served::PlainHttpUrl:
        // Only the scheme changes; host, port and path stay, and the check near the end expects
        // that the server recorded no request.
        h.state.installerUrl.replace(QStringLiteral("https://"), QStringLiteral("http://"));
        h.serve(file(body));
        break;
    }
    if (answer != Answer::None)
        h.dialogs.confirmAnswers << (answer == Answer::Yes);
    // A spy records only what is emitted after its construction, so it must exist before the
    // update starts.
    QSignalSpy closing(&h.flow, &UpdateFlow::closeAppRequested);

    QCoro::waitFor(h.flow.startUpdate());

    QCOMPARE(h.installer(), replaced ? body : oldInstaller);
    QCOMPARE(h.folder(), QStringList{QStringLiteral("installer.exe")});
    QCOMPARE(h.dialogs.warnings, warned ? QStringList{downloadWarning} : QStringList{});
    // The question belongs to a replaced file: one when the new installer is in place, none
    // otherwise, whatever answer is queued.
    QCOMPARE(h.dialogs.confirms.size(), replaced ? 1 : 0);
    if (replaced)
        QCOMPARE(h.dialogs.confirms.first(),
                 std::make_pair(QStringLiteral("Arquivo baixado com sucesso"), QStringLiteral("Deseja instalar?")));
    QCOMPARE(h.launcher.files, installed ? QStringList{h.state.installerPath} : QStringList{});
    // The close request comes after the delay set in the harness, possibly later than the end of
    // startUpdate(), hence the retrying comparison.
    if (installed)
        QTRY_COMPARE(closing.size(), 1);
    else
        QCOMPARE(closing.size(), 0);
    QCOMPARE(h.flow.downloading(), false);
    // One switch on and one off in every row: a failed download must release the keep-awake too.
    QCOMPARE(h.awake, (QList<bool>{true, false}));
    if (served == Served::PlainHttpUrl)
        QVERIFY(h.server.requests().isEmpty());
    if (served == Served::Whole) {
        QCOMPARE(h.flow.downloadProgress(), 100);
        QCOMPARE(h.server.last().path, QByteArray("/update/installer.exe"));
    }
    // Without an announced length there is no percentage to check, so the received byte count is
    // compared with the full 100000.
    if (served == Served::UnknownSize) {
        QCOMPARE(h.flow.totalKnown(), false);
        QCOMPARE(h.flow.receivedBytes(), body.size());
    }
}

void UpdateFlowTest::cancelAt40Percent()
{
    UpdateHarness h;
    const QByteArray body = installerBody(100000);
    ServerResponse held = file(body);
    held.bodyLimit = 40000;   // 40 % arrives, then nothing more
    h.serve(held);
    h.dialogs.confirmAnswers << true;

    // A QCoro task starts running when called, so the download is under way while the test keeps
    // the handle and polls its progress.
    auto update = h.flow.startUpdate();
    // The server stops after 40000 of 100000 bytes, so the progress settles at 40 and the cancel
    // falls at a known point.
    QTRY_COMPARE(h.flow.downloadProgress(), 40);
    QVERIFY(h.flow.downloading());
    h.flow.cancel();
    // Waiting for the cancelled task lets the flow finish its clean-up before the file, the folder
    // and the log are checked.
    QCoro::waitFor(std::move(update));

    QCOMPARE(h.flow.downloading(), false);
    QVERIFY(h.dialogs.warnings.isEmpty());
    QVERIFY(h.dialogs.confirms.isEmpty());
    QVERIFY(h.launcher.files.isEmpty());
    QCOMPARE(h.installer(), oldInstaller);
    QCOMPARE(h.folder(), QStringList{QStringLiteral("installer.exe")});
    QVERIFY(h.remoteLog.lines.contains(QStringLiteral("Download Cancelado")));
    QCOMPARE(h.awake, (QList<bool>{true, false}));

    // "Atualizar" again starts from 0 % and this time the whole file arrives.
    h.serve(file(body));
    h.dialogs.confirmAnswers << false;
    auto again = h.flow.startUpdate();
    // Read before the event loop runs again, so no new data can have arrived: the 40 of the
    // cancelled run must already be reset.
    QCOMPARE(h.flow.downloadProgress(), 0);
    QCoro::waitFor(std::move(again));
    QCOMPARE(h.installer(), body);
    QCOMPARE(h.flow.downloadProgress(), 100);
}

void UpdateFlowTest::logLines()
{
    UpdateHarness h;
    h.serve(file(installerBody(5000)));
    QCoro::waitFor(h.flow.startUpdate());
    QCOMPARE(h.remoteLog.lines, (QStringList{QStringLiteral("Iniciando atualização do APP"),
                                             QStringLiteral("iniciando Download do arquivo"),
                                             QStringLiteral("exeURL: ") + h.state.installerUrl,
                                             QStringLiteral("UpdateAPP STATUS CODE = 200")}));

    // Both harnesses use the same server; this constructor clears it and removes the first
    // handler, which is fine because the first update has ended.
    UpdateHarness failing;
    failing.serve(ServerResponse::text("Not Found", 404));
    QCoro::waitFor(failing.flow.startUpdate());
    // mid() and value() tolerate a list that is too short, so a missing log line fails the
    // comparison and does not read out of range.
    QCOMPARE(failing.remoteLog.lines.mid(3, 1), QStringList{QStringLiteral("UpdateAPP STATUS CODE = 404")});
    QVERIFY(failing.remoteLog.lines.value(4).startsWith(QStringLiteral("Erro durante o Download do arquivo: ")));
}

void UpdateFlowTest::secondClickWhileDownloading()
{
    UpdateHarness h;
    const QByteArray body = installerBody();
    ServerResponse held = file(body);
    held.bodyLimit = 10000;
    h.serve(held);
    auto first = h.flow.startUpdate();
    // Progress above 0 proves that the first request reached the server, so a second download
    // would show as a second recorded request.
    QTRY_VERIFY(h.flow.downloadProgress() > 0);
    QCoro::waitFor(h.flow.startUpdate());   // ignored: returns at once
    QCOMPARE(h.server.requests().size(), 1);
    // The server holds back the other 90000 bytes, so the first task needs this cancel to come to
    // its end.
    h.flow.cancel();
    QCoro::waitFor(std::move(first));
    QCOMPARE(h.flow.downloading(), false);
}

void UpdateFlowTest::installerThatCannotStart()
{
    // Records the path like its base but reports failure, which lets the case tell a refused start
    // from one never tried.
    struct RefusingLauncher : FakeLauncher {
        bool openFile(const QString &path) override
        {
            files << path;
            return false;
        }
    };
    UpdateHarness h;
    RefusingLauncher launcher;
    h.ctx.launcher = &launcher;
    h.serve(file(installerBody(5000)));
    h.dialogs.confirmAnswers << true;
    QSignalSpy closing(&h.flow, &UpdateFlow::closeAppRequested);
    QCoro::waitFor(h.flow.startUpdate());
    QCOMPARE(launcher.files.size(), 1);
    QCOMPARE(h.dialogs.warnings.size(), 1);
    // Five times the 10 ms close delay, so a close request wrongly scheduled would have arrived
    // before the count is checked.
    QTest::qWait(50);
    QCOMPARE(closing.size(), 0);   // the app stays open: the user can try again
}

// Runs on a QCoreApplication, so the case needs an event loop but no display.
QTEST_GUILESS_MAIN(UpdateFlowTest)
#include "tst_updateflow.moc"
