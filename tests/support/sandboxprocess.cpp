/*
 * Runs the sandbox as a child process: it is launched on a probed block of ports, awaited until it
 * prints its ready line, driven over HTTP and ended on destruction. Readiness and the operator's
 * login are both read from the printed text, which gathers in two buffers. Nothing here empties
 * them, so the output also holds what failed launches printed.
 */
#include "support/sandboxprocess.h"

#include "support/recordingserver.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

namespace zelmo::test {

namespace {
// The control interface is on the last of the five probed ports: with base 20000 it answers on
// 20004.
constexpr int controlPortOffset = 4;
constexpr int startMs = 30000;
constexpr int controlMs = 15000;
} // namespace

SandboxProcess::SandboxProcess(QString program) : m_program(std::move(program)) {}

SandboxProcess::~SandboxProcess()
{
    stop();
}

bool SandboxProcess::start(const QStringList &options)
{
    // Another test may take one of the probed ports before the sandbox listens on it: the
    // sandbox then ends at once, and a new set of ports is tried.
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_portBase = freePortBase();
        if (!m_portBase || !m_dir.isValid())
            return false;
        m_process.start(m_program, QStringList{QStringLiteral("--port-base"), QString::number(m_portBase),
                                               QStringLiteral("--write-config"), configFile()}
                                       + options);
        if (waitFor("sandbox ready\n", startMs))
            return true;
        // A process still running here ran out of time rather than losing a port, so no new ports
        // are tried; it is left for stop() to end.
        if (m_process.state() != QProcess::NotRunning)
            return false;
        m_process.waitForFinished();
    }
    return false;
}

void SandboxProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // terminate() only asks the process to end; after five seconds it is killed. The read that
    // follows keeps what it printed while closing.
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
    readAll();
}

QString SandboxProcess::configFile() const
{
    return m_dir.filePath(QStringLiteral("z.ini"));
}

QByteArray SandboxProcess::output()
{
    readAll();
    return m_out + m_err;
}

std::optional<SandboxProcess::Login> SandboxProcess::firstOperator()
{
    readAll();
    // The greedy last group runs to the final parenthesis on the line, so a name with its own
    // parentheses stays whole: "(Caixa (noite))" gives "Caixa (noite)". The first matching line
    // wins.
    static const QRegularExpression line(QStringLiteral("operador\\s+código (\\S+), senha (\\S+) \\((.+)\\)"));
    const QRegularExpressionMatch match = line.match(QString::fromUtf8(m_out));
    if (!match.hasMatch())
        return std::nullopt;
    return Login{match.captured(1), match.captured(2), match.captured(3)};
}

sandbox::Json SandboxProcess::control(const QByteArray &method, const QString &path, const sandbox::Json &body, int *status)
{
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_portBase + controlPortOffset).arg(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply *reply = m_network.sendCustomRequest(request, method, body.is_null() ? QByteArray() : sandbox::dumpJson(body));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Bounds the wait, as the local loop otherwise ends only when the reply finishes. On a timeout
    // there is no status attribute, so `status` becomes 0, and the abort below drops the pending
    // request.
    QTimer::singleShot(controlMs, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    if (status)
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An answer that does not parse as JSON comes back as a null Json, so callers who need to tell
    // the cases apart should ask for `status`.
    const std::optional<sandbox::Json> answer = sandbox::parseJson(reply->readAll());
    reply->abort();
    reply->deleteLater();
    readAll();   // keeps the pipes drained
    return answer.value_or(sandbox::Json());
}

QString SandboxProcess::placeOrder(const sandbox::Json &recipe)
{
    return sandbox::textAt(control("POST", QStringLiteral("/orders"), recipe), "orderId");
}

void SandboxProcess::readAll()
{
    m_out += m_process.readAllStandardOutput();
    m_err += m_process.readAllStandardError();
}

bool SandboxProcess::waitFor(const QByteArray &marker, int ms)
{
    QElapsedTimer clock;
    clock.start();
    // The whole buffer is searched, so a marker split between two reads is still found. A process
    // that exits ends the wait early, and the last read picks up its remaining output.
    while (!m_out.contains(marker) && clock.elapsed() < ms && m_process.state() != QProcess::NotRunning) {
        m_process.waitForReadyRead(100);
        readAll();
    }
    readAll();
    return m_out.contains(marker);
}

} // namespace zelmo::test
