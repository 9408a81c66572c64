import QtQuick
import Zelmo

// A block of the details screen: a white card with rounded corners, a thin border and a
// soft shadow around its column of content.
Rectangle {
    default property alias content: column.data
    property alias spacing: column.spacing

    implicitHeight: column.implicitHeight + 36
    radius: 20
    color: Theme.surface
    border.width: 1
    border.color: Theme.line

    SoftShadow { anchors.fill: parent; radius: parent.radius; z: -1; strength: 0.06 }

    Column {
        id: column
        x: 18; y: 18
        width: parent.width - 36
        spacing: 10
    }
}
