import QtQuick
import Zelmo

// The pages, one over the other. push() puts a page on top, sliding or fading in over the one
// under it, which stays in place; replaceAll() puts one page in place of them all; pop() takes
// the top one away. Once a move is over only the top page is drawn, and the pages taken away
// are gone. A page with a `stackActive` property is told whether it is in front with no modal
// popup over it (its shortcuts follow it); a page with a `stackRemoved()` function is told
// the moment it leaves the stack, before its last animation.
FocusScope {
    id: stack

    enum Move { Immediate, SlideFromRight, SlideFromLeft, Fade }

    property var pages: []
    readonly property int depth: pages.length
    readonly property Item currentItem: pages.length > 0 ? pages[pages.length - 1] : null
    readonly property bool busy: animation.running

    property var components: ({})
    property var leaving: []

    // The page made from `url` on top; null (and the stack as it was) if it cannot be made.
    function push(url, properties, move) {
        const item = make(url, properties)
        if (!item)
            return null
        finishMove()
        item.z = pages.length
        pages = pages.concat([item])
        show(item)
        run(item, move, null, move)
        return item
    }

    function replaceAll(url, properties, move) {
        const item = make(url, properties)
        if (!item)
            return null
        finishMove()
        const before = pages
        pages = [item]
        for (const old of before)
            leave(old)
        item.z = before.length + 1
        show(item)
        run(item, before.length > 0 ? move : PageStack.Immediate, null, move)
        return item
    }

    function pop(move) {
        if (pages.length <= 1)
            return
        finishMove()
        const top = pages[pages.length - 1]
        pages = pages.slice(0, pages.length - 1)
        show(currentItem)
        leave(top)
        run(null, move, top, move)
    }

    function make(url, properties) {
        let component = components[url]
        if (!component) {
            component = Qt.createComponent(url)
            if (component.status !== Component.Ready) {
                console.warn("page not loaded:", url, component.errorString())
                return null
            }
            components[url] = component
        }
        // Made at the stack's size, so that what lays itself out as it loads sees the page's size.
        const item = component.createObject(stack, Object.assign({ visible: false, width: stack.width, height: stack.height }, properties || {}))
        if (!item) {
            console.warn("page not made:", url, component.errorString())
            return null
        }
        item.width = Qt.binding(function() { return stack.width })
        item.height = Qt.binding(function() { return stack.height })
        if (item.stackActive !== undefined)
            item.stackActive = Qt.binding(function() { return stack.currentItem === item && Layers.modalsOpen === 0 })
        return item
    }

    function show(item) {
        item.x = 0
        item.y = 0
        item.opacity = 1
        item.visible = true
        item.focus = true
    }

    function leave(item) {
        if (item.stackActive !== undefined)
            item.stackActive = false
        leaving = leaving.concat([item])
        if (typeof item.stackRemoved === "function")
            item.stackRemoved()
    }

    // Runs the move: `entering` comes in, `exiting` goes out, the rest stays in place.
    function run(entering, enterMove, exiting, exitMove) {
        const moves = (entering && enterMove !== PageStack.Immediate) || (exiting && exitMove !== PageStack.Immediate)
        if (!moves) {
            settle()
            return
        }
        setUp(inX, inY, inOpacity, entering, enterMove, true)
        setUp(outX, outY, outOpacity, exiting, exitMove, false)
        animation.start()
    }

    function setUp(x, y, opacity, item, move, coming) {
        for (const step of [x, y, opacity]) {
            step.target = idle
            step.from = 0
            step.to = 0
        }
        if (!item || move === PageStack.Immediate)
            return
        if (move === PageStack.Fade) {
            opacity.target = item
            opacity.from = coming ? 0 : 1
            opacity.to = coming ? 1 : 0
            opacity.easing.type = coming ? Easing.OutCubic : Easing.InCubic
            y.target = item
            y.from = coming ? stack.height * 0.06 : 0
            y.to = coming ? 0 : stack.height * 0.06
            y.easing.type = opacity.easing.type
            item.opacity = opacity.from
            item.y = y.from
        } else {
            const side = move === PageStack.SlideFromLeft ? -stack.width : stack.width
            x.target = item
            x.from = coming ? side : 0
            x.to = coming ? 0 : side
            item.x = x.from
        }
    }

    function finishMove() {
        if (animation.running)
            animation.complete()
        settle()
    }

    // After a move: the top page alone is drawn, and the pages that left are gone.
    function settle() {
        const top = currentItem
        for (const page of pages) {
            if (page !== top)
                page.visible = false
        }
        if (top) {
            top.x = 0
            top.y = 0
            top.opacity = 1
        }
        const gone = leaving
        leaving = []
        for (const page of gone) {
            page.visible = false
            page.destroy()
        }
    }

    Item { id: idle; visible: false }

    ParallelAnimation {
        id: animation
        NumberAnimation { id: inX; property: "x"; duration: Theme.pageTransition; easing.type: Easing.InOutCubic }
        NumberAnimation { id: inY; property: "y"; duration: Theme.pageTransition }
        NumberAnimation { id: inOpacity; property: "opacity"; duration: Theme.pageTransition }
        NumberAnimation { id: outX; property: "x"; duration: Theme.pageTransition; easing.type: Easing.InOutCubic }
        NumberAnimation { id: outY; property: "y"; duration: Theme.pageTransition }
        NumberAnimation { id: outOpacity; property: "opacity"; duration: Theme.pageTransition }
        onFinished: stack.settle()
    }
}
