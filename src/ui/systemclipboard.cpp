/*
 * Puts text on Qt's application clipboard, and does nothing when there is none.
 */
#include "ui/systemclipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace zelmo {

void SystemClipboard::setText(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

} // namespace zelmo
