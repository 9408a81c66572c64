import QtQuick
import Zelmo
import Zelmo.Ui

// The build the printers and brands screens share: the title bar, the search field with
// its cross, "Atualizar", and the list of cards (or the reload notice). The screen hands
// in its controller and its card as `delegate`; a card chooses with controller.choose(index).
// Keys: Ctrl+F searches, the arrows move through the cards, Enter chooses, Escape goes back.
Rectangle {
    id: screen

    required property var controller
    property string title
    property alias delegate: list.delegate
    property bool stackActive: false

    color: Theme.errorBackground

    Connections {
        target: screen.controller
        function onSearchReset() { search.reset() }
    }

    Shortcut {
        sequence: StandardKey.Find
        enabled: screen.stackActive
        onActivated: search.forceActiveFocus()
    }
    Shortcut {
        sequence: "Escape"
        enabled: screen.stackActive
        onActivated: screen.controller.back()
    }

    PageTitleBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: screen.title
        onBack: screen.controller.back()
    }

    Row {
        id: tools
        anchors { left: parent.left; right: parent.right; top: bar.bottom; margins: 16 }
        spacing: 12

        SearchField {
            id: search
            objectName: "searchField"
            width: tools.width - refresh.width - tools.spacing
            placeholderText: "Buscar por Nome"
            onEdited: (text) => screen.controller.searchByName(text)
            onCleared: screen.controller.clearSearch()
            Keys.onDownPressed: { list.forceActiveFocus(); list.currentIndex = 0 }
            Keys.onReturnPressed: { list.forceActiveFocus(); list.currentIndex = 0 }
        }
        AppButton {
            id: refresh
            objectName: "refreshButton"
            text: "Atualizar"
            glyph: "refresh"
            fill: Theme.red
            enabled: !screen.controller.reloading
            onClicked: screen.controller.refreshData()
        }
    }

    Column {
        objectName: "reloadingNotice"
        visible: screen.controller.reloading
        anchors.centerIn: list
        spacing: 12
        ThreeDotWave { anchors.horizontalCenter: parent.horizontalCenter }
        AppText { text: "Atualizando..."; color: Theme.textGrey }
    }

    ListView {
        id: list
        objectName: "entryList"
        visible: !screen.controller.reloading
        anchors { left: parent.left; right: parent.right; top: tools.bottom; bottom: parent.bottom
                  topMargin: 16; leftMargin: 16; rightMargin: 16 }
        clip: true
        spacing: 12
        model: screen.controller.model
        currentIndex: -1
        keyNavigationEnabled: true
        boundsBehavior: Flickable.StopAtBounds
        Keys.onReturnPressed: screen.controller.choose(currentIndex)
        Keys.onEnterPressed: screen.controller.choose(currentIndex)
        Keys.onUpPressed: (event) => {
            if (currentIndex <= 0) search.forceActiveFocus()
            else event.accepted = false
        }
        footer: Item { width: 1; height: 16 }
    }
    AppScrollBar { flickable: list }
}
