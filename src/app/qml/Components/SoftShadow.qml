import QtQuick

// A soft shadow under a rounded card, drawn without shader effects so that it looks the
// same on every renderer: three bands, each a third of the spread wide, darker toward the
// card, as darkly as a stack of layers would draw them. The outer two are rings and only
// the inner one is filled, so the software renderer blends little under the card.
Item {
    id: shadow

    property real radius: 24
    property int spread: 14
    property real strength: 0.10
    property real offsetY: 6

    readonly property int layers: Math.min(3, Math.max(1, spread))
    // One layer's opacity; a band inside k layers shows 1 - (1 - a)^k of the shade.
    readonly property real layerAlpha: strength * 1.6 / layers

    // Three plain rectangles: a Repeater made a delegate model and its items under every card.
    Band { index: 0 }
    Band { index: 1 }
    Band { index: 2 }

    component Band: Rectangle {
        property int index
        readonly property real grow: shadow.spread * (shadow.layers - index) / shadow.layers
        readonly property bool inner: index === shadow.layers - 1
        readonly property color shade: Qt.rgba(0.06, 0.08, 0.1, 1 - Math.pow(1 - shadow.layerAlpha, index + 1))
        visible: index < shadow.layers
        x: -grow
        y: -grow + shadow.offsetY
        width: shadow.width + 2 * grow
        height: shadow.height + 2 * grow
        radius: shadow.radius + grow
        color: inner ? shade : "transparent"
        border.width: inner ? 0 : shadow.spread / shadow.layers
        border.color: shade
    }
}
