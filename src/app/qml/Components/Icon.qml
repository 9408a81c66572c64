import QtQuick
import Zelmo
import Zelmo.Ui

// A Material Icons glyph by its name ("refresh", "content_copy").
Text {
    property string name
    property real size: MyApp.iconSize

    text: name
    font.family: Theme.iconFont
    font.pixelSize: Math.round(size)
    textFormat: Text.PlainText
    // The glyph's name is no word for a screen reader: what it stands for is said by the
    // text or button around it.
    Accessible.ignored: true
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    width: Math.round(size)
    height: Math.round(size)
}
