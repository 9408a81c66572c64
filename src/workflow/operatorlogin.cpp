/*
 * Takes one login from the click to the main screen: a pause, the field check, the request, the
 * version report and then the page push. runLogin does the first three and returns an End, on
 * which login acts. The object may be destroyed during any wait, so a QPointer is tested before
 * members are touched again.
 */
#include "workflow/operatorlogin.h"

#include "core/pagenames.h"
#include "localserver/loginfunc.h"
#include "maker/appversion.h"

#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QTimer>

namespace zelmo {

namespace {

using End = OperatorLogin::End;

// The steps of one login; `self` is checked after every co_await, since the screen that
// owns it may go away while a request runs.
QCoro::Task<End> runLogin(QPointer<OperatorLogin> self, Context &ctx, QString code, QString password)
{
    QTimer settle;
    settle.setSingleShot(true);
    settle.start(OperatorLogin::settleDelay);
    co_await settle;
    if (!self)
        co_return End::Gone;
    // Texts are not trimmed, so a code of blanks counts as filled in.
    if (code.isEmpty() || password.isEmpty())
        co_return End::EmptyFields;

    const bool loggedIn = co_await postLoginFunc(ctx, code, password);
    if (!self)
        co_return End::Gone;
    if (!loggedIn)
        co_return End::Refused;
    co_return End::LoggedIn;
}

} // namespace

void OperatorLogin::setLoggingIn(bool on)
{
    if (m_loggingIn == on)
        return;
    m_loggingIn = on;
    emit changed();
}

QCoro::Task<OperatorLogin::End> OperatorLogin::login(Context &ctx, QString code, QString password)
{
    if (m_running)
        co_return End::AlreadyRunning;
    QPointer<OperatorLogin> self(this);
    // Set before the first co_await, so a second click already finds it.
    m_running = true;
    setLoggingIn(true);
    const End end = co_await runLogin(self, ctx, std::move(code), std::move(password));
    if (!self)
        co_return End::Gone;
    // Ends the wave before the warning or version report, while m_running still turns away new
    // logins until both are over.
    setLoggingIn(false);
    if (end == End::EmptyFields && ctx.dialogs)
        co_await ctx.dialogs->warning(emptyLoginMessage);
    if (end == End::LoggedIn) {
        co_await postVersaoServerAppClient(ctx);
        if (!self)
            co_return End::Gone;
        if (ctx.navigator)
            ctx.navigator->push(Page{pages::mainHome, {}}, Navigator::Transition::SlideFromRight);
    }
    if (self)
        m_running = false;
    co_return end;
}

} // namespace zelmo
