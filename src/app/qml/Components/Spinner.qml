import QtQuick
import Zelmo
import Zelmo.Ui

// A circular progress spinner: an arc of three quarters and a bit more, turning over its
// track.
ArcItem {
    id: spinner

    property bool running: visible

    implicitWidth: 40
    implicitHeight: 40
    color: Theme.blueGrey
    trackColor: "white"
    lineWidth: 4
    startAngle: 0
    spanAngle: 252

    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 1100
        loops: Animation.Infinite
        running: spinner.running
    }
}
