/*
 * Carries one answer from the popup to the waiting flow; both ways of closing go through finish().
 */
#include "ui/dialogrequest.h"

#include <QCoro/QCoroSignal>

namespace zelmo {

DialogRequest::DialogRequest(QString title, QString message, QObject *parent)
    : QObject(parent), m_title(std::move(title)), m_message(std::move(message))
{
}

void DialogRequest::respond(bool answer)
{
    finish(answer);
}

void DialogRequest::dismiss()
{
    finish(std::nullopt);
}

void DialogRequest::finish(std::optional<bool> answer)
{
    if (m_finished)
        return;
    m_finished = true;
    // Stored before the signal, which resumes the flow waiting in result(): it reads m_answer
    // straight away.
    m_answer = answer;
    emit finished();
}

QCoro::Task<std::optional<bool>> DialogRequest::result()
{
    if (!m_finished)
        co_await qCoro(this, &DialogRequest::finished);
    co_return m_answer;
}

} // namespace zelmo
