import QtQuick
import Zelmo
import Zelmo.Ui

// A short text under the item it is declared in, shown while `shown` holds after half a
// second (the pointer resting on a cut-off name, say). It is as wide as that item at most.
Rectangle {
    id: tip

    property string text
    property bool shown: false

    readonly property Item target: parent
    visible: opacity > 0
    opacity: shown && delay.passed && text !== "" ? 1 : 0
    z: 100
    y: target ? target.height + 4 : 0
    width: Math.min(label.implicitWidth + 16, target ? Math.max(target.width, 120) : 300)
    height: label.implicitHeight + 10
    radius: 6
    color: "#F2333A40"
    Accessible.ignored: true
    Behavior on opacity { NumberAnimation { duration: 120 } }

    Timer {
        id: delay
        property bool passed: false
        interval: 500
        running: tip.shown
        onTriggered: passed = true
    }
    onShownChanged: if (!shown) delay.passed = false

    Text {
        id: label
        x: 8
        y: 5
        width: tip.width - 16
        text: tip.text
        wrapMode: Text.WrapAnywhere
        font.family: MyApp.fontFamily
        font.pixelSize: Math.round((MyApp.fontSizeBody - 2) * MyApp.textScale)
        color: "white"
        textFormat: Text.PlainText
    }
}
