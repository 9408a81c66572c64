import QtQuick
import Zelmo
import Zelmo.Ui

// Where the order goes: the delivery address with who delivers it, or the pickup note.
DetailsCard {
    id: card

    property var address: ({})

    objectName: "detailsAddress"

    Item {
        visible: card.address.isDelivery === true
        width: parent.width
        height: 30
        AppText { anchors.verticalCenter: parent.verticalCenter; text: "Endereço de Entrega"; font.weight: Font.Bold }
        Pill {
            objectName: "deliveryBadge"
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            readonly property bool own: card.address.ownDelivery === true
            text: own ? "Entrega própria" : "Entrega Parceira"
            icon: own ? "store" : "delivery_dining"
            tint: own ? "#38604F" : "#EF5350"
        }
    }
    Row {
        visible: card.address.isDelivery === true
        spacing: 10
        Icon { name: "place"; color: Theme.red }
        Column {
            Repeater {
                model: card.address.lines || []
                AppText { required property string modelData; objectName: "addressLine"; text: modelData; width: card.width - 80; wrapMode: Text.WordWrap }
            }
        }
    }
    Row {
        objectName: "pickupNote"
        visible: card.address.isDelivery === false
        spacing: 10
        Icon { name: "store"; color: "#38604F"; anchors.verticalCenter: parent.verticalCenter }
        Column {
            AppText { text: "Retirada no local"; font.weight: Font.Bold }
            AppText {
                width: card.width - 80
                wrapMode: Text.WordWrap
                text: "Cliente irá retirar no restaurante. Não é necessário enviar esse pedido."
                color: Theme.textGrey
            }
        }
    }
}
