import QtQuick
import Zelmo
import Zelmo.Ui

// The details header: number and customer, the print button, the hidden-customer notice,
// the type, times and locator, and the chips.
DetailsCard {
    id: card

    property var header: ({})
    signal printPressed()

    objectName: "detailsHeader"

    Item {
        width: parent.width
        height: Math.max(titleRow.implicitHeight, 36)
        Row {
            id: titleRow
            anchors { left: parent.left; right: printButton.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
            AppText {
                objectName: "detailsNumber"
                text: card.header.numPedido || ""
                color: card.header.titleColor || Theme.ink
                font.weight: Font.Bold
                size: MyApp.fontSizeTitle + 2
            }
            AppText {
                objectName: "detailsCustomer"
                visible: card.header.showCustomer === true
                width: Math.max(0, titleRow.width - x)
                text: " • " + (card.header.customer || "")
                elide: Text.ElideRight
                maximumLineCount: 1
                color: card.header.titleColor || Theme.ink
                size: MyApp.fontSizeTitle + 2
            }
        }
        AppButton {
            id: printButton
            objectName: "detailsPrint"
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            visible: card.header.showPrint === true
            width: visible ? 36 : 0; height: 36; radius: 18
            sidePadding: 0
            fill: "black"
            description: "Imprimir pedido"
            contentItem: Item { Icon { anchors.centerIn: parent; name: "print"; size: 18; color: "white" } }
            onClicked: card.printPressed()
        }
    }

    Rectangle {
        objectName: "detailsHiddenNotice"
        visible: card.header.hidden === true
        width: parent.width
        height: hiddenColumn.implicitHeight + 20
        radius: 12
        color: "#FDECEC"
        Row {
            x: 12; y: 10
            spacing: 10
            Icon { name: "lock"; color: "#B90D0D" }
            Column {
                id: hiddenColumn
                AppText { text: "Aceite o pedido pra ver os dados do cliente"; color: "#B90D0D"; font.weight: Font.DemiBold }
                AppText {
                    width: card.width - 90
                    wrapMode: Text.WordWrap
                    text: "As informações do cliente estão ocultas até que o pedido seja aceito"
                    color: Theme.textGrey
                    size: MyApp.fontSizeBody - 2
                }
            }
        }
    }

    Flow {
        width: parent.width
        spacing: 12
        Row {
            spacing: 6
            Icon { name: card.header.isDelivery ? "motorcycle" : "shopping_bag"; color: Theme.textGrey; anchors.verticalCenter: parent.verticalCenter }
            AppText { objectName: "detailsType"; text: card.header.typeText || ""; color: Theme.textGrey }
        }
        Row {
            spacing: 6
            Icon { name: "access_time"; color: Theme.textGrey; anchors.verticalCenter: parent.verticalCenter }
            AppText { objectName: "detailsPlacedAt"; text: card.header.placedAt || ""; color: Theme.textGrey }
        }
        AppText { objectName: "detailsExpected"; visible: text !== ""; text: card.header.expected || ""; color: Theme.textGrey }
        AppText { objectName: "detailsLocator"; visible: text !== ""; text: card.header.localizador || ""; color: "#B90D0D"; font.weight: Font.DemiBold }
    }

    Flow {
        width: parent.width
        spacing: 8
        Pill {
            objectName: "detailsStatusChip"
            text: card.header.statusChip ? card.header.statusChip.text : ""
            icon: card.header.statusChip ? card.header.statusChip.icon : ""
            tint: card.header.statusChip ? card.header.statusChip.color : Theme.ink
        }
        Pill {
            objectName: "detailsInvoiceChip"
            visible: !!card.header.invoiceChip
            text: card.header.invoiceChip ? card.header.invoiceChip.text : ""
            icon: card.header.invoiceChip ? card.header.invoiceChip.icon : ""
            tint: card.header.invoiceChip ? card.header.invoiceChip.color : Theme.ink
        }
        Pill {
            visible: card.header.pendingDelivery === true
            pending: true
            text: "Confirmação de entrega pendente"
        }
    }
}
