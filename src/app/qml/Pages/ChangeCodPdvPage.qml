import QtQuick
import Zelmo
import Zelmo.Ui

// "ALTERAR CÓDIGO PDV": the local product code of one menu item or option; digits only.
LinkEditorScreen {
    id: page

    property int category: -1
    property int item: -1
    property int group: -1
    property int option: -1
    property string itemId

    objectName: "ChangeCodPdvPage"
    title: "ALTERAR CÓDIGO PDV"
    prompt: "Informe o Código PDV do produto"
    hint: "Cód. PDV"
    codePrefix: true
    format: function(oldText, newText) { return controller.filterCode(newText) }
    controller: ChangeCodPdvController {
        ui: AppUi
        category: page.category
        item: page.item
        group: page.group
        option: page.option
        itemId: page.itemId
    }
}
