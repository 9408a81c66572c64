#pragma once
// Dialogs for work that must never wait on a person, such as the order poll: a warning is
// put on screen and the caller goes on at once, so that a warning nobody answers at night
// does not stop new orders from being taken in. The same text is not stacked again while
// it is still open. Everything else goes to the screen's dialogs as it is.

#include "core/ports.h"

#include <QSet>
#include <memory>

namespace zelmo {

class UnheldDialogs : public Dialogs {
public:
    explicit UnheldDialogs(Dialogs *screen)
        : m_screen(screen)
    {
    }

    // Completes at once; the warning stays on screen until the user closes it.
    QCoro::Task<void> warning(QString message) override;
    QCoro::Task<std::optional<bool>> confirm(QString title, QString message) override;
    void openOverlay(Overlay overlay) override;
    void closeOverlay() override;

    int openWarnings() const { return int(m_open->size()); }

private:
    Dialogs *m_screen;
    std::shared_ptr<QSet<QString>> m_open = std::make_shared<QSet<QString>>();
};

} // namespace zelmo
