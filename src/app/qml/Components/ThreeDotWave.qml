import QtQuick
import Zelmo

// Three dots rising one after the other, as a wave.
Item {
    id: wave

    property real size: 36
    property color color: Theme.red
    readonly property real dot: size / 4

    implicitWidth: size * 1.6
    implicitHeight: size

    Repeater {
        model: 3
        Rectangle {
            id: dotItem
            required property int index
            width: wave.dot
            height: wave.dot
            radius: wave.dot / 2
            color: wave.color
            x: index * (wave.width - wave.dot) / 2
            y: (wave.height - wave.dot) / 2

            SequentialAnimation on y {
                loops: Animation.Infinite
                running: wave.visible
                PauseAnimation { duration: dotItem.index * 140 }
                NumberAnimation {
                    from: (wave.height - wave.dot) / 2; to: 0
                    duration: 280; easing.type: Easing.OutQuad
                }
                NumberAnimation {
                    from: 0; to: (wave.height - wave.dot) / 2
                    duration: 280; easing.type: Easing.InQuad
                }
                PauseAnimation { duration: (2 - dotItem.index) * 140 + 200 }
            }
        }
    }
}
