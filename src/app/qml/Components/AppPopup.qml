import QtQuick
import Zelmo

// A layer over the window: a dialog, a sheet or a side panel. open() puts it over everything
// opened before it and runs its `enter` animation; close() runs its `exit` animation, then
// hides it and says `closed()`. While a modal one is open, the window under it takes no
// press, hover or wheel, `scrim` colours it (transparent: nothing shows), and the pages'
// shortcuts rest (Layers.modalsOpen). `closePolicy` says whether Escape and a press outside
// close it. Its `background` fills it; its `contentItem` (or the items declared in it) sits
// inside the paddings. The keyboard goes to it while it is open and back where it was after.
FocusScope {
    id: popup

    enum ClosePolicy { NoAutoClose = 0, CloseOnEscape = 1, CloseOnPressOutside = 2 }

    property bool modal: true
    property color scrim: "transparent"
    property int closePolicy: AppPopup.CloseOnEscape | AppPopup.CloseOnPressOutside
    property Animation enter: null
    property Animation exit: null
    readonly property bool opened: phase === "opened"
    readonly property bool isPopupLayer: true

    property real padding: 0
    property real leftPadding: padding
    property real rightPadding: padding
    property real topPadding: padding
    property real bottomPadding: padding
    readonly property real availableWidth: Math.max(0, width - leftPadding - rightPadding)
    readonly property real availableHeight: Math.max(0, height - topPadding - bottomPadding)

    property Item background: null
    property Item contentItem: content
    default property alias contentData: content.data

    signal aboutToShow()
    signal aboutToHide()
    signal closed()

    // "" (closed), "opening", "opened" or "closing".
    property string phase: ""
    property Item focusBefore: null
    property bool countedModal: false

    visible: false
    z: 100
    implicitWidth: Math.max(background ? background.implicitWidth : 0,
                            (contentItem ? contentItem.implicitWidth : 0) + leftPadding + rightPadding)
    implicitHeight: Math.max(background ? background.implicitHeight : 0,
                             (contentItem ? contentItem.implicitHeight : 0) + topPadding + bottomPadding)

    function open() {
        if (phase === "opening" || phase === "opened")
            return
        if (exit && exit.running)
            exit.stop()
        const window = Window.window
        if (window && parent !== window.contentItem)
            parent = window.contentItem
        // Over the layers opened before it.
        Layers.raised += 1
        z = 100 + Layers.raised
        focusBefore = window ? window.activeFocusItem : null
        aboutToShow()
        countModal(true)
        visible = true
        forceActiveFocus()
        if (enter) {
            phase = "opening"
            enter.restart()
        } else {
            phase = "opened"
        }
    }

    function close() {
        if (phase === "" || phase === "closing")
            return
        if (enter && enter.running)
            enter.stop()
        aboutToHide()
        countModal(false)
        if (exit) {
            phase = "closing"
            exit.restart()
        } else {
            finishClosing()
        }
    }

    function finishClosing() {
        phase = ""
        visible = false
        if (focusBefore && focusBefore.visible)
            focusBefore.forceActiveFocus()
        focusBefore = null
        closed()
    }

    function countModal(counted) {
        if (counted === countedModal || (counted && !modal))
            return
        countedModal = counted
        Layers.modalsOpen += counted ? 1 : -1
    }

    Connections {
        target: popup.enter
        function onFinished() {
            if (popup.phase === "opening")
                popup.phase = "opened"
        }
    }
    Connections {
        target: popup.exit
        function onFinished() {
            if (popup.phase === "closing")
                popup.finishClosing()
        }
    }
    Component.onDestruction: countModal(false)

    onBackgroundChanged: {
        if (!background)
            return
        background.parent = popup
        background.z = -1
        background.x = 0
        background.y = 0
        background.width = Qt.binding(function() { return popup.width })
        background.height = Qt.binding(function() { return popup.height })
    }
    onContentItemChanged: place(contentItem)
    Component.onCompleted: place(contentItem)
    function place(item) {
        if (!item)
            return
        if (item === content)
            return
        content.visible = false
        item.parent = popup
        item.x = Qt.binding(function() { return popup.leftPadding })
        item.y = Qt.binding(function() { return popup.topPadding })
        item.width = Qt.binding(function() { return popup.availableWidth })
        item.height = Qt.binding(function() { return popup.availableHeight })
    }

    Keys.onEscapePressed: (event) => {
        if (popup.closePolicy & AppPopup.CloseOnEscape)
            popup.close()
        event.accepted = true
    }

    // The window behind it: well past the popup's own edges, so that a popup scaled or moved
    // by its animations still covers the whole window.
    Item {
        id: behind
        z: -2
        visible: popup.modal
        readonly property real reach: popup.parent ? Math.max(popup.parent.width, popup.parent.height) : 0
        x: -popup.x - reach
        y: -popup.y - reach
        width: (popup.parent ? popup.parent.width : 0) + 2 * reach
        height: (popup.parent ? popup.parent.height : 0) + 2 * reach

        Rectangle {
            anchors.fill: parent
            color: popup.scrim
            visible: popup.scrim.a > 0
        }
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
            onPressed: (mouse) => {
                mouse.accepted = true
                if (popup.closePolicy & AppPopup.CloseOnPressOutside)
                    popup.close()
            }
            onWheel: (wheel) => { wheel.accepted = true }
        }
    }

    Item {
        id: content
        x: popup.leftPadding
        y: popup.topPadding
        width: popup.availableWidth
        height: popup.availableHeight
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
}
