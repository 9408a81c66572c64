#include "workflow/unhelddialogs.h"

namespace zelmo {

namespace {

// Shows the warning and forgets the text once it is closed. Runs on after its caller has
// moved on (a task dropped before it ends finishes on its own).
QCoro::Task<void> showAndForget(Dialogs *screen, std::shared_ptr<QSet<QString>> open, QString message)
{
    open->insert(message);
    co_await screen->warning(message);
    open->remove(message);
}

} // namespace

QCoro::Task<void> UnheldDialogs::warning(QString message)
{
    if (m_screen && !m_open->contains(message)) {
        QCoro::Task<void> shown = showAndForget(m_screen, m_open, message);
        Q_UNUSED(shown);
    }
    co_return;
}

QCoro::Task<std::optional<bool>> UnheldDialogs::confirm(QString title, QString message)
{
    if (!m_screen)
        co_return std::nullopt;
    const std::optional<bool> answer = co_await m_screen->confirm(title, message);
    co_return answer;
}

void UnheldDialogs::openOverlay(Overlay overlay)
{
    if (m_screen)
        m_screen->openOverlay(overlay);
}

void UnheldDialogs::closeOverlay()
{
    if (m_screen)
        m_screen->closeOverlay();
}

} // namespace zelmo
