#pragma once
// The JSON fixtures of tests/data parsed with their key order kept ("local/nfe_record.json").

#include "support/fixtures.h"

#include <nlohmann/json.hpp>

namespace zelmo::test {

// A missing fixture stops the test run (fixtureBytes).
inline nlohmann::ordered_json jsonFixture(const QString &relative)
{
    return nlohmann::ordered_json::parse(fixtureBytes(relative).toStdString());
}

} // namespace zelmo::test
