import QtQuick
import Zelmo

// An on/off switch: a track that turns green with its knob to the right while `checked`.
// A click flips it (unless it is not `checkable`: then the owner decides in onClicked).
Clickable {
    id: control

    checkable: true
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    implicitWidth: 52
    implicitHeight: 32

    HoverHandler { cursorShape: Qt.PointingHandCursor }

    Rectangle {
        id: track
        anchors.centerIn: parent
        width: 46
        height: 26
        radius: height / 2
        color: control.checked ? Theme.green : "#C5CBD1"
        border.width: control.visualFocus ? 2 : 0
        border.color: Theme.blueGrey
        opacity: control.enabled ? 1 : 0.5
        Behavior on color { ColorAnimation { duration: 120 } }

        Rectangle {
            width: 20
            height: 20
            radius: 10
            y: 3
            x: control.checked ? track.width - width - 3 : 3
            color: "white"
            Behavior on x { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
        }
    }
}
