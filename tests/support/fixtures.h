#pragma once
// The JSON fixtures of tests/data, read whole ("ifood/order_delivery.json").

#include <QByteArray>
#include <QString>

namespace zelmo::test {

// The file's bytes; a missing fixture stops the test run.
QByteArray fixtureBytes(const QString &relative);

} // namespace zelmo::test
