#include <gtest/gtest.h>

#include <QSet>

#include "registers/field_use_table.h"

namespace velorina {
namespace {

using namespace Qt::Literals::StringLiterals;

// The focus moves on only from fields that fill up, so exactly those name a next field;
// and a screen binds each of its fields once.
TEST(FieldUseTable, FieldsThatFillUpNameTheirNextFieldAndNoFieldIsListedTwice) {
    QSet<QString> seen;
    for (const FieldUse& use : fieldUseTable()) {
        const QString where = use.screen.toString() + u'.' + use.field.toString();
        EXPECT_FALSE(seen.contains(where)) << where.toStdString() << " listed twice";
        seen.insert(where);
        EXPECT_EQ(!use.nextField.isEmpty(), filtersKeys(use.kind)) << where.toStdString();
    }
}

}  // namespace
}  // namespace velorina
