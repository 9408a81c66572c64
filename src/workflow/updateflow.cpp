/*
 * Runs the update as a chain of coroutines on one object: startUpdate calls downloadFile, asks the
 * user, then calls installFile. The URL and the path are read from the shared app state. Because
 * the object can be destroyed during a co_await, each coroutine holds a QPointer to it and checks
 * that before touching members again. Two flags steer cancelling: one records the request, the
 * other tells whether the downloader has a transfer to stop.
 */
#include "workflow/updateflow.h"

#include "core/appstate.h"

#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <utility>

namespace zelmo {

namespace {

const QString downloadWarning = QStringLiteral(
    "Falha durante o downalod, tente novamente, se o problema persistir entre em contato com o suporte técnico.");
const QString launchWarning = QStringLiteral(
    "Não foi possível iniciar o instalador. Tente novamente, se o problema persistir entre em contato com o suporte "
    "técnico.");

} // namespace

bool installerUrlAllowed(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    return parsed.isValid() && parsed.scheme() == QLatin1String("https") && !parsed.host().isEmpty();
}

UpdateFlow::UpdateFlow(Context &ctx, KeepAwake keepAwake, QObject *parent)
    : QObject(parent)
    , m_ctx(ctx)
    , m_keepAwake(std::move(keepAwake))
{
}

UpdateFlow::~UpdateFlow()
{
    // The screen went away mid-download: stop it and let the display sleep again.
    if (m_downloading) {
        if (m_transferRunning && m_ctx.downloader)
            m_ctx.downloader->cancel();
        if (m_keepAwake)
            m_keepAwake(false);
    }
}

void UpdateFlow::setDownloading(bool downloading)
{
    if (m_keepAwake)
        m_keepAwake(downloading);
    // Set before changed() is emitted, so that slots reading downloading() see the new value.
    m_downloading = downloading;
    emit changed();
}

void UpdateFlow::resetProgress()
{
    m_progress = 0;
    m_received = 0;
    m_totalKnown = false;
}

QCoro::Task<void> UpdateFlow::startUpdate()
{
    // The flag is raised below before the first co_await, so a second press during the opening log
    // call already returns here.
    if (m_downloading)
        co_return;
    QPointer<UpdateFlow> self(this);
    resetProgress();
    m_cancelRequested = false;
    setDownloading(true);
    const QString starting = QStringLiteral("Iniciando atualização do APP");
    co_await m_ctx.log(starting);
    if (!self)
        co_return;
    const bool downloaded = co_await downloadFile();
    if (!self)
        co_return;
    setDownloading(false);
    if (!downloaded || !m_ctx.dialogs)
        co_return;
    const QString title = QStringLiteral("Arquivo baixado com sucesso");
    const QString question = QStringLiteral("Deseja instalar?");
    const std::optional<bool> install = co_await m_ctx.dialogs->confirm(title, question);
    // No answer (nullopt) counts as a no; only an explicit true goes on to install.
    if (!self || install != std::optional<bool>(true))
        co_return;
    co_await installFile();
}

QCoro::Task<bool> UpdateFlow::downloadFile()
{
    QPointer<UpdateFlow> self(this);
    // The log calls here and after the transfer may resume once the object is gone, so they use
    // this reference and locals instead of members.
    Context &ctx = m_ctx;
    resetProgress();
    emit changed();
    const QString url = ctx.state.installerUrl;
    const QString path = ctx.state.installerPath;
    const QString starting = QStringLiteral("iniciando Download do arquivo");
    co_await ctx.log(starting);
    const QString urlLine = QStringLiteral("exeURL: ") + url;
    co_await ctx.log(urlLine);
    if (!self)
        co_return false;

    DownloadResult result;
    // A cancel while the start was being logged counts.
    if (std::exchange(m_cancelRequested, false)) {
        result.cancelled = true;
    } else if (!installerUrlAllowed(url)) {
        result.error = QStringLiteral("o endereço do instalador não usa HTTPS");
    } else if (!ctx.downloader || path.isEmpty()) {
        result.error = QStringLiteral("download indisponível");
    } else {
        m_transferRunning = true;
        // The callback holds the QPointer, so a progress report arriving after destruction is
        // dropped.
        const std::function<void(qint64, qint64)> progress = [self](qint64 received, qint64 total) {
            if (self)
                self->onProgress(received, total);
        };
        DownloadResult finished = co_await ctx.downloader->download(url, path, progress);
        if (!self)
            co_return false;
        m_transferRunning = false;
        // Cancelling mid-transfer sets this flag too; left set, it would make a later direct call
        // of downloadFile end as cancelled before it starts.
        m_cancelRequested = false;
        result = std::move(finished);
    }

    if (result.cancelled) {
        const QString cancelled = QStringLiteral("Download Cancelado");
        co_await ctx.log(cancelled);
        co_return false;
    }
    if (result.status != 0) {
        const QString statusLine = QStringLiteral("UpdateAPP STATUS CODE = %1").arg(result.status);
        co_await ctx.log(statusLine);
    }
    // Another 2xx such as 204 returns false without a warning. A 404, or a 200 that carries an
    // error text, falls through to the log line and the warning.
    const bool success2xx = result.status >= 200 && result.status < 300;
    if (success2xx && result.error.isEmpty())
        co_return result.status == 200;

    const QString why = result.error.isEmpty() ? QStringLiteral("status %1").arg(result.status) : result.error;
    const QString errorLine = QStringLiteral("Erro durante o Download do arquivo: ") + why;
    co_await ctx.log(errorLine);
    if (ctx.dialogs)
        co_await ctx.dialogs->warning(downloadWarning);
    co_return false;
}

void UpdateFlow::onProgress(qint64 received, qint64 total)
{
    const bool known = total > 0;
    const int percent = known ? int(std::clamp<qint64>(received * 100 / total, 0, 100)) : 0;
    // Compared before the fields are overwritten. With a known total only a new whole percent
    // redraws: 512 of 2048 gives 25, 1999 of 2000 gives 99. Without one, the percentage stays 0
    // and each change in the byte count redraws.
    const bool redraw = percent != m_progress || known != m_totalKnown || (!known && received != m_received);
    m_received = received;
    m_totalKnown = known;
    m_progress = percent;
    if (redraw)
        emit changed();
}

QCoro::Task<void> UpdateFlow::installFile()
{
    QPointer<UpdateFlow> self(this);
    Context &ctx = m_ctx;
    const bool started = ctx.launcher && ctx.launcher->openFile(ctx.state.installerPath);
    if (!started) {
        const QString failed = QStringLiteral("Erro ao iniciar o instalador: ") + ctx.state.installerPath;
        co_await ctx.log(failed);
        if (ctx.dialogs)
            co_await ctx.dialogs->warning(launchWarning);
        co_return;
    }
    // The timer lives in the coroutine's frame, not in the object, so the wait can outlast the
    // object; hence the check before the signal.
    QTimer wait;
    wait.setSingleShot(true);
    wait.start(m_closeDelay);
    co_await wait;
    if (self)
        emit self->closeAppRequested();
}

void UpdateFlow::cancel()
{
    // Set even when no transfer runs yet, so that downloadFile finds it after its opening log
    // calls and skips the download.
    m_cancelRequested = true;
    if (m_transferRunning && m_ctx.downloader)
        m_ctx.downloader->cancel();
}

} // namespace zelmo
