#pragma once
// The data a fresh sandbox starts from: a Brazilian restaurant ("Cantina Sabor da Vila")
// with its iFood menu, its point-of-sale products and product links, operators, printers,
// card brands, marketplace configuration and NF-e series, and its maker registration.

#include "sandbox/ifoodstore.h"
#include "sandbox/localstore.h"
#include "sandbox/makerstore.h"

namespace zelmo::sandbox {

struct DemoLogin {
    QString code;
    QString name;
    QString password;
};

// The operators a person can log in with (shown when the sandbox starts).
QList<DemoLogin> demoOperators();

// Fills the menu: catalogs, categories (items, option groups, options, context
// modifiers) and products (with weight for goods sold by weight).
void loadDemoCatalog(IfoodStore &ifood);
// Fills the local server's reference tables and links the menu to local products.
void loadDemoLocalData(LocalStore &local, const IfoodStore &ifood, const QString &shopCnpj);
void loadDemoShop(MakerStore &maker, IfoodStore &ifood);

// EAN-13 with its check digit from 12 digits.
QString ean13(const QString &twelveDigits);

} // namespace zelmo::sandbox
