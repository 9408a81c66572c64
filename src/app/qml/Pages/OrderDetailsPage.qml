import QtQuick
import Zelmo
import Zelmo.Ui

// One order in full: header, address or pickup note, the lines with their options, notes
// and (accept tab) link tags, and the amounts with the payment. The back arrow (or
// Escape) closes it; an unlinked tag opens the link sheet.
Rectangle {
    id: page

    property string orderId
    property int tab: 0
    property color loadIconColor: "#38604F"

    objectName: "OrderDetailsPage"
    color: "#F4F5F6"
    focus: true
    Keys.onEscapePressed: controller.back()

    OrderDetailsController {
        id: controller
        objectName: "orderDetailsController"
        ui: AppUi
        orderId: page.orderId
        tab: page.tab
    }

    readonly property var header: controller.header

    // Top bar.
    Rectangle {
        id: topBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 64
        color: "#ECEDEF"
        AppButton {
            objectName: "detailsBack"
            anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
            width: 44; height: 44; radius: 22
            sidePadding: 0
            glyph: "arrow_back"
            fill: "transparent"
            textColor: Theme.ink
            description: "Voltar"
            onClicked: controller.back()
        }
        AppText {
            anchors.centerIn: parent
            text: "Detalhes do Pedido"
            size: MyApp.fontSizeTitle
            font.weight: Font.Bold
        }
    }

    Column {
        objectName: "detailsLoading"
        visible: controller.loading
        anchors.centerIn: parent
        spacing: 14
        ThreeDotWave { anchors.horizontalCenter: parent.horizontalCenter; color: page.loadIconColor }
        AppText { text: "Buscando dados do pedido. Aguarde..."; color: Theme.textGrey }
    }

    AppText {
        objectName: "detailsNotFound"
        visible: !controller.loading && !controller.found
        anchors.centerIn: parent
        text: "Pedido não encontrado."
        color: Theme.textGrey
    }

    Flickable {
        id: scroller
        objectName: "detailsContent"
        visible: !controller.loading && controller.found
        anchors { left: parent.left; right: parent.right; top: topBar.bottom; bottom: parent.bottom }
        contentHeight: content.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            x: Math.max(16, (scroller.width - 760) / 2)
            y: 16
            width: Math.min(scroller.width - 32, 760)
            spacing: 16

            DetailsHeader { width: parent.width; header: page.header; onPrintPressed: printSheet.openFor(page.orderId) }
            DetailsAddress { width: parent.width; address: controller.address }
            DetailsItems {
                width: parent.width
                items: controller.items
                hasUnlinked: controller.hasUnlinked
                onLinkPressed: (item, option) => linkSheet.openFor(page.orderId, controller.unlinkedLine(item, option))
            }
            DetailsSummary { width: parent.width; summary: controller.summary; payment: controller.payment; hidden: page.header.hidden === true }
        }
    }
    AppScrollBar { flickable: scroller }

    PrintSheet { id: printSheet }
    ExternalCodeSheet {
        id: linkSheet
        onClosed: controller.relink()
    }
}
