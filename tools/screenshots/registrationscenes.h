#pragma once
// The registration screens as a shop sees them, for the screenshots: the workstation not
// found, its name typed, a valid CNPJ typed, the registration created or refused, and a
// registration found pending.

#include <QString>
#include <QStringList>

class QQuickWindow;

namespace zelmo {

class AppUi;

// "reg-notfound", "reg-naming", "reg-cnpj", "reg-success", "reg-failed", "reg-pending".
QStringList registrationScenes();

// Opens the scene's page (false for a name that is not one of them).
bool showRegistrationScene(AppUi &ui, const QString &name);

// Once the page has settled: fills its fields as a person would have; false when the
// scene has none.
bool fillRegistrationScene(QQuickWindow &window, const QString &name);

} // namespace zelmo
