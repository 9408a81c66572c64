import QtQuick
import Zelmo
import Zelmo.Ui

// "DETALHES DO PRODUTO": one menu item's link to the shop's products, its weight, its
// local and iFood prices and its complements, with the code and weight editors for the
// item and for every option.
Rectangle {
    id: page

    property int category: -1
    property int item: -1
    property string itemId
    property bool stackActive: false

    objectName: "ProCardapioDetailsPage"
    color: Theme.errorBackground

    ProductDetailsController {
        id: controller
        ui: AppUi
        category: page.category
        item: page.item
        itemId: page.itemId
    }

    Shortcut {
        sequence: "Escape"
        enabled: page.stackActive
        onActivated: controller.back()
    }

    PageTitleBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: "DETALHES DO PRODUTO"
        onBack: controller.back()
    }

    Flickable {
        id: scroller
        objectName: "detailsScroller"
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        contentWidth: width
        contentHeight: column.height + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        NumberAnimation {
            id: scrollAnimation
            target: scroller
            property: "contentY"
            duration: 200
            easing.type: Easing.InOutQuad
        }
        // An expanded group whose bottom lies below the window is scrolled into view.
        function scrollToTile(tile) {
            const bottom = tile.mapToItem(scroller, 0, tile.height).y
            const overshoot = bottom - scroller.height
            if (overshoot <= 0)
                return
            scrollAnimation.from = scroller.contentY
            scrollAnimation.to = Math.min(scroller.contentY + overshoot + 32, Math.max(0, scroller.contentHeight - scroller.height))
            scrollAnimation.restart()
        }

        Column {
            id: column
            width: Math.min(760, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 16
            spacing: 12

            Card {
                objectName: "detailsSection"
                Column {
                    width: parent.width
                    spacing: 10
                    Flow {
                        width: parent.width
                        spacing: 6
                        StatusTag { objectName: "categoryTag"; glyph: "category"; text: controller.categoryName; tint: Theme.blueGrey }
                        ResaleTag { objectName: "resaleTag"; visible: controller.resale }
                        StatusTag { objectName: "unitTag"; visible: text !== ""; glyph: "scale"; text: controller.unitText; tint: Theme.blueGrey }
                    }
                    AppText {
                        objectName: "productName"
                        width: parent.width
                        text: controller.name
                        wrapMode: Text.Wrap
                        size: MyApp.fontSizeTitle + 4
                        font.weight: Font.Bold
                    }
                }
            }

            EditCard {
                objectName: "codPdvSection"
                Accessible.name: "Alterar código PDV, atual " + controller.externalCode
                onClicked: controller.changeCode()
                Row {
                    width: parent.width
                    spacing: 12
                    CodPdvIcon { color: Theme.red; size: 12; anchors.verticalCenter: parent.verticalCenter }
                    Column {
                        width: parent.width - 150
                        spacing: 2
                        AppText { text: "CÓD. PDV"; size: MyApp.fontSizeBody - 3; color: Theme.textGrey; font.weight: Font.DemiBold }
                        AppText { objectName: "codPdvValue"; text: controller.externalCode; size: MyApp.fontSizeTitle; font.weight: Font.Bold }
                    }
                    EditHint { anchors.verticalCenter: parent.verticalCenter }
                }
                LinkTag { objectName: "productLinkTag"; kind: controller.linkTag }
            }

            EditCard {
                objectName: "weightSection"
                visible: controller.weightCard
                locked: controller.weightLocked
                Accessible.name: "Alterar peso, atual " + controller.weightText
                onClicked: if (!controller.weightLocked) controller.changeWeight()
                Row {
                    visible: !controller.weightCardEmpty
                    width: parent.width
                    spacing: 12
                    Icon { name: "scale"; size: 26; color: controller.weightLocked ? Theme.muted : Theme.red; anchors.verticalCenter: parent.verticalCenter }
                    Column {
                        width: parent.width - 150
                        spacing: 2
                        AppText { text: "PESO"; size: MyApp.fontSizeBody - 3; color: Theme.textGrey; font.weight: Font.DemiBold }
                        AppText {
                            objectName: "weightValue"
                            text: controller.weightText
                            size: MyApp.fontSizeTitle
                            font.weight: Font.Bold
                            color: controller.weightLocked ? Theme.muted : Theme.ink
                        }
                    }
                    EditHint { locked: controller.weightLocked; anchors.verticalCenter: parent.verticalCenter }
                }
                LockedHint { objectName: "lockedHint"; visible: !controller.weightCardEmpty && controller.weightLocked }
            }

            Card {
                objectName: "priceSection"
                Column {
                    width: parent.width
                    spacing: 12
                    AppText { text: "PREÇOS"; size: MyApp.fontSizeBody - 2; font.weight: Font.DemiBold; color: Theme.textGrey }
                    Item {
                        width: parent.width
                        height: Math.max(localPrice.height, ifoodPrice.height)
                        PriceBlock {
                            id: localPrice
                            anchors.left: parent.left
                            image: Theme.image("icon_kavro_solid")
                            label: "Preço local"
                            value: controller.localPrice
                            valueName: "localPrice"
                        }
                        PriceBlock {
                            id: ifoodPrice
                            anchors.right: parent.right
                            image: Theme.svgIcon("ifood")
                            label: "Preço iFood"
                            value: controller.ifoodPrice
                            valueName: "ifoodPrice"
                        }
                    }
                    PercentBadge {
                        objectName: "percentBadge"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: controller.percentText
                        sign: controller.percentSign
                        caption: "Diferença em relação ao preço local"
                    }
                }
            }

            Card {
                objectName: "complementsSection"
                visible: controller.groups.length > 0
                Column {
                    width: parent.width
                    spacing: 8
                    Row {
                        spacing: 8
                        Icon { name: "layers"; size: 22; color: Theme.red; anchors.verticalCenter: parent.verticalCenter }
                        Column {
                            AppText { text: "COMPLEMENTOS"; font.weight: Font.DemiBold }
                            AppText { text: "Grupos que compõem esse item"; size: MyApp.fontSizeBody - 2; color: Theme.textGrey }
                        }
                    }
                    Repeater {
                        model: controller.groups
                        delegate: Column {
                            id: groupRow
                            required property int index
                            required property var modelData
                            property bool expanded: false
                            width: parent.width

                            Clickable {
                                objectName: "groupRow" + groupRow.index
                                width: parent.width
                                implicitHeight: 52
                                Accessible.name: groupRow.modelData.name + ", " + groupRow.modelData.countText
                                onClicked: {
                                    groupRow.expanded = !groupRow.expanded
                                    if (groupRow.expanded)
                                        scrollTimer.restart()
                                }
                                background: Rectangle { radius: 10; color: "#F6F8F7" }
                                contentItem: Item {
                                    AppText {
                                        anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
                                        text: groupRow.modelData.name
                                        font.weight: Font.DemiBold
                                    }
                                    Row {
                                        anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                                        spacing: 6
                                        AppText {
                                            objectName: "groupCount" + groupRow.index
                                            text: groupRow.modelData.countText
                                            color: Theme.textGrey
                                            anchors.verticalCenter: parent.verticalCenter
                                        }
                                        Icon { name: groupRow.expanded ? "expand_less" : "expand_more"; size: 24; color: Theme.textGrey }
                                    }
                                }
                            }
                            Timer {
                                id: scrollTimer
                                interval: 200
                                onTriggered: scroller.scrollToTile(groupRow)
                            }
                            Column {
                                visible: groupRow.expanded
                                width: parent.width
                                Repeater {
                                    model: groupRow.modelData.options
                                    delegate: OptionTile {
                                        required property int index
                                        required property var modelData
                                        objectName: "optionTile" + groupRow.index + "_" + index
                                        width: parent.width
                                        option: modelData
                                        onChangeCode: controller.changeCode(groupRow.index, index)
                                        onChangeWeight: controller.changeWeight(groupRow.index, index)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    AppScrollBar { flickable: scroller }

    component Card: Rectangle {
        default property alias content: inner.data
        width: parent ? parent.width : 0
        height: inner.height + 32
        radius: 14
        color: Theme.surface
        border.color: Theme.line
        Column {
            id: inner
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 10
        }
    }

    component EditCard: Clickable {
        id: editCard
        default property alias content: inner.data
        property bool locked: false
        width: parent ? parent.width : 0
        implicitHeight: inner.height + 32
        focusPolicy: Qt.TabFocus
        background: Rectangle {
            radius: 14
            color: Theme.surface
            border.width: editCard.visualFocus ? 2 : 1
            border.color: editCard.visualFocus ? Theme.blueGrey : Theme.line
        }
        contentItem: Item {
            Column {
                id: inner
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 10
            }
        }
    }

    component EditHint: Row {
        property bool locked: false
        spacing: 4
        AppText {
            text: "Alterar"
            color: parent.locked ? Theme.muted : Theme.red
            font.weight: Font.DemiBold
            anchors.verticalCenter: parent.verticalCenter
        }
        Icon { name: parent.locked ? "lock" : "edit"; size: 18; color: parent.locked ? Theme.muted : Theme.red }
    }

    component LockedHint: Row {
        spacing: 6
        Icon { name: "info"; size: 16; color: Theme.orange; anchors.verticalCenter: parent.verticalCenter }
        AppText {
            text: "Vincule o produto para poder alterar o peso"
            size: MyApp.fontSizeBody - 2
            color: Theme.orange
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    component PriceBlock: Row {
        property string image
        property string label
        property string value
        property string valueName
        spacing: 8
        Image { source: parent.image; width: 28; height: 28; sourceSize.width: 56; sourceSize.height: 56; fillMode: Image.PreserveAspectFit; anchors.verticalCenter: parent.verticalCenter }
        Column {
            AppText { text: label; size: MyApp.fontSizeBody - 2; color: Theme.textGrey }
            AppText { objectName: valueName; text: value; font.weight: Font.Bold }
        }
    }

    // One option of a group: its tags, its code row with "Alterar", its weight row when it
    // has one, and its prices with their difference.
    component OptionTile: Column {
        id: tile
        property var option
        signal changeCode()
        signal changeWeight()
        spacing: 6
        topPadding: 10
        bottomPadding: 10

        Rectangle { width: parent.width; height: 1; color: Theme.line }
        AppText {
            objectName: "optionName"
            width: parent.width
            text: tile.option.name
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.weight: Font.DemiBold
        }
        Row {
            visible: tile.option.resale || tile.option.unitText !== ""
            spacing: 6
            ResaleTag { visible: tile.option.resale }
            StatusTag { visible: tile.option.unitText !== ""; glyph: "scale"; text: tile.option.unitText; tint: Theme.blueGrey }
        }
        Item {
            width: parent.width
            height: 34
            Row {
                spacing: 8
                anchors.verticalCenter: parent.verticalCenter
                CodPdvIcon { color: Theme.muted; size: 9; anchors.verticalCenter: parent.verticalCenter }
                AppText { text: "CÓD. PDV"; size: MyApp.fontSizeBody - 3; color: Theme.textGrey; anchors.verticalCenter: parent.verticalCenter }
                AppText { objectName: "optionCode"; text: tile.option.code; font.weight: Font.Bold; anchors.verticalCenter: parent.verticalCenter }
            }
            AppButton {
                objectName: "optionChangeCode"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                height: 32
                text: "Alterar"
                glyph: "edit"
                description: "Alterar código PDV de " + tile.option.name
                fill: "transparent"
                textColor: Theme.red
                textSize: MyApp.fontSizeBody - 2
                onClicked: tile.changeCode()
            }
        }
        LinkTag { objectName: "optionLinkTag"; kind: tile.option.linkTag }
        Column {
            visible: tile.option.showWeight
            width: parent.width
            spacing: 6
            Rectangle { width: parent.width; height: 1; color: Theme.line }
            Item {
                width: parent.width
                height: 34
                Row {
                    spacing: 8
                    anchors.verticalCenter: parent.verticalCenter
                    Icon { name: "scale"; size: 18; color: tile.option.weightLocked ? Theme.muted : Theme.red }
                    AppText { text: "PESO"; size: MyApp.fontSizeBody - 3; color: Theme.textGrey; anchors.verticalCenter: parent.verticalCenter }
                    AppText { objectName: "optionWeight"; text: tile.option.weightText; font.weight: Font.Bold; anchors.verticalCenter: parent.verticalCenter }
                }
                AppButton {
                    objectName: "optionChangeWeight"
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    height: 32
                    enabled: !tile.option.weightLocked
                    text: "Alterar"
                    glyph: tile.option.weightLocked ? "lock" : "edit"
                    description: "Alterar peso de " + tile.option.name
                    fill: "transparent"
                    textColor: tile.option.weightLocked ? Theme.muted : Theme.red
                    textSize: MyApp.fontSizeBody - 2
                    onClicked: tile.changeWeight()
                }
            }
            LockedHint { visible: tile.option.weightLocked }
        }
        Item {
            width: parent.width
            height: 40
            PriceBlock { anchors.left: parent.left; image: Theme.image("icon_kavro_solid"); label: "Preço local"; value: tile.option.localPrice; valueName: "optionLocalPrice" }
            PercentBadge { anchors.centerIn: parent; text: tile.option.percentText; sign: tile.option.percentSign }
            PriceBlock { anchors.right: parent.right; image: Theme.svgIcon("ifood"); label: "Preço iFood"; value: tile.option.ifoodPrice; valueName: "optionIfoodPrice" }
        }
    }
}
