/*
 * Puts the app's state and page stack into the situation of one registration screen, without
 * running a registration. showRegistrationScene writes the workstation's data into the shared
 * AppState and then pushes the page; fillRegistrationScene comes later, once that page's items
 * exist, and enters text in the two scenes that have a field. Scenes are picked by name, so a name
 * must be spelled alike in the list, the page table and the fill step.
 */
#include "registrationscenes.h"

#include "core/appstate.h"
#include "core/pagenames.h"
#include "ui/appui.h"
#include "ui/regbycnpjcontroller.h"
#include "workflow/registration.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace zelmo {

namespace {

// The same digits as the regCNPJ of the pending scene, here with punctuation.
const QString shopCnpj = QStringLiteral("11.222.333/0001-81");

} // namespace

QStringList registrationScenes()
{
    return {QStringLiteral("reg-notfound"), QStringLiteral("reg-naming"), QStringLiteral("reg-cnpj"),
            QStringLiteral("reg-success"),  QStringLiteral("reg-failed"), QStringLiteral("reg-pending")};
}

bool showRegistrationScene(AppUi &ui, const QString &name)
{
    Context &context = ui.context();
    AppState &state = context.state;
    // An id already in the state is kept; a fresh one loses its braces, so "{AB-1}" becomes
    // "AB-1".
    if (context.machineId && state.deviceId.isEmpty())
        state.deviceId = context.machineId->read().remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    state.regDescription = QStringLiteral("Caixa 02");
    const QHash<QString, Page> pagesByScene = {
        {QStringLiteral("reg-notfound"), Page{pages::regNotFound, {}}},
        {QStringLiteral("reg-naming"), Page{pages::regNamingDevice, {}}},
        {QStringLiteral("reg-cnpj"), Page{pages::regByCnpj, {}}},
        {QStringLiteral("reg-success"), Page{pages::regSuccess, {}}},
        {QStringLiteral("reg-failed"),
         Page{pages::regFailed, {{QStringLiteral("message"), registration::failureMessage()}}}},
        {QStringLiteral("reg-pending"), Page{pages::regPreRegistered, {}}},
    };
    if (!pagesByScene.contains(name))
        return false;
    // A pending registration needs more state than the other scenes. The token copies deviceId, so
    // this has to come after the id is filled in above.
    if (name == QLatin1String("reg-pending")) {
        state.regCNPJ = QStringLiteral("11222333000181");
        state.regDescription = QStringLiteral("QRB - Caixa 02");
        state.regToken = state.deviceId;
    }
    // The state is complete before the push, so the new page finds its values when it is created.
    context.navigator->push(pagesByScene.value(name), Navigator::Transition::SlideFromRight);
    return true;
}

bool fillRegistrationScene(QQuickWindow &window, const QString &name)
{
    if (name == QLatin1String("reg-naming")) {
        auto *field = window.findChild<QQuickItem *>(QStringLiteral("nameField"));
        if (!field)
            return false;
        field->setProperty("text", QStringLiteral("Caixa 02"));
        return true;
    }
    if (name == QLatin1String("reg-cnpj")) {
        auto *field = window.findChild<QQuickItem *>(QStringLiteral("cnpjField"));
        auto *controller = window.findChild<RegByCnpjController *>();
        if (!field || !controller)
            return false;
        controller->setCnpjText(shopCnpj);
        // The field takes its text back from the controller, so it shows the number in the form
        // the controller holds.
        field->setProperty("text", controller->cnpjText());
        field->forceActiveFocus();
        return true;
    }
    return false;
}

} // namespace zelmo
