#pragma once
// The remote log: one line posted to the local server's "/savelogapi". It never fails and
// gives up after 5 seconds, so a local server that is down costs each logged step at most
// that long.

#include "core/context.h"

namespace zelmo {

class GravaLog : public RemoteLog {
public:
    GravaLog(AppState &state, Http &http)
        : m_state(state)
        , m_http(http)
    {
    }

    // Posts one line (redacted first). Never raises, never changes the app state.
    static QCoro::Task<void> fGravaLog(AppState &state, Http &http, QString message);
    static QCoro::Task<void> fGravaLog(Context &ctx, QString message)
    {
        return fGravaLog(ctx.state, ctx.http, std::move(message));
    }

    // Attached to a Context, every ctx.log(...) line goes to the local server.
    QCoro::Task<void> write(QString message) override { return fGravaLog(m_state, m_http, std::move(message)); }

private:
    AppState &m_state;
    Http &m_http;
};

} // namespace zelmo
