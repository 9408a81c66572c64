import QtQuick
import Zelmo

// A page opened as a sheet rising from the bottom edge; a click outside closes it.
AppPopup {
    id: sheet

    property int token
    property url source
    property var pageProperties: ({})

    objectName: "bottomSheet"
    x: 0
    y: parent.height - height
    width: parent.width
    height: Math.min(parent.height * 0.9, Math.max(loader.implicitHeight, 120) + topPadding)
    padding: 0
    topPadding: 20
    closePolicy: AppPopup.CloseOnEscape | AppPopup.CloseOnPressOutside

    scrim: Theme.scrim

    enter: NumberAnimation { target: sheet; property: "y"; from: sheet.parent.height; to: sheet.parent.height - sheet.height; duration: 260; easing.type: Easing.OutCubic }
    exit: NumberAnimation { target: sheet; property: "y"; to: sheet.parent.height; duration: 200; easing.type: Easing.InCubic }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: 25
            color: Theme.surface
        }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 25
            color: Theme.surface
        }
        Rectangle {
            width: 40
            height: 4
            radius: 2
            color: Theme.line
            anchors { top: parent.top; topMargin: 8; horizontalCenter: parent.horizontalCenter }
        }
    }

    contentItem: Loader {
        id: loader
        Component.onCompleted: setSource(sheet.source, sheet.pageProperties)
    }
}
