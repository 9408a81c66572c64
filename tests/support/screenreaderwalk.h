#pragma once
// What a screen reader finds on a screen: walks the accessibility tree under a page and its
// visible items, and lists what a person relying on one would miss.

#include <QStringList>

class QQuickItem;

namespace zelmo::test {

// Visible controls (buttons, inputs, anything that takes the keyboard focus) whose
// accessible name is empty, as "Class \"objectName\"".
QStringList namelessControls(QQuickItem *root);

// Visible texts a person reads that a screen reader does not get as static text with the
// text as its name. Glyphs (the icon font) and captions inside a named control are
// spoken through that control and do not count.
QStringList textsNotStatic(QQuickItem *root);

} // namespace zelmo::test
