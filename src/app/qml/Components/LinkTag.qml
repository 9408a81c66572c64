import QtQuick
import Zelmo
import Zelmo.Ui

// The product link tag: "Vinculado", "Isento de vínculo" or "Não vinculado", by `kind`
// (0 linked, 1 exempt, 2 not linked; the order of ProductDetailsController.Tag).
StatusTag {
    property int kind: 2

    glyph: kind === 0 ? "check_circle" : kind === 1 ? "verified" : "error"
    text: kind === 0 ? "Vinculado" : kind === 1 ? "Isento de vínculo" : "Não vinculado"
    tint: kind === 0 ? Theme.green : kind === 1 ? "#38604F" : Theme.red
}
