#pragma once
// Writes the shop's code of a menu item or option back to iFood. The outcome is not
// examined: the link editor updates the local link whatever iFood answers.

#include "core/context.h"

namespace zelmo {

QCoro::Task<void> updateItemExternalCode(Context &ctx, QString itemId, QString externalCode);
QCoro::Task<void> updateOptionItemExternalCode(Context &ctx, QString optionId, QString externalCode);

} // namespace zelmo
