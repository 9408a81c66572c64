#include "core/records/ifoodevents.h"

#include "core/records/ifoodfields.h"

namespace zelmo {

MarketPlaceEvents MarketPlaceEvents::fromJson(const nlohmann::ordered_json &json)
{
    const auto &event = fields::asObject(json, "o evento");
    MarketPlaceEvents e;
    e.id = fields::optText(event, "id");
    e.code = fields::optText(event, "code");
    e.orderId = fields::optText(event, "orderId");
    e.createdAt = fields::optText(event, "createdAt");
    if (const auto *metadata = fields::object(event, "metadata"))
        e.cancelOrigin = fields::text(*metadata, "CANCEL_ORIGIN");
    return e;
}

} // namespace zelmo
