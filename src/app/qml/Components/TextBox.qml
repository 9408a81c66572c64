import QtQuick
import Zelmo
import Zelmo.Ui

// The one-line text input every field of the app is built on: the text inside the paddings
// over its `background`, the hint (placeholderText) while it is empty, and a press anywhere
// on it putting the keyboard there. Screen readers name it by `description`, else by its
// hint; a password field says it is one. Enter and Return say `accepted()` (when the
// validator takes the text) and go on to the items around it; so do Up and Down.
FocusScope {
    id: box

    property alias text: input.text
    property string placeholderText
    property color placeholderTextColor: Theme.muted
    property string description
    property alias echoMode: input.echoMode
    property alias passwordCharacter: input.passwordCharacter
    property alias validator: input.validator
    property alias inputMethodHints: input.inputMethodHints
    property alias maximumLength: input.maximumLength
    property alias readOnly: input.readOnly
    property alias selectByMouse: input.selectByMouse
    property alias horizontalAlignment: input.horizontalAlignment
    property alias cursorPosition: input.cursorPosition
    readonly property alias acceptableInput: input.acceptableInput
    readonly property alias inputItem: input
    property color color: enabled ? Theme.ink : Theme.textGrey
    property font font
    font.family: MyApp.fontFamily
    font.pixelSize: Math.round(MyApp.fontSizeBody * MyApp.textScale)

    property real padding: 0
    property real leftPadding: padding
    property real rightPadding: padding
    property real topPadding: padding
    property real bottomPadding: padding

    property Item background: null

    signal accepted()
    signal editingFinished()
    signal textEdited()

    function clear() { input.clear() }
    function selectAll() { input.selectAll() }

    implicitWidth: 200
    implicitHeight: Math.max(background ? background.implicitHeight : 0,
                             input.implicitHeight + topPadding + bottomPadding)

    onBackgroundChanged: {
        if (!background)
            return
        background.parent = box
        background.z = -2
        background.x = 0
        background.y = 0
        background.width = Qt.binding(function() { return box.width })
        background.height = Qt.binding(function() { return box.height })
    }

    // A press beside the text (on its icon or its padding) still puts the keyboard there.
    MouseArea {
        z: -1
        anchors.fill: parent
        cursorShape: Qt.IBeamCursor
        onPressed: input.forceActiveFocus(Qt.MouseFocusReason)
    }

    TextInput {
        id: input

        x: box.leftPadding
        y: box.topPadding
        width: Math.max(0, box.width - box.leftPadding - box.rightPadding)
        height: Math.max(0, box.height - box.topPadding - box.bottomPadding)
        focus: true
        activeFocusOnTab: true
        clip: true
        verticalAlignment: TextInput.AlignVCenter
        selectByMouse: true
        font: box.font
        color: box.color
        selectionColor: "#B3CDE0"
        selectedTextColor: Theme.ink
        Accessible.name: box.description !== "" ? box.description : box.placeholderText

        onAccepted: box.accepted()
        onEditingFinished: box.editingFinished()
        onTextEdited: box.textEdited()

        Text {
            anchors.fill: parent
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: input.horizontalAlignment
            visible: input.text === "" && input.preeditText === ""
            text: box.placeholderText
            font: box.font
            color: box.placeholderTextColor
            elide: Text.ElideRight
            textFormat: Text.PlainText
            Accessible.ignored: true
        }
    }
}
