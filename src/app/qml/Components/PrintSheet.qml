import QtQuick
import Zelmo
import Zelmo.Ui

// The print sheet of one order, rising from the bottom: the production order (or that it
// went out), the order copy and, for an invoiced order, the fiscal document. Escape, the
// close button or a click outside closes it.
AppPopup {
    id: sheet

    objectName: "printSheet"
    x: 0
    y: parent ? parent.height - height : 0
    width: parent ? parent.width : 0
    height: content.implicitHeight + topPadding + bottomPadding
    padding: 20
    topPadding: 24
    closePolicy: AppPopup.CloseOnEscape | AppPopup.CloseOnPressOutside

    function openFor(orderId) {
        controller.openFor(orderId)
        open()
    }

    PrintSheetController {
        id: controller
        objectName: "printSheetController"
        ui: AppUi
        onCloseRequested: sheet.close()
    }

    scrim: Theme.scrim

    enter: NumberAnimation { target: sheet; property: "y"; from: sheet.parent.height; to: sheet.parent.height - sheet.height; duration: 260; easing.type: Easing.OutCubic }
    exit: NumberAnimation { target: sheet; property: "y"; to: sheet.parent.height; duration: 200; easing.type: Easing.InCubic }

    background: Item {
        Rectangle { anchors.fill: parent; radius: 25; color: "#F2F3F5" }
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 25; color: "#F2F3F5" }
    }

    contentItem: Column {
        id: content
        spacing: 12

        Item {
            width: parent.width
            height: 40
            AppText {
                objectName: "printSheetTitle"
                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                text: controller.title
                size: MyApp.fontSizeTitle
                font.weight: Font.Bold
            }
            AppButton {
                objectName: "printSheetClose"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                width: 40; height: 40; radius: 20
                sidePadding: 0
                glyph: "close"
                fill: "transparent"
                textColor: Theme.ink
                description: "Fechar"
                onClicked: sheet.close()
            }
        }

        Row {
            objectName: "printSheetChecking"
            visible: controller.checking
            spacing: 10
            Spinner { width: 18; height: 18; lineWidth: 2; color: Theme.red; trackColor: "transparent"; anchors.verticalCenter: parent.verticalCenter }
            AppText { text: "Verificando ordem de produção..."; color: Theme.textGrey; anchors.verticalCenter: parent.verticalCenter }
        }

        PrintCard {
            objectName: "printKitchenCard"
            visible: !controller.checking && !controller.alreadyPrinted
            glyph: "print"
            text: "Imprimir ordem de produção"
            detail: "Ordem de Produção não impressa!"
            detailColor: "#C62828"
            onClicked: controller.printKitchen()
        }
        PrintCard {
            objectName: "kitchenPrintedCard"
            visible: !controller.checking && controller.alreadyPrinted
            glyph: "check_circle"
            text: "Ordem de produção enviada!"
            fill: "#E3F1E7"
            tint: "#2E7D32"
        }
        PrintCard {
            objectName: "printCopyCard"
            glyph: "print"
            text: "Imprimir espelho do pedido"
            onClicked: controller.printCopy()
        }
        PrintCard {
            objectName: "printFiscalCard"
            visible: controller.offersFiscal
            glyph: "receipt"
            text: "Imprimir cupom fiscal"
            onClicked: controller.printFiscal()
        }
    }

    component PrintCard: Clickable {
        id: card
        property string glyph
        property string detail
        property color detailColor: Theme.textGrey
        property color fill: Theme.surface
        property color tint: Theme.ink
        width: parent ? parent.width : 0
        height: Math.max(60, cardColumn.implicitHeight + 24)
        enabled: !controller.busy
        background: Rectangle { radius: 16; color: card.fill; border.width: card.visualFocus ? 2 : 0; border.color: Theme.ink }
        contentItem: Row {
            leftPadding: 16
            spacing: 14
            Icon { name: card.glyph; color: card.tint; anchors.verticalCenter: parent.verticalCenter }
            Column {
                id: cardColumn
                anchors.verticalCenter: parent.verticalCenter
                AppText { text: card.text; color: card.tint; font.weight: Font.DemiBold }
                AppText { visible: card.detail !== ""; text: card.detail; color: card.detailColor; size: MyApp.fontSizeBody - 2 }
            }
        }
    }
}
