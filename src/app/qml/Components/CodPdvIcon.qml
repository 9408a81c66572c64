import QtQuick
import Zelmo
import Zelmo.Ui

// The two-line mark that stands for the local product code: "COD." over "PDV".
Column {
    id: mark

    property color color: Theme.red
    property real size: 12

    spacing: 0
    Accessible.ignored: true

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: "COD."
        font.family: MyApp.fontFamily
        font.pixelSize: Math.max(1, Math.round(mark.size - 4))
        font.weight: Font.Bold
        lineHeight: 1
        color: mark.color
        Accessible.ignored: true
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: "PDV"
        font.family: MyApp.fontFamily
        font.pixelSize: Math.round(mark.size)
        font.weight: Font.Bold
        lineHeight: 1
        color: mark.color
        Accessible.ignored: true
    }
}
