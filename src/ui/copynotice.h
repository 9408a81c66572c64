#pragma once
// The "Copiado" notice of a copy button: how long it shows, and a button's copy with it.

#include <QObject>
#include <chrono>
#include <functional>

namespace zelmo {

class Clipboard;

// How long a copy button says "Copiado" (and ignores clicks).
inline constexpr std::chrono::milliseconds copyNotice{2000};

// Calls `done` once the notice has been shown for copyNotice, unless `owner` went away first.
void endCopyNoticeLater(QObject *owner, std::function<void()> done);

// A copy button's state, kept by the screen (`owner`) that shows the button.
class CopyNotice {
public:
    // "Copiado" is shown: further clicks copy nothing.
    bool shown() const { return m_shown; }
    // Puts `text` on the clipboard and shows the notice, unless it shows already. `redraw`
    // runs as the notice starts and as it ends (unless the owner went away meanwhile).
    void copy(QObject *owner, Clipboard *clipboard, const QString &text, const std::function<void()> &redraw);

private:
    bool m_shown = false;
};

} // namespace zelmo
