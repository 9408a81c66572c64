#pragma once
// The names of the app's pages, as flows hand them to the navigator (Page::name). A page
// name is also the name of its QML file under src/app/qml/Pages and the objectName of
// its root item, by which the UI tests find it. Add a screen's name here, nowhere else.

#include <QString>

namespace zelmo::pages {

inline const QString splashScreen = QStringLiteral("SplashScreenPage");
inline const QString error = QStringLiteral("ErrorPage");
inline const QString installError = QStringLiteral("InstallErrorPage");
inline const QString login = QStringLiteral("LoginPage");
inline const QString mainHome = QStringLiteral("MainHomePage");
inline const QString update = QStringLiteral("UpdatePage");
inline const QString regNotFound = QStringLiteral("RegNotFound");
inline const QString regNamingDevice = QStringLiteral("RegNamingDevice");
inline const QString regByCnpj = QStringLiteral("RegByCNPJPage");
inline const QString regSuccess = QStringLiteral("RegSuccess");
inline const QString regFailed = QStringLiteral("RegFailed");
inline const QString regPreRegistered = QStringLiteral("RegPreRegistered");
inline const QString orderDetails = QStringLiteral("OrderDetailsPage");
inline const QString products = QStringLiteral("ProductsPage");
inline const QString productDetails = QStringLiteral("ProCardapioDetailsPage");
inline const QString changeCodPdv = QStringLiteral("ChangeCodPdvPage");
inline const QString changeWeight = QStringLiteral("ChangeWeightPage");
inline const QString settings = QStringLiteral("SettingsPage");
inline const QString printers = QStringLiteral("PrintersPage");
inline const QString brands = QStringLiteral("BrandsPage");

} // namespace zelmo::pages
