import QtQuick
import Zelmo
import Zelmo.Ui

// A one-line text field in the app's look: a rounded border that takes `focusColor`
// while the field has the keyboard, and the hint (placeholderText) while it is empty.
// Screen readers name it by `description`, else by its hint.
TextBox {
    id: field

    property color focusColor: Theme.blueGrey

    implicitHeight: 48
    leftPadding: 14
    rightPadding: 14

    background: Rectangle {
        radius: 10
        color: field.enabled ? Theme.surface : "#F3F5F6"
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? field.focusColor : "#CDD3D8"
    }
}
