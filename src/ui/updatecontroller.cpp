/*
 * Presents an UpdateFlow to the page: started() creates the flow and forwards its signals, the
 * getters read its progress, and the buttons call into it. Until started() has run there is no
 * flow, so the getters answer false or 0 and the buttons do nothing.
 */
#include "ui/updatecontroller.h"

#include "core/appstate.h"
#include "ui/appui.h"
#include "ui/desktoplauncher.h"
#include "ui/keepawake.h"
#include "workflow/updateflow.h"

#include <QLocale>

namespace zelmo {

UpdateController::UpdateController(QObject *parent)
    : PageController(parent)
{
}

// Defined here, where UpdateFlow is a complete type, as the unique_ptr needs to delete it. The
// flow is destroyed after this body, so its last signals find no receiver here.
UpdateController::~UpdateController()
{
    // The flow then stops a running download and lets the display sleep again; a screen
    // that is going away is not redrawn for it.
    if (m_flow)
        disconnect(m_flow.get(), nullptr, this, nullptr);
}

void UpdateController::started()
{
    m_flow = std::make_unique<UpdateFlow>(context(), &keepDisplayAwake);
    connect(m_flow.get(), &UpdateFlow::changed, this, &PageController::changed);
    connect(m_flow.get(), &UpdateFlow::closeAppRequested, this, &UpdateController::closeAppRequested);
    emit changed();
}

QString UpdateController::appVersion() const
{
    return ui() ? state().appVersion : QString();
}

QString UpdateController::availableVersion() const
{
    return ui() ? state().formatedServerAppVersion.value_or(QString()) : QString();
}

bool UpdateController::downloading() const
{
    return m_flow && m_flow->downloading();
}

int UpdateController::downloadProgress() const
{
    return m_flow ? m_flow->downloadProgress() : 0;
}

bool UpdateController::totalKnown() const
{
    return m_flow && m_flow->totalKnown();
}

QString UpdateController::receivedText() const
{
    const qint64 received = m_flow ? m_flow->receivedBytes() : 0;
    // The traditional format counts in steps of 1024 with one decimal: 3355443 bytes read as 3.2
    // MB, with the locale's decimal sign.
    return QLocale().formattedDataSize(received, 1, QLocale::DataSizeTraditionalFormat);
}

void UpdateController::startUpdate()
{
    if (m_flow)
        m_flow->startUpdate();
}

void UpdateController::cancel()
{
    if (m_flow)
        m_flow->cancel();
}

void UpdateController::back()
{
    // A running download keeps the screen open; it has to end or be cancelled first.
    if (!ui() || downloading() || !context().navigator)
        return;
    context().navigator->pop();
}

void UpdateController::openProductPage()
{
    if (ui())
        launchExternalLink(context());
}

} // namespace zelmo
