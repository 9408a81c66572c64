#pragma once
// The four steps that move an order forward at iFood. Each gives true only when iFood
// accepted the action (status 202); the caller tells the user otherwise.

#include "core/context.h"

namespace zelmo {

QCoro::Task<bool> confirmOrderAction(Context &ctx, QString orderId);
QCoro::Task<bool> startPreparationAction(Context &ctx, QString orderId);
QCoro::Task<bool> readyToPickupAction(Context &ctx, QString orderId);
QCoro::Task<bool> dispatchedAction(Context &ctx, QString orderId);

} // namespace zelmo
