/*
 * Reads the machine id from the registry on Windows and from a text file elsewhere.
 */
#include "ui/systemmachineid.h"

#include <QFile>
#include <QSettings>

namespace zelmo {

SystemMachineId::SystemMachineId(QString linuxFile) : m_linuxFile(std::move(linuxFile)) {}

QString SystemMachineId::read() const
{
#ifdef Q_OS_WIN
    // The machine-wide value; the 64-bit view, where Windows keeps it.
    const QSettings sqm(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\SQMClient"),
                        QSettings::Registry64Format);
    return sqm.value(QStringLiteral("MachineId")).toString().trimmed();
#else
    QFile file(m_linuxFile);
    // A missing or unreadable file gives an empty id, not an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Takes the first line only, up to 256 bytes; trimmed() drops its line end.
    return QString::fromLatin1(file.readLine(256)).trimmed();
#endif
}

} // namespace zelmo
