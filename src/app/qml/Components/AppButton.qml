import QtQuick
import Zelmo
import Zelmo.Ui

// A button without ink or hover tint: a filled or a text button, optionally with a glyph
// before its caption. Screen readers name it by its caption; a button without one (only
// a glyph) says what it does in `description`.
Clickable {
    id: button

    property color fill: Theme.red
    property color textColor: "white"
    property string glyph
    property real textSize: MyApp.fontSizeBody
    property int weight: Font.DemiBold
    property real radius: 12
    property real sidePadding: 16
    property string description

    Accessible.name: description !== "" ? description : text

    implicitHeight: 46
    implicitWidth: content.implicitWidth + 2 * sidePadding

    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: Rectangle {
        radius: button.radius
        color: button.fill
        border.width: button.visualFocus ? 2 : 0
        border.color: Theme.blueGrey
    }

    contentItem: Item {
        implicitWidth: content.implicitWidth
        implicitHeight: content.implicitHeight

        Row {
            id: content
            anchors.centerIn: parent
            spacing: 8

            Icon {
                visible: button.glyph !== ""
                name: button.glyph
                size: Math.round(button.textSize * 1.3)
                color: button.textColor
                anchors.verticalCenter: parent.verticalCenter
            }
            AppText {
                Accessible.ignored: true
                objectName: button.objectName ? button.objectName + "Text" : ""
                text: button.text
                size: button.textSize
                color: button.textColor
                font.weight: button.weight
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
