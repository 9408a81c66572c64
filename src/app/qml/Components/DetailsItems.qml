import QtQuick
import Zelmo
import Zelmo.Ui

// The order's lines: quantity, description and total, the options under "COMPLEMENTOS",
// the note, and on the accept tab the link tag of every line (an unlinked one opens the
// link sheet).
DetailsCard {
    id: card

    property var items: []
    property bool hasUnlinked: false
    signal linkPressed(int item, int option)

    objectName: "detailsItems"

    Item {
        width: parent.width
        height: 30
        AppText { anchors.verticalCenter: parent.verticalCenter; text: "Itens do Pedido"; font.weight: Font.Bold }
        Row {
            objectName: "unlinkedAlert"
            visible: card.hasUnlinked
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            spacing: 6
            Rectangle {
                width: 8; height: 8; radius: 4
                color: "#E53935"
                anchors.verticalCenter: parent.verticalCenter
                SequentialAnimation on opacity {
                    running: card.hasUnlinked
                    loops: Animation.Infinite
                    NumberAnimation { to: 0.25; duration: 600 }
                    NumberAnimation { to: 1; duration: 600 }
                }
            }
            AppText { text: "Produtos sem vínculo!"; color: "#B90D0D"; font.weight: Font.DemiBold }
        }
    }

    Repeater {
        model: card.items
        Column {
            id: itemBlock
            required property var modelData
            required property int index
            objectName: "itemLine_" + index
            width: card.width - 36
            spacing: 6

            Rectangle { visible: itemBlock.index > 0; width: parent.width; height: 1; color: Theme.line }
            Line {
                width: parent.width
                line: itemBlock.modelData
            }
            LinkTag {
                objectName: "itemTag_" + itemBlock.index
                tag: itemBlock.modelData.tag
                onTapped: card.linkPressed(itemBlock.index, -1)
            }
            AppText {
                visible: itemBlock.modelData.options.length > 0
                text: "COMPLEMENTOS"
                size: MyApp.fontSizeBody - 4
                color: Theme.muted
                font.weight: Font.Bold
                leftPadding: 12
            }
            Repeater {
                model: itemBlock.modelData.options
                Row {
                    id: optionRow
                    required property var modelData
                    required property int index
                    x: 12
                    spacing: 10
                    Rectangle { width: 2; height: optionColumn.height; color: Theme.line }
                    Column {
                        id: optionColumn
                        width: itemBlock.width - 24
                        spacing: 4
                        Line { width: parent.width; line: optionRow.modelData; option: true }
                        LinkTag {
                            objectName: "optionTag_" + itemBlock.index + "_" + optionRow.index
                            tag: optionRow.modelData.tag
                            small: true
                            onTapped: card.linkPressed(itemBlock.index, optionRow.index)
                        }
                    }
                }
            }
            Rectangle {
                visible: itemBlock.modelData.obs !== ""
                width: parent.width
                height: obsRow.implicitHeight + 16
                radius: 8
                color: "#F3F4F6"
                Rectangle { width: 3; height: parent.height; color: Theme.red }
                Row {
                    id: obsRow
                    x: 12; y: 8
                    spacing: 8
                    Icon { name: "chat_bubble_outline"; color: Theme.textGrey; size: 18 }
                    AppText { objectName: "itemNote_" + itemBlock.index; width: itemBlock.width - 50; wrapMode: Text.WordWrap; text: itemBlock.modelData.obs }
                }
            }
        }
    }

    component Line: Item {
        id: lineItem
        property var line
        property bool option: false
        height: Math.max(descriptionText.implicitHeight, 26)
        Rectangle {
            id: quantityPill
            visible: !lineItem.option
            width: visible ? quantityText.implicitWidth + 14 : 0
            height: 24; radius: 12
            color: "#ECEEF0"
            anchors.verticalCenter: parent.verticalCenter
            AppText { id: quantityText; anchors.centerIn: parent; text: lineItem.line.quantity; font.weight: Font.Bold; size: MyApp.fontSizeBody - 2 }
        }
        AppText {
            id: descriptionText
            anchors { left: quantityPill.right; leftMargin: lineItem.option ? 0 : 10; right: totalText.left; rightMargin: 10; verticalCenter: parent.verticalCenter }
            text: (lineItem.option ? lineItem.line.quantity + " " : "") + lineItem.line.description
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            size: lineItem.option ? MyApp.fontSizeBody - 2 : MyApp.fontSizeBody
        }
        AppText {
            id: totalText
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            text: lineItem.line.total
            font.weight: Font.DemiBold
            size: lineItem.option ? MyApp.fontSizeBody - 2 : MyApp.fontSizeBody
        }
    }

    component LinkTag: Clickable {
        id: tagButton
        property var tag
        property bool small: false
        visible: !!tag
        enabled: !!tag && tag.tappable
        width: tagPill.width
        height: tagPill.height
        focusPolicy: enabled ? Qt.TabFocus : Qt.NoFocus
        Accessible.role: enabled ? Accessible.Button : Accessible.StaticText
        Accessible.name: tag ? tag.text : ""
        onClicked: tapped()
        signal tapped()
        HoverHandler { enabled: tagButton.enabled; cursorShape: Qt.PointingHandCursor }
        // The chip sizes itself to its text; the tag takes its size.
        Pill {
            id: tagPill
            text: tagButton.tag ? tagButton.tag.text : ""
            icon: tagButton.tag ? tagButton.tag.icon : ""
            tint: tagButton.tag ? tagButton.tag.color : Theme.ink
            textSize: tagButton.small ? MyApp.fontSizeBody - 4 : MyApp.fontSizeBody - 2
            border.width: tagButton.activeFocus ? 2 : 0
            border.color: tint
        }
    }
}
