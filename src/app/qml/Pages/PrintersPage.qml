import QtQuick
import Zelmo
import Zelmo.Ui

// The printer for order copies and fiscal documents: a card per printer (name and port);
// the chosen one is marked "Selecionada".
PickListScreen {
    id: page

    objectName: "PrintersPage"
    title: "IMPRESSORAS"
    controller: PrintersController { ui: AppUi }

    delegate: Clickable {
        id: card

        required property int index
        required property string title
        required property string subtitle
        required property bool selected

        objectName: "printerCard" + index
        width: ListView.view.width
        implicitHeight: 72
        focusPolicy: Qt.TabFocus
        Accessible.name: title + ", " + subtitle + (selected ? ", Selecionada" : "")
        onClicked: page.controller.choose(index)

        background: Rectangle {
            radius: 14
            color: Theme.surface
            border.width: card.selected || card.ListView.isCurrentItem ? 2 : 1
            border.color: card.selected ? Theme.green : card.ListView.isCurrentItem ? Theme.blueGrey : Theme.line
        }
        contentItem: Item {
            Icon {
                id: icon
                anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                name: "print"
                size: 28
                color: card.selected ? Theme.green : Theme.textGrey
            }
            Column {
                anchors { left: icon.right; leftMargin: 14; right: badge.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
                spacing: 2
                AppText {
                    width: parent.width
                    text: card.title
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.weight: Font.DemiBold
                }
                AppText { text: card.subtitle; color: Theme.textGrey; size: MyApp.fontSizeBody - 2 }
            }
            StatusTag {
                id: badge
                objectName: card.selected ? "selectedMark" : ""
                visible: card.selected
                anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                glyph: "check"
                text: "Selecionada"
                tint: Theme.green
            }
        }
    }
}
