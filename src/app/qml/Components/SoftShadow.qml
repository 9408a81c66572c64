import QtQuick

// A soft shadow under a rounded card, drawn without shader effects so that it looks the
// same on every renderer: three rounded layers, each a third of the spread wider, that
// together darken the middle as much as a finer stack would. Few layers keep a list of
// cards light (the software renderer draws and caches every rounded layer on its own).
Item {
    id: shadow

    property real radius: 24
    property int spread: 14
    property real strength: 0.10
    property real offsetY: 6

    readonly property int layers: Math.min(3, Math.max(1, spread))
    readonly property color layerColor: Qt.rgba(0.06, 0.08, 0.1, strength * 1.6 / layers)

    Repeater {
        model: shadow.layers
        Rectangle {
            required property int index
            readonly property real grow: shadow.spread * (shadow.layers - index) / shadow.layers
            x: -grow
            y: -grow + shadow.offsetY
            width: shadow.width + 2 * grow
            height: shadow.height + 2 * grow
            radius: shadow.radius + grow
            color: shadow.layerColor
        }
    }
}
