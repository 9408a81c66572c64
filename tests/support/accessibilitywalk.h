#pragma once
// The accessibility walk of a screen: every control a person can operate (buttons,
// switches, sliders, text fields) must carry an accessible name for screen readers.

#include <QStringList>

class QQuickItem;

namespace zelmo::test {

// The controls under the item (visible ones, the item included) whose Accessible.name is
// empty, each described by its objectName or its type.
QStringList unnamedControls(const QQuickItem *root);
// How many controls the walk saw (a walk that saw none proves nothing).
int countControls(const QQuickItem *root);

} // namespace zelmo::test
