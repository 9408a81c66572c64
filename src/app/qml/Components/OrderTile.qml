import QtQuick
import Zelmo
import Zelmo.Ui

// One order card of a tab, drawn from the roles of its OrderListModel row: the number and
// customer in the title colour, the type and time, the status chip, the chip row, the
// acceptance ring or print button, and the action row. It only asks: its tab runs what
// the buttons and a tap call for.
Rectangle {
    id: tile

    required property int index
    required property string orderId
    required property string numPedido
    required property string clienteNome
    required property bool showName
    required property color titleColor
    required property bool isDelivery
    required property string orderTime
    required property string statusText
    required property string statusIcon
    required property color statusColor
    required property int trailing
    required property int ringMinutes
    required property real progress
    required property var chips
    required property int invoice
    required property int action
    required property string actionText
    required property color actionColor
    required property bool asksInvoicePending
    required property color detailsColor
    property bool narrow: false

    signal actionPressed(int action)
    signal invoicePressed()
    signal printPressed()
    signal detailsOpened()

    // Enter on the focused card: its main action.
    function runMainAction() {
        if (action !== OrderListModel.NoAction)
            actionPressed(action)
    }

    objectName: "orderTile_" + orderId
    implicitHeight: body.implicitHeight + 32
    radius: 20
    color: Theme.surface
    border.width: activeFocus ? 2 : 1
    border.color: activeFocus ? titleColor : Theme.line
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: "Pedido " + numPedido + ", " + statusText
    Keys.onReturnPressed: runMainAction()
    Keys.onEnterPressed: runMainAction()

    // A light shadow: the cards stand 16 apart, and a wide one ran into a grey band between them.
    SoftShadow { anchors.fill: parent; radius: parent.radius; z: -1; spread: 6; strength: 0.07; offsetY: 2 }

    TapHandler { onTapped: tile.detailsOpened() }

    Column {
        id: body
        x: 18; y: 16
        width: parent.width - 36
        spacing: 10

        Item {
            width: parent.width
            height: Math.max(titleRow.height, trailingBox.height)
            Row {
                id: titleRow
                anchors { left: parent.left; right: trailingBox.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                spacing: 0
                AppText {
                    objectName: "orderNumber_" + tile.orderId
                    text: tile.numPedido
                    color: tile.titleColor
                    font.weight: Font.Bold
                    size: MyApp.fontSizeTitle
                }
                AppText {
                    objectName: "customerName_" + tile.orderId
                    visible: tile.showName
                    width: Math.max(0, titleRow.width - x)
                    text: " • " + tile.clienteNome
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: tile.titleColor
                    size: MyApp.fontSizeTitle
                }
            }
            Item {
                id: trailingBox
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                width: tile.trailing === OrderListModel.NoTrailing ? 0 : 44
                height: width
                // Only the control the card shows is made: a ring on a new order, a print
                // button on the later tabs.
                Loader {
                    anchors.centerIn: parent
                    sourceComponent: tile.trailing === OrderListModel.Ring ? ringComponent
                                   : tile.trailing === OrderListModel.Print ? printComponent : null
                }
            }
        }

        Row {
            spacing: 8
            Icon { name: tile.isDelivery ? "motorcycle" : "shopping_bag"; color: Theme.textGrey; anchors.verticalCenter: parent.verticalCenter }
            AppText { objectName: "orderType_" + tile.orderId; text: tile.isDelivery ? "Entrega" : "Retirada"; color: Theme.textGrey }
            Rectangle { width: 1; height: 14; color: Theme.line; anchors.verticalCenter: parent.verticalCenter }
            Icon { name: "access_time"; color: Theme.textGrey; anchors.verticalCenter: parent.verticalCenter }
            AppText { objectName: "orderTime_" + tile.orderId; text: tile.orderTime; color: Theme.textGrey }
        }

        Pill {
            objectName: "statusChip_" + tile.orderId
            text: tile.statusText
            icon: tile.statusIcon
            tint: tile.statusColor
        }

        Flow {
            objectName: "chipRow_" + tile.orderId
            visible: tile.chips.length > 0
            width: parent.width
            spacing: 8
            Repeater {
                model: tile.chips
                Pill {
                    required property var modelData
                    text: modelData.text
                    icon: modelData.icon
                    tint: modelData.color
                    pending: modelData.pending
                }
            }
        }

        Loader {
            width: parent.width
            active: tile.action !== OrderListModel.NoAction
            visible: active
            sourceComponent: Row {
                objectName: "actionRow_" + tile.orderId
                width: parent ? parent.width : 0
                spacing: 10
                readonly property int buttons: tile.invoice === OrderListModel.InvoiceButton ? 2 : 1
                // The invoicing place (preparing tab only): a "Faturado" chip or the button.
                Loader {
                    active: tile.invoice !== OrderListModel.NoInvoice
                    visible: active
                    anchors.verticalCenter: parent.verticalCenter
                    sourceComponent: tile.invoice === OrderListModel.InvoicedChip ? invoicedChip : invoiceButton
                }
                AppButton {
                    objectName: "actionButton_" + tile.orderId
                    width: tile.narrow ? (parent.width - (parent.buttons - 1) * parent.spacing) / parent.buttons : 220
                    height: tile.action === OrderListModel.Conclude ? 42 : 44
                    text: tile.actionText
                    fill: tile.actionColor
                    onClicked: tile.actionPressed(tile.action)
                }
            }
        }
    }

    Component {
        id: invoicedChip
        Pill {
            text: "Faturado"
            icon: "attach_money"
            tint: "#388E3C"
        }
    }

    Component {
        id: invoiceButton
        AppButton {
            objectName: "invoiceButton_" + tile.orderId
            width: tile.narrow ? (tile.width - 36 - 10) / 2 : 140
            height: 42
            text: "Faturar"
            fill: "#EF5350"
            onClicked: tile.invoicePressed()
        }
    }

    Component {
        id: ringComponent
        AcceptanceRing {
            objectName: "ring_" + tile.orderId
            progress: tile.progress
            minutes: tile.ringMinutes
        }
    }

    Component {
        id: printComponent
        AppButton {
            objectName: "printButton_" + tile.orderId
            width: 34; height: 34; radius: 17
            sidePadding: 0
            fill: "black"
            description: "Imprimir pedido " + tile.numPedido
            // A white glyph: the dark printer drawing vanished on the black disc.
            contentItem: Item { Icon { anchors.centerIn: parent; name: "print"; size: 18; color: "white" } }
            onClicked: tile.printPressed()
        }
    }
}
