#pragma once
// The machine id port: Windows keeps it as the SQMClient MachineId registry value
// (with braces), Linux in /etc/machine-id. Empty when the platform has none.

#include "core/ports.h"

namespace zelmo {

class SystemMachineId : public MachineId {
public:
    // `linuxFile` lets tests point at a file of their own.
    explicit SystemMachineId(QString linuxFile = QStringLiteral("/etc/machine-id"));
    QString read() const override;

private:
    QString m_linuxFile;
};

} // namespace zelmo
