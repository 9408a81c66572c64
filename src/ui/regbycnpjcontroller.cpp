#include "ui/regbycnpjcontroller.h"

#include "core/appstate.h"
#include "core/textforms.h"
#include "ui/appui.h"
#include "workflow/registration.h"

#include <QPointer>

namespace zelmo {

namespace {

// The length of a complete CNPJ under its mask: "00.000.000/0000-00".
constexpr qsizetype maskedLength = 18;
constexpr qsizetype cnpjDigits = 14;

} // namespace

void RegByCnpjController::started()
{
    m_deviceName = state().regDescription;
    emit changed();
}

void RegByCnpjController::setCnpjText(const QString &text)
{
    const QString digits = digitsOnly(text);
    if (digits.size() > cnpjDigits) {
        emit changed();   // the field goes back to the text it had
        return;
    }
    m_cnpj = cnpjMask(digits);
    if (m_cnpj.size() < maskedLength)
        m_state = Incomplete;
    else
        m_state = cnpjValid(m_cnpj) ? Valid : Invalid;
    emit changed();
}

int RegByCnpjController::cursorAfterDigits(int digits) const
{
    int seen = 0;
    for (qsizetype i = 0; i < m_cnpj.size(); ++i) {
        if (seen == digits)
            return int(i);
        if (m_cnpj[i].isDigit())
            ++seen;
    }
    return int(m_cnpj.size());
}

void RegByCnpjController::send()
{
    if (!canSend() || !ui())
        return;
    m_sending = true;
    emit changed();
    [](QPointer<RegByCnpjController> self, Context &ctx, QString cnpj) -> QCoro::Task<void> {
        // Once this screen is gone (a new start-up replaced every page), the flow stops.
        QPointer<QObject> screen = self.data();
        co_await registration::sendRegister(ctx, cnpj, screen);
        if (!self)
            co_return;
        self->m_sending = false;
        emit self->changed();
    }(this, context(), m_cnpj);
}

void RegByCnpjController::back()
{
    if (ui() && context().navigator)
        context().navigator->pop();
}

} // namespace zelmo
