#pragma once
// The login of the login screen: an operator's code and password checked by the local server,
// then the main screen. One login runs at a time; the screen shows a wave on "Acessar" while
// loggingIn() is set.

#include "core/context.h"

#include <QObject>
#include <chrono>

namespace zelmo {

class OperatorLogin : public QObject {
    Q_OBJECT

public:
    // The pause before a login request, so that the wave is seen and a double click is one login.
    static constexpr std::chrono::milliseconds settleDelay{500};

    enum class End {
        AlreadyRunning,   // a login was running: nothing was done
        EmptyFields,      // "Preencha código e senha!" was shown; nothing was sent
        Refused,          // the local server refused (its warning was shown); the inputs keep their texts
        LoggedIn,         // the main screen slid in over the login screen
        Gone,             // the screen went away while the login ran
    };
    Q_ENUM(End)

    using QObject::QObject;

    bool loggingIn() const { return m_loggingIn; }
    // True from the click until the login has ended, the version report included.
    bool running() const { return m_running; }

    // Runs the login with the typed texts unless one is running.
    QCoro::Task<End> login(Context &ctx, QString code, QString password);

signals:
    void changed();

private:
    void setLoggingIn(bool on);

    bool m_loggingIn = false;
    bool m_running = false;
};

inline const QString emptyLoginMessage = QStringLiteral("Preencha código e senha!");

} // namespace zelmo
