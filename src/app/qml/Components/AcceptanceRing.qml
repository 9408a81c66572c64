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
    ArcItem {
        anchors.centerIn: parent
        // A line of 3 on a circle of radius 20.
        width: 43
        height: 43
        lineWidth: 3
        trackColor: "#E0E0E0"
        color: "#38604F"
        spanAngle: 360 * ring.shown
    }
    AppText {
        objectName: ring.objectName + "Minutes"
        anchors.centerIn: parent
        text: ring.minutes
        font.weight: Font.Bold
        Accessible.name: ring.minutes + " minutos para aceitar"
    }
}
