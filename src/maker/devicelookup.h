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
enum DeviceRegistration : int {
    DeviceNotRegistered = 0,   // the registry knows no active registration
    DeviceRegistered = 1,      // codigoMM, clienteCNPJ and deviceDescription were stored
    DeviceLookupFailed = 2,    // no usable answer: another status, a time-out, a transport failure
};

// 0, 1 or 2 (DeviceRegistration). Opens no page.
QCoro::Task<int> checkDeviceRegistered(Context &ctx);

} // namespace zelmo
