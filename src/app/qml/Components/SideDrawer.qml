import QtQuick
import Zelmo

// A panel that slides in from the window's left edge over a dimmed page. A press beside it
// or Escape slides it back; so does a swipe to the left. `position` goes from 0 (hidden) to
// 1 (all in).
AppPopup {
    id: drawer

    property real position: 0

    x: -width * (1 - position)
    y: 0
    height: parent ? parent.height : 0
    scrim: Qt.rgba(0, 0, 0, 0.5 * position)

    enter: NumberAnimation { target: drawer; property: "position"; to: 1; duration: 220; easing.type: Easing.OutCubic }
    exit: NumberAnimation { target: drawer; property: "position"; to: 0; duration: 180; easing.type: Easing.InCubic }

    // A swipe to the left closes it.
    DragHandler {
        target: null
        xAxis.enabled: true
        yAxis.enabled: false
        onActiveChanged: {
            if (!active && translation.x < -drawer.width / 4)
                drawer.close()
        }
    }
}
