// Memos too long for their row live on long-value pages. No fixture has one, so a copy of a
// fixture gets its memo moved onto pages appended to the file, laid out as Access lays
// them out, and must come back whole.

#include "data/data_store.h"
#include "data/legacy/import_messages.h"
#include "data/legacy/legacy_import.h"
#include "legacy_fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QtEndian>

namespace velorina::testing {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr qsizetype kPageSize = 4096;
constexpr quint32 kOnOnePage = 0x40000000;

// ChainIntoItself is damaged: its last part leads back to the first and the header claims
// twice the text.
enum class Layout { OnePage, Chain, ChainIntoItself };

// A long-value page holding one row.
QByteArray longValuePage(const QByteArray& row) {
    QByteArray page(kPageSize, '\0');
    page[0] = 0x01;  // a data page
    page[1] = 0x01;
    page.replace(4, 4, "LVAL");
    qToLittleEndian<quint16>(1, page.data() + 12);  // one row
    const auto start = static_cast<quint16>(kPageSize - row.size());
    qToLittleEndian<quint16>(start, page.data() + 14);
    page.replace(start, row.size(), row);
    return page;
}

// A copy of the functions fixture whose memo t_funcs.descr holds text on appended pages.
QString longMemoCopy(const QString& folder, const QString& text, Layout layout) {
    QByteArray file = readAll(legacyFixture(u"ucanaccess-functions-a2000.mdb"_s));
    // The memo's header in its row: 32 bytes kept in the row, then "Sho" in UTF-16.
    const qsizetype header = file.indexOf(QByteArray::fromHex("200000800000000000000000530068"));
    if (header < 0 || file.size() % kPageSize != 0) {
        return {};
    }
    QByteArray value(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const auto firstPage = static_cast<qint32>(file.size() / kPageSize);
    quint32 flags = 0;
    if (layout == Layout::OnePage) {
        flags = kOnOnePage;
        file += longValuePage(value);
    } else {
        // Parts of 4000 bytes, each row naming the next part's page (row 0).
        const qsizetype partSize = 4000;
        const qsizetype parts = (value.size() + partSize - 1) / partSize;
        for (qsizetype part = 0; part < parts; ++part) {
            QByteArray row(4, '\0');
            qint32 next = part + 1 < parts ? (firstPage + static_cast<qint32>(part) + 1) << 8 : 0;
            if (next == 0 && layout == Layout::ChainIntoItself) {
                next = firstPage << 8;
            }
            qToLittleEndian<qint32>(next, row.data());
            row += value.mid(part * partSize, partSize);
            file += longValuePage(row);
        }
    }
    const qsizetype claimed = layout == Layout::ChainIntoItself ? value.size() * 2 : value.size();
    qToLittleEndian<quint32>(static_cast<quint32>(claimed) | flags, file.data() + header);
    qToLittleEndian<qint32>(firstPage << 8, file.data() + header + 4);
    const QString path = QDir(folder).filePath(u"memo-longo.mdb"_s);
    writeAll(path, file);
    return path;
}

QString memoText(qsizetype characters) {
    const QString piece = u"Conceição da Silva — Мир 漢字 \U0001F54A; "_s;
    QString text;
    while (text.size() < characters) {
        text += piece;
    }
    return text;
}

struct MemoCase {
    const char* label;
    Layout layout;
    qsizetype characters;
};

void PrintTo(const MemoCase& memo, std::ostream* out) {
    *out << memo.label;
}

class LongMemo : public ::testing::TestWithParam<MemoCase> {};

TEST_P(LongMemo, ComesBackWhole) {
    TemporaryProgramFolder folder(TemporaryProgramFolder::Database::None);
    const QString text = memoText(GetParam().characters);
    const QString source = longMemoCopy(folder.path(), text, GetParam().layout);
    ASSERT_FALSE(source.isEmpty());

    const ImportResult result =
        importLegacyDatabase(source, folder.databasePath(), DataStore::defaultPassword());

    ASSERT_TRUE(result.ok) << result.message.toStdString();
    SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
    Statement memo = connection.prepare(u"SELECT descr FROM t_funcs"_s);
    memo.bind({});
    ASSERT_TRUE(memo.step());
    const QString imported = memo.value(0).toString();
    EXPECT_EQ(imported.size(), text.size());
    EXPECT_TRUE(imported == text);
}

INSTANTIATE_TEST_SUITE_P(LegacyImport, LongMemo,
                         ::testing::Values(MemoCase{"on one page", Layout::OnePage, 1500},
                                           // Far beyond libmdb's 16 KiB text buffer.
                                           MemoCase{"on a chain of pages", Layout::Chain, 20000}));

TEST(LongMemo, ADamagedChainOfPagesStopsTheImport) {
    TemporaryProgramFolder folder(TemporaryProgramFolder::Database::None);
    const QString source = longMemoCopy(folder.path(), memoText(5000), Layout::ChainIntoItself);
    ASSERT_FALSE(source.isEmpty());

    const ImportResult result =
        importLegacyDatabase(source, folder.databasePath(), DataStore::defaultPassword());

    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, unreadableTableMessage(u"t_funcs"_s));
    EXPECT_FALSE(QFile::exists(folder.databasePath()));
}

}  // namespace
}  // namespace velorina::testing
