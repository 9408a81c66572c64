import QtQuick
import Zelmo
import Zelmo.Ui

// The amounts: subtotal, fees, coupons, delivery fee, then the payment (or why it is
// hidden) and the CPF line.
DetailsCard {
    id: card

    property var summary: []
    property var payment: ({})
    property bool hidden: false

    objectName: "detailsSummary"

    AppText { text: "Resumo de Valores"; font.weight: Font.Bold }

    Repeater {
        model: card.summary
        Item {
            required property var modelData
            objectName: "summary_" + modelData.label
            width: card.width - 36
            height: 28
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Icon {
                    name: modelData.icon
                    color: Theme.textGrey
                    size: 18
                    anchors.verticalCenter: parent.verticalCenter
                    transform: Scale { xScale: modelData.mirrored ? -1 : 1; origin.x: 9 }
                }
                AppText { text: modelData.label; color: Theme.textGrey }
            }
            AppText {
                objectName: "summaryValue"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                text: modelData.value
                color: modelData.green ? "#2E7D32" : Theme.ink
                font.weight: Font.DemiBold
            }
        }
    }

    Rectangle { width: parent.width; height: 1; color: Theme.line; visible: card.payment.state !== "none" }

    Row {
        objectName: "paymentHidden"
        visible: card.payment.state === "hidden"
        spacing: 10
        Icon { name: "warning"; color: "#B90D0D" }
        Column {
            AppText { text: "Aceite para ver os dados de pagamento"; color: "#B90D0D"; font.weight: Font.DemiBold }
            AppText {
                width: card.width - 90
                wrapMode: Text.WordWrap
                text: "As informações de pagamento estão ocultas até que o pedido seja aceito."
                color: Theme.textGrey
                size: MyApp.fontSizeBody - 2
            }
        }
    }

    Column {
        objectName: "paymentLines"
        visible: card.payment.state === "lines"
        width: parent.width
        spacing: 6
        Item {
            width: parent.width
            height: Math.max(36, headingText.implicitHeight)
            Row {
                anchors { left: parent.left; right: amountText.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                spacing: 10
                Image {
                    objectName: "paymentLogo"
                    visible: card.payment.logo !== undefined && card.payment.logo !== ""
                    source: visible ? Theme.image(card.payment.logo) : ""
                    width: visible ? 36 : 0; height: 24
                    fillMode: Image.PreserveAspectFit
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.ignored: true
                }
                Icon { visible: card.payment.logo === ""; name: "credit_card"; color: Theme.textGrey; anchors.verticalCenter: parent.verticalCenter }
                AppText {
                    id: headingText
                    objectName: "paymentHeading"
                    width: parent.width - 50
                    wrapMode: Text.WordWrap
                    text: card.payment.heading || ""
                    font.weight: Font.DemiBold
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            AppText {
                id: amountText
                objectName: "paymentAmount"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                text: card.payment.amount || ""
                font.weight: Font.Bold
            }
        }
        AppText { width: parent.width; wrapMode: Text.WordWrap; text: card.payment.note || ""; color: Theme.textGrey; size: MyApp.fontSizeBody - 2 }
        Row {
            visible: (card.payment.extra || "") !== ""
            spacing: 6
            Icon { visible: card.payment.online === true; name: "check_circle"; color: "#2E7D32"; size: 18; anchors.verticalCenter: parent.verticalCenter }
            AppText { objectName: "paymentExtra"; text: card.payment.extra || ""; color: card.payment.online ? "#2E7D32" : Theme.ink }
        }
    }

    Rectangle {
        objectName: "cpfLine"
        visible: (card.payment.cpf || "") !== ""
        width: parent.width
        height: 40
        radius: 10
        color: "#F3F4F6"
        Row {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Icon { name: "receipt"; color: Theme.textGrey; size: 18 }
            AppText { objectName: "cpfText"; text: card.payment.cpf || "" }
        }
    }
}
