// The build places the database a new installation ships with beside the program. It holds
// no one's data and no key that ships with the program: it is a plain file, written afresh
// under the church's own key at the first login.
#include "data/data_store.h"
#include "data/db_error.h"
#include "data/sqlite_connection.h"

#include <QFile>

#include <gtest/gtest.h>

namespace velorina {
namespace {

TEST(ShippedDatabase, IsPlainAndOpensWithNoKey) {
    const QString path = QStringLiteral(VELORINA_SHIPPED_DATABASE);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << VELORINA_SHIPPED_DATABASE;
    EXPECT_TRUE(file.read(16).startsWith("SQLite format 3"));

    SqliteConnection connection(path, QString());
    Statement months = connection.prepare(QStringLiteral("SELECT count(*) FROM TBMeses"));
    months.bind({});
    ASSERT_TRUE(months.step());
    EXPECT_EQ(months.value(0).toInt(), 12);
    EXPECT_THROW(SqliteConnection(path, DataStore::defaultPassword()), DbError);
}

}  // namespace
}  // namespace velorina
