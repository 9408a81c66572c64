#pragma once
// The two callbacks the main screen hands to the tab pages and, through them, to the
// order flows (accept, start preparation, ready/dispatch, invoicing).

#include <QString>
#include <functional>

namespace zelmo {

enum class OrderTab { Accept = 0, Preparing = 1, Delivered = 2, Finished = 3 };

struct TabHooks {
    // Selects a tab and redraws it.
    std::function<void(OrderTab tab)> changePage;
    // "pause" stops the polling countdown, "start" starts it again; other texts do nothing.
    std::function<void(const QString &command)> controllTimer;
};

} // namespace zelmo
