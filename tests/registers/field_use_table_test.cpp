#include <gtest/gtest.h>

#include <QSet>

#include "registers/field_use_table.h"

namespace velorina {
namespace {

using namespace Qt::Literals::StringLiterals;

// A screen binds each of its fields once.
TEST(FieldUseTable, NoFieldIsListedTwice) {
    QSet<QString> seen;
    for (const FieldUse& use : fieldUseTable()) {
        const QString where = use.screen.toString() + u'.' + use.field.toString();
        EXPECT_FALSE(seen.contains(where)) << where.toStdString() << " listed twice";
        seen.insert(where);
    }
}

}  // namespace
}  // namespace velorina
