#pragma once
// Single products and items of the menu, read while a sale cart is built. None of them
// fails: a time-out, a transport error or another status gives an empty result and one
// remote-log line.

#include "core/context.h"
#include "core/records/ifoodrecords.h"

#include <QMap>

namespace zelmo {

// "productId" and "ean" of an item or option ("" each when iFood gives none); empty when
// the request failed.
using ItemData = QMap<QString, QString>;

QCoro::Task<MarketPlaceProducts> getMarketplaceProductInfoById(Context &ctx, QString productId);

QCoro::Task<ItemData> getItemDataFromIfood(Context &ctx, QString itemId);

// The data of the item's option with this id; an empty map when the request failed, and
// nothing at all when the item has no such option.
QCoro::Task<std::optional<ItemData>> getItemOptionDataFromIfood(Context &ctx, QString itemId, QString optionId);

} // namespace zelmo
