import QtQuick
import Zelmo
import Zelmo.Ui

// The build the code and weight editors share: the title bar, the item's name and current
// code, the prompt, one centred field and "CANCELAR" / "CONFIRMAR". The screen hands in its
// controller and `format(oldText, newText)`, the rule each edit of the field passes through.
Rectangle {
    id: screen

    required property var controller
    property string title
    property string prompt
    property string hint
    property string glyph
    property string suffix
    property bool codePrefix: false
    property bool focusOnOpen: false
    property var format: function(oldText, newText) { return newText }
    // The page stack sets it while the screen is in front; shown in a sheet, it stays false
    // (and Escape is left to the sheet).
    property bool stackActive: false

    color: Theme.errorBackground

    function cancel() {
        const hadFocus = field.activeFocus
        field.focus = false
        screen.forceActiveFocus()
        screen.controller.pop(hadFocus)
    }
    function confirm() {
        if (!screen.controller.submitEnabled)
            return
        field.focus = false
        screen.forceActiveFocus()
        screen.controller.submit()
    }

    // Once the screen is in the window: the field takes the focus.
    Component.onCompleted: if (focusOnOpen) Qt.callLater(() => field.forceActiveFocus())

    Shortcut {
        sequence: "Escape"
        enabled: screen.stackActive
        onActivated: screen.cancel()
    }

    PageTitleBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: screen.title
        onBack: screen.cancel()
    }

    Column {
        anchors { top: bar.bottom; topMargin: 20; horizontalCenter: parent.horizontalCenter }
        width: Math.min(560, screen.width - 32)
        spacing: 16

        Rectangle {
            objectName: "productHeader"
            width: parent.width
            height: 76
            radius: 14
            color: Theme.surface
            border.color: Theme.line
            Row {
                anchors { fill: parent; margins: 16 }
                spacing: 12
                Icon { name: "inventory_2"; size: 30; color: Theme.red; anchors.verticalCenter: parent.verticalCenter }
                Column {
                    width: parent.width - 50
                    anchors.verticalCenter: parent.verticalCenter
                    AppText {
                        objectName: "headerName"
                        width: parent.width
                        text: screen.controller.name
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.weight: Font.DemiBold
                    }
                    AppText {
                        objectName: "headerCode"
                        text: "Cód. PDV: " + screen.controller.externalCode
                        size: MyApp.fontSizeBody - 2
                        color: Theme.textGrey
                    }
                }
            }
        }

        Rectangle {
            width: parent.width
            height: inputColumn.height + 40
            radius: 14
            color: Theme.surface
            border.color: Theme.line
            Column {
                id: inputColumn
                x: 20
                y: 20
                width: parent.width - 40
                spacing: 16
                AppText {
                    objectName: "prompt"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: screen.prompt
                    font.weight: Font.DemiBold
                }
                TextBox {
                    id: field
                    objectName: "editorField"
                    property string lastText
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(320, parent.width)
                    implicitHeight: 52
                    horizontalAlignment: TextInput.AlignHCenter
                    leftPadding: 48
                    rightPadding: 48
                    placeholderText: screen.hint
                    placeholderTextColor: Theme.muted
                    color: Theme.ink
                    font.family: MyApp.fontFamily
                    font.pixelSize: Math.round((MyApp.fontSizeTitle + 2) * MyApp.textScale)
                    inputMethodHints: Qt.ImhDigitsOnly
                    description: screen.hint
                    background: Rectangle {
                        radius: 12
                        color: Theme.surface
                        border.width: field.activeFocus ? 2 : 1
                        border.color: field.activeFocus ? Theme.red : Theme.line
                    }
                    onTextEdited: {
                        const next = screen.format(lastText, text)
                        if (next !== text) {
                            text = next
                            cursorPosition = next.length
                        }
                        lastText = text
                        screen.controller.text = text
                    }
                    Keys.onReturnPressed: screen.confirm()
                    Keys.onEnterPressed: screen.confirm()

                    Icon {
                        visible: screen.glyph !== ""
                        anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
                        name: screen.glyph
                        size: 22
                        color: Theme.muted
                    }
                    CodPdvIcon {
                        visible: screen.codePrefix
                        anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
                        color: Theme.muted
                        size: 12
                    }
                    AppText {
                        visible: screen.suffix !== ""
                        anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                        text: screen.suffix
                        color: Theme.textGrey
                    }
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 12
                    AppButton {
                        objectName: "cancelButton"
                        width: 150
                        text: "CANCELAR"
                        glyph: "close"
                        fill: Theme.surface
                        textColor: Theme.textGrey
                        onClicked: screen.cancel()
                    }
                    AppButton {
                        objectName: "confirmButton"
                        width: 150
                        text: "CONFIRMAR"
                        glyph: "check"
                        enabled: screen.controller.submitEnabled
                        opacity: enabled ? 1 : 0.45
                        fill: Theme.green
                        onClicked: screen.confirm()
                    }
                }
            }
        }
    }
}
