#pragma once

#include "data/connection.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace velorina::testing {

// The database a church is moved into and back out of: made empty at the given path (a
// file engine uses it, a server may ignore it and hand out an empty database of its own).
struct Middle {
    std::string name;
    std::function<std::unique_ptr<Connection>(const QString& path)> open;
    bool needsTestServer = false;  // skipped (or failed, when required) without one
};

// A file with every kind of record is copied into the middle and back into a new file;
// every table and value must come back equal. Another engine is tried by instantiating the
// suite with its own Middle.
class RoundTrip : public ::testing::TestWithParam<Middle> {};

}  // namespace velorina::testing
