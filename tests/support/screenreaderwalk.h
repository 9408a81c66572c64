#pragma once
// What a screen reader finds on a screen: one walk over the visible items under a page,
// a popup or a sheet (the popups the page declares and the delegates of its lists
// included), with the accessibility layer switched on as on a desktop with a reader.

#include <QStringList>

class QQuickItem;

namespace zelmo::test {

struct ScreenReaderWalk {
    // Visible controls: buttons, text fields, switches, sliders, anything the Tab key reaches.
    int controls = 0;
    // Of those, the ones without an accessible name, as "Class \"objectName\"". A password
    // field counts as a control but not here: Qt withholds its name by design, and the
    // static text beside it says what it is.
    QStringList nameless;
    // Visible texts a person reads that a reader does not get as static text named by (or
    // with a name containing) the text. Glyphs of the icon font and captions inside a
    // named control (spoken through that control) do not count.
    QStringList notStatic;
    // Visible icons whose name the icon font does not draw as one glyph (a misspelt name,
    // or one the built-in copy of the font left out): the name shows as letters.
    QStringList missingIcons;
};

ScreenReaderWalk walkScreen(QQuickItem *root);

// The texts a person reads under the item (itself included), in tree order: the visible
// texts without the names of the icon glyphs.
QStringList wordsUnder(const QQuickItem *item);

} // namespace zelmo::test
