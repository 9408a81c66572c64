#pragma once
// The "Copiado" notice of a copy button: how long it shows, and its end.

#include <QObject>
#include <chrono>
#include <functional>

namespace zelmo {

// How long a copy button says "Copiado" (and ignores clicks).
inline constexpr std::chrono::milliseconds copyNotice{2000};

// Calls `done` once the notice has been shown for copyNotice, unless `owner` went away first.
void endCopyNoticeLater(QObject *owner, std::function<void()> done);

} // namespace zelmo
