import QtQuick
import QtQuick.Controls.Basic
import Zelmo
import Zelmo.Ui

// A one-line text field in the app's look: a rounded border that takes `focusColor`
// while the field has the keyboard, and the hint (placeholderText) while it is empty.
// Screen readers name it by `description`, else by its hint.
TextField {
    id: field

    property color focusColor: Theme.blueGrey
    property string description

    Accessible.name: description !== "" ? description : placeholderText

    implicitHeight: 48
    leftPadding: 14
    rightPadding: 14
    font.family: MyApp.fontFamily
    font.pixelSize: Math.round(MyApp.fontSizeBody * MyApp.textScale)
    color: enabled ? Theme.ink : Theme.textGrey
    placeholderTextColor: Theme.muted
    selectByMouse: true

    background: Rectangle {
        radius: 10
        color: field.enabled ? Theme.surface : "#F3F5F6"
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? field.focusColor : "#CDD3D8"
    }
}
