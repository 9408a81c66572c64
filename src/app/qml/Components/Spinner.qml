import QtQuick
import Zelmo

// A circular progress spinner: an arc turning over its track.
Item {
    id: spinner

    property color color: Theme.blueGrey
    property color trackColor: "white"
    property real lineWidth: 4
    property bool running: visible

    implicitWidth: 40
    implicitHeight: 40

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: spinner.lineWidth
        border.color: spinner.trackColor
    }

    Canvas {
        id: arc
        anchors.fill: parent
        antialiasing: true
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.lineWidth = spinner.lineWidth
            ctx.lineCap = "round"
            ctx.strokeStyle = spinner.color
            const r = (Math.min(width, height) - spinner.lineWidth) / 2
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, -Math.PI / 2, Math.PI * 0.9)
            ctx.stroke()
        }
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1100
            loops: Animation.Infinite
            running: spinner.running
        }
    }

    onColorChanged: arc.requestPaint()
}
