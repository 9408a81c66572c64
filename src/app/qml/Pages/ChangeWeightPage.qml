import QtQuick
import Zelmo
import Zelmo.Ui

// "ALTERAR PESO": the weight in kilograms of one menu item or option sold by weight. The
// digits enter from the right with three decimals (5, 1, 2 give 0,512).
LinkEditorScreen {
    id: page

    property int category: -1
    property int item: -1
    property int group: -1
    property int option: -1
    property string itemId

    objectName: "ChangeWeightPage"
    title: "ALTERAR PESO"
    prompt: "Informe o peso do produto"
    hint: "Peso"
    glyph: "scale"
    suffix: "kg"
    focusOnOpen: true
    format: function(oldText, newText) { return controller.formatEditUpdate(oldText, newText.replace(/[^0-9.]/g, "")) }
    controller: ChangeWeightController {
        ui: AppUi
        category: page.category
        item: page.item
        group: page.group
        option: page.option
        itemId: page.itemId
    }
}
