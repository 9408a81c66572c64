import QtQuick
import Zelmo
import Zelmo.Ui

// "CARDÁPIO": the iFood menu one category at a time, each item with its local code, link
// state and iFood price. Keys: Ctrl+F searches, the arrows move through the items, Enter
// opens one, Escape goes back.
Rectangle {
    id: page

    property bool stackActive: false

    objectName: "ProductsPage"
    color: Theme.errorBackground

    ProductsController { id: controller; ui: AppUi }

    Connections {
        target: controller
        function onSearchReset() { search.reset() }
    }
    Shortcut {
        sequence: StandardKey.Find
        enabled: page.stackActive && !controller.loading
        onActivated: search.forceActiveFocus()
    }
    Shortcut {
        sequence: "Escape"
        enabled: page.stackActive
        onActivated: controller.back()
    }

    PageTitleBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: "CARDÁPIO"
        onBack: controller.back()
    }

    AppText {
        objectName: "loadingText"
        visible: controller.loading
        anchors.centerIn: parent
        text: "Carregando. Aguarde..."
        color: Theme.textGrey
    }
    AppText {
        objectName: "noMenuText"
        visible: controller.noMenu
        anchors.centerIn: parent
        text: "Nenhum cardápio encontrado."
        color: Theme.textGrey
    }

    Item {
        id: body
        visible: !controller.loading && !controller.noMenu
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }

        ListView {
            id: tabs
            objectName: "categoryTabs"
            anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 12; leftMargin: 16; rightMargin: 16 }
            height: 42
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            model: controller.categories
            boundsBehavior: Flickable.StopAtBounds
            delegate: AppButton {
                required property int index
                required property string modelData
                objectName: "categoryTab" + index
                height: 40
                radius: 20
                text: modelData
                textSize: MyApp.fontSizeBody - 1
                fill: index === controller.currentCategory ? Theme.red : Theme.surface
                textColor: index === controller.currentCategory ? "white" : Theme.ink
                onClicked: controller.selectCategory(index)
            }
        }

        SearchField {
            id: search
            objectName: "searchField"
            anchors { left: parent.left; right: parent.right; top: tabs.bottom; margins: 16 }
            placeholderText: "Buscar na categoria"
            showClear: controller.searching
            onEdited: (text) => controller.search(text)
            onCleared: controller.clearSearch()
            Keys.onDownPressed: { list.forceActiveFocus(); list.currentIndex = 0 }
            Keys.onReturnPressed: { list.forceActiveFocus(); list.currentIndex = 0 }
        }

        Item {
            id: header
            anchors { left: parent.left; right: parent.right; top: search.bottom; topMargin: 14; leftMargin: 28; rightMargin: 48 }
            height: 26
            AppText {
                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                text: "PRODUTO"
                size: MyApp.fontSizeBody - 2
                font.weight: Font.DemiBold
                color: Theme.textGrey
            }
            Row {
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                spacing: 6
                AppText {
                    text: "PREÇO"
                    size: MyApp.fontSizeBody - 2
                    font.weight: Font.DemiBold
                    color: Theme.textGrey
                    anchors.verticalCenter: parent.verticalCenter
                }
                Image {
                    source: Theme.image("ifoodLogo")
                    height: 18
                    fillMode: Image.PreserveAspectFit
                    sourceSize.height: 36
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }

        ListView {
            id: list
            objectName: "itemList"
            anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom
                      topMargin: 6; leftMargin: 16; rightMargin: 16 }
            clip: true
            spacing: 8
            model: controller.model
            currentIndex: -1
            cacheBuffer: 400
            reuseItems: true
            boundsBehavior: Flickable.StopAtBounds
            Keys.onReturnPressed: controller.toProduct(currentIndex)
            Keys.onEnterPressed: controller.toProduct(currentIndex)
            Keys.onUpPressed: (event) => {
                if (currentIndex <= 0) search.forceActiveFocus()
                else event.accepted = false
            }
            footer: Item { width: 1; height: 16 }

            delegate: Clickable {
                id: tile
                required property int index
                required property string name
                required property string code
                required property int linkStatus
                required property bool resale
                required property string price

                objectName: "itemTile" + index
                width: ListView.view.width
                implicitHeight: Math.max(72, content.implicitHeight + 24)
                focusPolicy: Qt.TabFocus
                Accessible.name: name + ", Cód. PDV: " + code + ", " + status.text + (resale ? ", Revenda" : "") + ", " + price
                onClicked: controller.toProduct(index)

                background: Rectangle {
                    radius: 12
                    color: Theme.surface
                    border.width: tile.ListView.isCurrentItem ? 2 : 1
                    border.color: tile.ListView.isCurrentItem ? Theme.blueGrey : Theme.line
                }
                contentItem: Item {
                    Column {
                        id: content
                        anchors { left: parent.left; leftMargin: 14; right: priceText.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
                        spacing: 4
                        AppText {
                            objectName: "itemName"
                            width: parent.width
                            text: tile.name
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font.weight: Font.DemiBold
                        }
                        AppText {
                            objectName: "itemCode"
                            text: "Cód. PDV: " + tile.code
                            size: MyApp.fontSizeBody - 2
                            color: Theme.textGrey
                        }
                        Row {
                            spacing: 6
                            StatusTag {
                                id: status
                                objectName: "linkTag"
                                glyph: tile.linkStatus === CatalogItemModel.Linked ? "check_circle"
                                     : tile.linkStatus === CatalogItemModel.FreeLink ? "verified" : "error"
                                text: tile.linkStatus === CatalogItemModel.Linked ? "Vinculado"
                                    : tile.linkStatus === CatalogItemModel.FreeLink ? "Isento de vínculo" : "Não vinculado"
                                tint: tile.linkStatus === CatalogItemModel.Linked ? Theme.green
                                    : tile.linkStatus === CatalogItemModel.FreeLink ? "#38604F" : Theme.red
                            }
                            ResaleTag { objectName: "resaleTag"; visible: tile.resale }
                        }
                    }
                    AppText {
                        id: priceText
                        objectName: "itemPrice"
                        anchors { right: chevron.left; rightMargin: 6; verticalCenter: parent.verticalCenter }
                        text: tile.price
                        font.weight: Font.DemiBold
                    }
                    Icon {
                        id: chevron
                        anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
                        name: "chevron_right"
                        size: 24
                        color: Theme.muted
                    }
                }
            }
        }
        AppScrollBar { flickable: list }
    }
}
