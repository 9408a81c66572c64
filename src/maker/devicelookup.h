#pragma once
// Looks this workstation (deviceId) up at the registry server: pending (pre-registered)
// or active (registered).

#include "core/context.h"

namespace zelmo {

// True when a pending registration exists; its description, CNPJ, client code and token
// are then in regDescription, regCNPJ, regClientCode and regToken. A time-out, a transport
// failure or an unreadable answer opens the device error page, waits until it closes and
// gives false; another status, or no record, gives false without a page.
QCoro::Task<bool> checkDevicePreRegistered(Context &ctx);

// The registration of this workstation, as the registry answers.
enum class DeviceRegistration {
    NotRegistered,   // the registry knows no active registration
    Registered,      // codigoMM, clienteCNPJ and deviceDescription were stored
    LookupFailed,    // no usable answer: another status, a time-out, a transport failure,
                     // an unreadable body
};

// Looks up the active registration. Opens no page.
QCoro::Task<DeviceRegistration> checkDeviceRegistered(Context &ctx);

} // namespace zelmo
