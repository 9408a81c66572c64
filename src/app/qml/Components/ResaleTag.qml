import QtQuick
import Zelmo

// "Revenda": a product the shop resells as bought (it has a bar code).
StatusTag {
    glyph: "storefront"
    text: "Revenda"
    tint: "#00897B"
}
