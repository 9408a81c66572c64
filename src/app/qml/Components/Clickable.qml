import QtQuick

// What every pressable thing of the app is built on. A press released inside it clicks it,
// and so do Space, Enter and Return while it has the keyboard (it takes the keyboard by Tab
// unless `focusPolicy` says otherwise). A `checkable` one flips `checked` and says
// `toggled()` before `clicked()`. Its `background` fills it from behind; its `contentItem`
// sits inside the paddings. Screen readers see a button (a check box when checkable) named
// by `text` unless it is named otherwise.
Item {
    id: control

    property string text
    property bool checkable: false
    property bool checked: false
    property int focusPolicy: Qt.TabFocus
    property bool hoverEnabled: true
    readonly property bool hovered: hoverEnabled && area.containsMouse
    readonly property bool pressed: area.pressed || keyDown
    readonly property bool down: pressed
    // The focus frame shows only for the keyboard's focus.
    readonly property bool visualFocus: activeFocus && !focusByMouse
    property bool focusByMouse: false

    property real padding: 0
    property real leftPadding: padding
    property real rightPadding: padding
    property real topPadding: padding
    property real bottomPadding: padding
    readonly property real availableWidth: Math.max(0, width - leftPadding - rightPadding)
    readonly property real availableHeight: Math.max(0, height - topPadding - bottomPadding)

    property Item background: null
    property Item contentItem: null

    signal clicked()
    signal toggled()

    property bool keyDown: false

    implicitWidth: Math.max(background ? background.implicitWidth : 0,
                            (contentItem ? contentItem.implicitWidth : 0) + leftPadding + rightPadding)
    implicitHeight: Math.max(background ? background.implicitHeight : 0,
                             (contentItem ? contentItem.implicitHeight : 0) + topPadding + bottomPadding)

    activeFocusOnTab: (focusPolicy & Qt.TabFocus) === Qt.TabFocus && enabled

    Accessible.role: checkable ? Accessible.CheckBox : Accessible.Button
    Accessible.name: text
    Accessible.focusable: activeFocusOnTab
    Accessible.checkable: checkable
    Accessible.checked: checked
    Accessible.onPressAction: control.click()
    Accessible.onToggleAction: control.click()

    // Clicks it as a press would.
    function click() {
        if (!enabled)
            return
        if (checkable) {
            checked = !checked
            toggled()
        }
        clicked()
    }

    onBackgroundChanged: {
        if (!background)
            return
        background.parent = control
        background.z = -2
        background.x = 0
        background.y = 0
        background.width = Qt.binding(function() { return control.width })
        background.height = Qt.binding(function() { return control.height })
    }
    onContentItemChanged: {
        if (!contentItem)
            return
        contentItem.parent = control
        contentItem.x = Qt.binding(function() { return control.leftPadding })
        contentItem.y = Qt.binding(function() { return control.topPadding })
        contentItem.width = Qt.binding(function() { return control.availableWidth })
        contentItem.height = Qt.binding(function() { return control.availableHeight })
    }
    onActiveFocusChanged: {
        if (!activeFocus) {
            keyDown = false
            focusByMouse = false
        }
    }

    Keys.onPressed: (event) => {
        if (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
            return
        if (event.modifiers & ~Qt.KeypadModifier)
            return
        event.accepted = true
        if (!event.isAutoRepeat) {
            focusByMouse = false
            keyDown = true
        }
    }
    Keys.onReleased: (event) => {
        if (!keyDown || (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter))
            return
        event.accepted = true
        if (event.isAutoRepeat)
            return
        keyDown = false
        control.click()
    }

    // Below the content, so that a control inside it takes its own presses.
    MouseArea {
        id: area
        z: -1
        anchors.fill: parent
        enabled: control.enabled
        hoverEnabled: control.hoverEnabled
        onPressed: {
            if ((control.focusPolicy & Qt.ClickFocus) === Qt.ClickFocus) {
                control.focusByMouse = true
                control.forceActiveFocus(Qt.MouseFocusReason)
            }
        }
        onClicked: control.click()
    }
}
