/*
 * Turns one decoded iFood event into a record: a missing or null text field leaves its member
 * without a value instead of failing the event.
 */
#include "core/records/ifoodevents.h"

#include "core/records/jsonfields.h"

namespace zelmo {

MarketPlaceEvents MarketPlaceEvents::fromJson(const nlohmann::ordered_json &json)
{
    const auto &event = jsonfield::asObject(json, "o evento");
    MarketPlaceEvents e;
    e.id = jsonfield::optText(event, "id");
    e.code = jsonfield::optText(event, "code");
    e.orderId = jsonfield::optText(event, "orderId");
    e.createdAt = jsonfield::optText(event, "createdAt");
    // Without metadata, cancelOrigin keeps its default empty text.
    if (const auto *metadata = jsonfield::object(event, "metadata"))
        e.cancelOrigin = jsonfield::text(*metadata, "CANCEL_ORIGIN");
    return e;
}

} // namespace zelmo
