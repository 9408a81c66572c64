import QtQuick

// A soft shadow under a rounded card, drawn without shader effects so that it looks the
// same on every renderer.
Item {
    id: shadow

    property real radius: 24
    property int spread: 14
    property real strength: 0.10
    property real offsetY: 6

    Repeater {
        model: shadow.spread
        Rectangle {
            required property int index
            readonly property real grow: shadow.spread - index
            x: -grow
            y: -grow + shadow.offsetY
            width: shadow.width + 2 * grow
            height: shadow.height + 2 * grow
            radius: shadow.radius + grow
            color: Qt.rgba(0.06, 0.08, 0.1, shadow.strength / shadow.spread * 1.6)
        }
    }
}
