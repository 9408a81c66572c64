/*
 * Holds the installation error page's message and ends the event loop on close.
 */
#include "ui/installerrorcontroller.h"

#include <QCoreApplication>

namespace zelmo {

void InstallErrorController::setMessage(const QString &message)
{
    if (message == m_message)
        return;
    m_message = message;
    emit changed();
}

void InstallErrorController::close()
{
    QCoreApplication::quit();
}

} // namespace zelmo
