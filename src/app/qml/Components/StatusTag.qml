import QtQuick
import Zelmo
import Zelmo.Ui

// A small coloured tag with a glyph and a word ("Vinculado", "Revenda").
Rectangle {
    id: tag

    property string glyph
    property string text
    property color tint: Theme.green

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 8
    radius: 8
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.12)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Icon {
            visible: tag.glyph !== ""
            name: tag.glyph
            size: Math.round(MyApp.fontSizeBody)
            color: tag.tint
            anchors.verticalCenter: parent.verticalCenter
        }
        AppText {
            objectName: tag.objectName ? tag.objectName + "Text" : ""
            text: tag.text
            size: MyApp.fontSizeBody - 3
            font.weight: Font.DemiBold
            color: tag.tint
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
