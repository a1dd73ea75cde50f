#include "registers/shared_cells.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace velorina {
namespace {

// Every text comes back as it was; an equal text met before in the same column is that
// one's memory, never another column's; a column of ever new texts stops being looked up
// and still gives each text back.
TEST(SharedCells, GivesEveryTextBackAndSharesOnlyRepeatsOfOneColumn) {
    SharedCells shared(3);
    const QString first = shared.share(0, QString::fromLatin1("SIM"));
    const QString repeat = shared.share(0, QString::fromLatin1("SIM"));
    EXPECT_EQ(repeat, u"SIM");
    EXPECT_TRUE(repeat.isSharedWith(first));

    const QString otherColumn = shared.share(1, QString::fromLatin1("SIM"));
    EXPECT_EQ(otherColumn, u"SIM");
    EXPECT_FALSE(otherColumn.isSharedWith(first));

    EXPECT_TRUE(shared.share(0, QString()).isEmpty());
    EXPECT_EQ(shared.share(7, QStringLiteral("FORA")), u"FORA");

    for (int i = 0; i < 3000; ++i) {
        const QString name = QStringLiteral("MEMBRO %1").arg(i % 2000);
        ASSERT_EQ(shared.share(2, name), name) << i;
    }
}

}  // namespace
}  // namespace velorina
