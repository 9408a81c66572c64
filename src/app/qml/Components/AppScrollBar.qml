import QtQuick
import Zelmo

// A thin vertical bar at the right edge of `flickable` while its content is taller than it:
// it shows where the view is while the view moves or the pointer is over it (and a moment
// after), and dragging it (or pressing its track) scrolls.
Item {
    id: bar

    required property Flickable flickable

    readonly property real ratio: flickable && flickable.contentHeight > 0 ? Math.min(1, flickable.height / flickable.contentHeight) : 1

    parent: flickable
    visible: flickable && flickable.visible && ratio < 1
    x: flickable ? flickable.width - width : 0
    y: 0
    z: 10
    width: 12
    height: flickable ? flickable.height : 0
    Accessible.ignored: true

    function scrollTo(handleY) {
        const range = flickable.contentHeight - flickable.height
        const track = height - handle.height
        if (range <= 0 || track <= 0)
            return
        flickable.contentY = flickable.originY + Math.max(0, Math.min(range, handleY / track * range))
    }

    Rectangle {
        id: handle
        x: bar.width - width - 3
        width: area.containsMouse || area.pressed ? 8 : 5
        radius: width / 2
        height: Math.max(24, bar.height * bar.ratio)
        y: {
            if (!bar.flickable)
                return 0
            const range = bar.flickable.contentHeight - bar.flickable.height
            const position = range > 0 ? (bar.flickable.contentY - bar.flickable.originY) / range : 0
            return Math.max(0, Math.min(1, position)) * (bar.height - height)
        }
        color: area.pressed ? "#8A939C" : "#B5BCC3"
        readonly property bool active: bar.flickable && (bar.flickable.moving || area.containsMouse || area.pressed)
        opacity: active || linger.running ? 1 : 0
        Behavior on width { NumberAnimation { duration: 120 } }
        Behavior on opacity { NumberAnimation { duration: 250 } }
        onActiveChanged: if (!active) linger.restart()

        Timer { id: linger; interval: 800 }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true
        property real grab: 0
        onPressed: (mouse) => {
            if (mouse.y >= handle.y && mouse.y <= handle.y + handle.height) {
                grab = mouse.y - handle.y
            } else {
                grab = handle.height / 2
                bar.scrollTo(mouse.y - grab)
            }
        }
        onPositionChanged: (mouse) => {
            if (pressed)
                bar.scrollTo(mouse.y - grab)
        }
    }
}
