import QtQuick
import Zelmo
import Zelmo.Ui

// "Vínculo de Produtos": what a product link is and how the code 0 exempts a product.
AppPopup {
    id: dialog

    objectName: "linkInfoDialog"
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 520, 560)
    padding: 24
    closePolicy: AppPopup.CloseOnEscape

    scrim: Theme.scrim
    background: Rectangle { radius: 20; color: Theme.surface }

    contentItem: Column {
        spacing: 12
        AppText { text: "Vínculo de Produtos"; size: MyApp.fontSizeTitle; font.weight: Font.Bold }
        Repeater {
            model: [
                "Os produtos cadastrados no iFood precisam estar vinculados ao cadastro de produtos local por meio do campo \"código PDV\" no portal do parceiro do iFood.",
                "Os produtos desta lista apresentam \"código PDV\" incorreto ou ausente no portal do parceiro.",
                "Atualize aqui os códigos corretos para que esses produtos sejam inclusos na geração da comanda.",
                "Produtos que possuem o \"código PDV\" igual a \"0\" no portal do parceiro do iFood não serão exibidos nesta lista. Estes produtos são considerados isentos de vínculo e, portanto, não serão incluídos na comanda..",
                "Para que determinados produtos não solicitem novamente o vínculo, insira o valor \"0\"."
            ]
            AppText {
                required property string modelData
                width: dialog.availableWidth
                wrapMode: Text.WordWrap
                text: modelData
                color: Theme.textGrey
            }
        }
        Item { width: 1; height: 8 }
        Row {
            spacing: 8
            Icon { name: "info"; color: Theme.red; anchors.verticalCenter: parent.verticalCenter }
            AppText {
                width: dialog.availableWidth - 40
                wrapMode: Text.WordWrap
                text: "Dúvidas? Fale com o suporte da sua loja antes de alterar um vínculo."
                font.weight: Font.DemiBold
            }
        }
        AppButton {
            objectName: "linkInfoOk"
            anchors.right: parent.right
            text: "OK"
            fill: "transparent"
            textColor: "#2E7D32"
            onClicked: dialog.close()
        }
    }
}
