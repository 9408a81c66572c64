#pragma once
// The small JSON fixtures of tests/data/workflow (an order row, one order line, local
// products, card brands), each with an optional JSON merge patch per case.

#include "core/records/localrecords.h"
#include "support/jsonfixtures.h"

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>

namespace zelmo::test {

inline nlohmann::ordered_json workflowFixture(const QString &name, const QString &patch = {})
{
    nlohmann::ordered_json json = jsonFixture(QStringLiteral("workflow/") + name);
    if (!patch.isEmpty())
        json.merge_patch(nlohmann::ordered_json::parse(patch.toStdString()));
    return json;
}

inline OrderBase fixtureOrder(const QString &patch = {})
{
    return OrderBase::fromJson(workflowFixture(QStringLiteral("order.json"), patch));
}

inline OrderItensBase fixtureLine(const QString &patch = {})
{
    return OrderItensBase::fromJson(workflowFixture(QStringLiteral("line.json"), patch));
}

inline QList<LocalProducts> fixtureProducts()
{
    QList<LocalProducts> products;
    for (const auto &row : workflowFixture(QStringLiteral("products.json")))
        products.append(LocalProducts::fromJson(row));
    return products;
}

inline QList<Brands> fixtureBrands()
{
    QList<Brands> brands;
    for (const auto &row : workflowFixture(QStringLiteral("brands.json")))
        brands.append(Brands::fromJson(row));
    return brands;
}

inline QString jsonText(const nlohmann::ordered_json &value)
{
    return QString::fromStdString(value.dump());
}

} // namespace zelmo::test
