import QtQuick
import Zelmo

// A horizontal slider from `from` to `to`. Dragging or pressing the track moves it, and so
// do the arrow keys, Page Up / Page Down, Home and End (a tenth of the range per arrow
// unless `stepSize` says otherwise); each move by the user says `moved()`. `pressed`
// holds while the pointer holds it.
Item {
    id: slider

    property real from: 0
    property real to: 1
    property real value: 0
    property real stepSize: 0
    property bool pressed: false
    readonly property real position: to > from ? Math.max(0, Math.min(1, (value - from) / (to - from))) : 0
    // What screen readers read as the range.
    readonly property real minimumValue: from
    readonly property real maximumValue: to

    signal moved()

    implicitWidth: 200
    implicitHeight: 32
    activeFocusOnTab: true

    Accessible.role: Accessible.Slider
    Accessible.focusable: true
    Accessible.onIncreaseAction: slider.step(1)
    Accessible.onDecreaseAction: slider.step(-1)

    function setValue(next) {
        const bounded = Math.max(Math.min(from, to), Math.min(Math.max(from, to), next))
        const snapped = stepSize > 0 ? from + Math.round((bounded - from) / stepSize) * stepSize : bounded
        if (snapped === value)
            return
        value = snapped
        moved()
    }
    function step(count) {
        setValue(value + count * (stepSize > 0 ? stepSize : (to - from) / 10))
    }
    function setFromPointer(x) {
        const usable = width - knob.width
        setValue(from + (usable > 0 ? Math.max(0, Math.min(1, (x - knob.width / 2) / usable)) : 0) * (to - from))
    }

    Keys.onPressed: (event) => {
        switch (event.key) {
        case Qt.Key_Left: case Qt.Key_Down: step(-1); break
        case Qt.Key_Right: case Qt.Key_Up: step(1); break
        case Qt.Key_PageDown: step(-3); break
        case Qt.Key_PageUp: step(3); break
        case Qt.Key_Home: setValue(from); break
        case Qt.Key_End: setValue(to); break
        default: return
        }
        event.accepted = true
    }

    Rectangle {
        id: track
        anchors.verticalCenter: parent.verticalCenter
        x: knob.width / 2
        width: slider.width - knob.width
        height: 4
        radius: 2
        color: "#D5DADF"

        Rectangle {
            width: slider.position * parent.width
            height: parent.height
            radius: 2
            color: Theme.red
        }
    }
    Rectangle {
        id: knob
        anchors.verticalCenter: parent.verticalCenter
        x: slider.position * (slider.width - width)
        width: 20
        height: 20
        radius: 10
        color: slider.pressed ? Theme.redDark : Theme.red
        border.width: slider.activeFocus ? 3 : 0
        border.color: "#F7B7BF"
    }

    MouseArea {
        anchors.fill: parent
        preventStealing: true
        cursorShape: Qt.PointingHandCursor
        onPressed: (mouse) => {
            slider.forceActiveFocus(Qt.MouseFocusReason)
            slider.pressed = true
            slider.setFromPointer(mouse.x)
        }
        onPositionChanged: (mouse) => {
            if (pressed)
                slider.setFromPointer(mouse.x)
        }
        onReleased: slider.pressed = false
        onCanceled: slider.pressed = false
    }
}
