import QtQuick
import Zelmo
import Zelmo.Ui

// The acceptance window of a new order: a ring (radius 20, line 3) green for the part
// left, grey behind, with the whole minutes left in its centre.
Item {
    id: ring

    property real progress: 0
    property int minutes: 0
    property real shown: progress

    implicitWidth: 44
    implicitHeight: 44
    // No animation between two values: the part left moves by a hundredth every 4.8 s,
    // and a half-second animation for each step kept the window drawing most of the time
    // (a running animation makes every frame be drawn, shown or not).
    onShownChanged: canvas.requestPaint()

    Canvas {
        id: canvas
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.lineWidth = 3
            ctx.lineCap = "round"
            ctx.strokeStyle = "#E0E0E0"
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, 20, 0, 2 * Math.PI)
            ctx.stroke()
            if (ring.shown > 0) {
                ctx.strokeStyle = "#38604F"
                ctx.beginPath()
                ctx.arc(width / 2, height / 2, 20, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * ring.shown)
                ctx.stroke()
            }
        }
    }
    AppText {
        objectName: ring.objectName + "Minutes"
        anchors.centerIn: parent
        text: ring.minutes
        font.weight: Font.Bold
        Accessible.name: ring.minutes + " minutos para aceitar"
    }
}
