#pragma once
// One order event of the iFood poll ("PLC" new order, "CFM", "PRS", "RTP", "DSP", "CON",
// "CAN"). The acknowledgment sends its id back.

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace zelmo {

struct MarketPlaceEvents {
    std::optional<QString> id;
    std::optional<QString> code;
    std::optional<QString> orderId;
    std::optional<QString> createdAt;   // ISO-8601
    QString cancelOrigin;               // metadata "CANCEL_ORIGIN"; "" when not given

    // Reads one element of the poll answer; throws jsonfield::JsonFieldError when it is not an
    // object or a field has the wrong type.
    static MarketPlaceEvents fromJson(const nlohmann::ordered_json &json);
    bool operator==(const MarketPlaceEvents &) const = default;
};

} // namespace zelmo
