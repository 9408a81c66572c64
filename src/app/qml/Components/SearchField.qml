import QtQuick
import Zelmo
import Zelmo.Ui

// A search field: a magnifier in front, the hint, and a cross at the right end while
// `showClear` holds. Capital letters are asked of the input method. `edited` carries
// every change the user makes; `cleared` the cross.
TextBox {
    id: field

    property bool showClear: text !== ""
    signal edited(string text)
    signal cleared()

    // Empties the field and gives the keyboard focus back to the screen.
    function reset() {
        clear()
        focus = false
    }

    implicitHeight: 46
    leftPadding: 42
    rightPadding: showClear ? 44 : 14
    inputMethodHints: Qt.ImhPreferUppercase | Qt.ImhNoPredictiveText

    background: Rectangle {
        radius: 12
        color: Theme.surface
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? Theme.red : Theme.line
    }

    onTextEdited: edited(text)

    Icon {
        anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
        name: "search"
        size: 22
        color: Theme.muted
    }
    AppButton {
        objectName: field.objectName ? field.objectName + "Clear" : ""
        visible: field.showClear
        anchors { right: parent.right; rightMargin: 4; verticalCenter: parent.verticalCenter }
        width: 38
        height: 38
        sidePadding: 0
        glyph: "close"
        description: "Limpar busca"
        fill: "transparent"
        textColor: Theme.textGrey
        onClicked: field.cleared()
    }
}
