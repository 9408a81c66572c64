import QtQuick
import Zelmo
import Zelmo.Ui

// The difference between the iFood and the local price: green and up, red and down, or
// grey with a minus for none; an optional caption under it.
Column {
    id: badge

    property string text
    property int sign: 0
    property string caption

    spacing: 4

    StatusTag {
        objectName: badge.objectName ? badge.objectName + "Tag" : ""
        anchors.horizontalCenter: parent.horizontalCenter
        glyph: badge.sign > 0 ? "arrow_upward" : badge.sign < 0 ? "arrow_downward" : "remove"
        text: badge.text
        tint: badge.sign > 0 ? Theme.green : badge.sign < 0 ? Theme.red : Theme.muted
    }
    AppText {
        visible: badge.caption !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        text: badge.caption
        size: MyApp.fontSizeBody - 4
        color: Theme.textGrey
    }
}
