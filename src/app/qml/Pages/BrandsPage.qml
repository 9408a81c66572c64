import QtQuick
import Zelmo
import Zelmo.Ui

// The card brand used for automatic invoicing: a card per brand (name and type); the
// configured one has a light green card and a check mark.
PickListScreen {
    id: page

    objectName: "BrandsPage"
    title: "BANDEIRAS"
    controller: BrandsController { ui: AppUi }

    delegate: Clickable {
        id: card

        required property int index
        required property string title
        required property string subtitle
        required property bool selected

        objectName: "brandCard" + index
        width: ListView.view.width
        implicitHeight: 68
        focusPolicy: Qt.TabFocus
        Accessible.name: title + (subtitle !== "" ? ", " + subtitle : "") + (selected ? ", Selecionada" : "")
        onClicked: page.controller.choose(index)

        background: Rectangle {
            radius: 14
            color: card.selected ? "#E3F4EA" : Theme.surface
            border.width: card.ListView.isCurrentItem ? 2 : 1
            border.color: card.ListView.isCurrentItem ? Theme.blueGrey : Theme.line
        }
        contentItem: Item {
            Column {
                anchors { left: parent.left; leftMargin: 18; right: mark.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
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
            Icon {
                id: mark
                objectName: card.selected ? "selectedMark" : ""
                visible: card.selected
                anchors { right: parent.right; rightMargin: 18; verticalCenter: parent.verticalCenter }
                name: "check_circle"
                size: 26
                color: Theme.green
            }
        }
    }
}
