import QtQuick
import Zelmo
import Zelmo.Ui

// A chip: an icon and a bold text in one colour on that colour at 12 % opacity; the
// pending kind is grey with a small turning ring.
Rectangle {
    id: pill

    property string text
    property string icon
    property color tint: Theme.ink
    property bool pending: false
    property real textSize: MyApp.fontSizeBody - 2

    height: Math.round(textSize * 2)
    radius: height / 2
    width: pillRow.implicitWidth + 20
    color: pending ? "#EEEEEE" : Qt.rgba(tint.r, tint.g, tint.b, 0.12)

    Row {
        id: pillRow
        anchors.centerIn: parent
        spacing: 6
        // Made only for the pending kind: most chips never turn.
        Loader {
            active: pill.pending
            visible: active
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: Spinner {
                width: 14; height: 14; lineWidth: 2
                color: "#9E9E9E"; trackColor: "transparent"
            }
        }
        Icon {
            visible: !pill.pending && pill.icon !== ""
            name: pill.icon
            size: pill.textSize + 2
            color: pill.tint
            anchors.verticalCenter: parent.verticalCenter
        }
        AppText {
            text: pill.text
            size: pill.textSize
            font.weight: Font.Bold
            color: pill.pending ? "#757575" : pill.tint
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
