// The pages the program enciphers and signs are the engine's own: a file written by
// either reads back whole through the other, and a wrong key or a changed page is refused.

#include "data/page_cipher.h"
#include "data/data_store.h"
#include "data/db_error.h"
#include "data/sqlite_connection.h"
#include "support/scripted_prompt.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velorina {
namespace {

const QString kKey = QStringLiteral("chave de teste");
constexpr int kRows = 400;  // a few hundred pages of the engine's size

// Each row's text, long enough that the rows fill many pages.
QByteArray rowText(int row) {
    return QByteArray("MEMBRO ") + QByteArray::number(row) + ' ' +
           QByteArray(300, static_cast<char>('A' + row % 26));
}

// The engine with its stock routines, as the standard sqlcipher shell uses it.
class StockConnection {
  public:
    explicit StockConnection(const QString& path, const QString& key = kKey) {
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db_,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
        const QByteArray bytes = key.toUtf8();
        sqlite3_key(db_, bytes.constData(), static_cast<int>(bytes.size()));
    }
    ~StockConnection() { sqlite3_close(db_); }
    StockConnection(const StockConnection&) = delete;
    StockConnection& operator=(const StockConnection&) = delete;

    int execute(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

    // Every row of T in order, as "n:text", or the engine's error.
    QByteArrayList rows() {
        QByteArrayList read;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT n, t FROM T ORDER BY n", -1, &statement, nullptr) !=
            SQLITE_OK) {
            return {QByteArray("error: ") + sqlite3_errmsg(db_)};
        }
        int result = SQLITE_ROW;
        while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
            read << QByteArray::number(sqlite3_column_int(statement, 0)) + ':' +
                        reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        }
        if (result != SQLITE_DONE) {
            read << QByteArray("error: ") + sqlite3_errmsg(db_);
        }
        sqlite3_finalize(statement);
        return read;
    }

  private:
    sqlite3* db_ = nullptr;
};

QByteArrayList expectedRows() {
    QByteArrayList rows;
    for (int row = 1; row <= kRows; ++row) {
        rows << QByteArray::number(row) + ':' + rowText(row);
    }
    return rows;
}

QByteArrayList rowsOf(SqliteConnection& connection) {
    QByteArrayList read;
    Statement statement = connection.prepare(QStringLiteral("SELECT n, t FROM T ORDER BY n"));
    while (statement.step()) {
        read << QByteArray::number(statement.columnInt64(0)) + ':' +
                    statement.columnText(1).toByteArray();
    }
    return read;
}

QByteArrayList programRows(const QString& path) {
    SqliteConnection connection(path, kKey);
    EXPECT_TRUE(pageCipherCacheInUse());
    return rowsOf(connection);
}

void writeWithProgramKey(const QString& path, const QString& key) {
    SqliteConnection connection(path, key, true);
    EXPECT_TRUE(pageCipherCacheInUse());
    connection.execute(QStringLiteral("CREATE TABLE T (n INTEGER PRIMARY KEY, t TEXT)"));
    connection.execute(QStringLiteral("BEGIN"));
    for (int row = 1; row <= kRows; ++row) {
        connection.execute(QStringLiteral("INSERT INTO T VALUES (?, ?)"),
                           {row, QString::fromLatin1(rowText(row))});
    }
    connection.execute(QStringLiteral("COMMIT"));
}

void writeWithProgram(const QString& path) {
    writeWithProgramKey(path, kKey);
}

void writeWithStock(const QString& path) {
    StockConnection stock(path);
    EXPECT_FALSE(pageCipherCacheInUse());
    ASSERT_EQ(stock.execute("CREATE TABLE T (n INTEGER PRIMARY KEY, t TEXT)"), SQLITE_OK);
    ASSERT_EQ(stock.execute("BEGIN"), SQLITE_OK);
    for (int row = 1; row <= kRows; ++row) {
        const QByteArray sql =
            "INSERT INTO T VALUES (" + QByteArray::number(row) + ", '" + rowText(row) + "')";
        ASSERT_EQ(stock.execute(sql.constData()), SQLITE_OK);
    }
    ASSERT_EQ(stock.execute("COMMIT"), SQLITE_OK);
}

QByteArrayList stockRows(const QString& path) {
    StockConnection stock(path);
    EXPECT_FALSE(pageCipherCacheInUse());
    return stock.rows();
}

TEST(PageCipher, AFileWrittenEitherWayReadsWholeTheOtherWay) {
    struct Case {
        const char* why;
        std::function<void(const QString&)> write;
        std::function<QByteArrayList(const QString&)> read;
    };
    const Case cases[] = {
        {"written by the program, read by the stock engine", writeWithProgram, stockRows},
        {"written by the stock engine, read by the program", writeWithStock, programRows},
        {"written and read by the program", writeWithProgram, programRows},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("igreja.db"));
        c.write(path);
        EXPECT_EQ(c.read(path), expectedRows()) << c.why;
    }
}

TEST(PageCipher, AWrongKeyOrAChangedPageIsRefused) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("igreja.db"));
    writeWithProgram(path);
    EXPECT_THROW(SqliteConnection(path, QStringLiteral("outra chave")), DbError);

    // One byte changed inside a page in the middle of the file: its signature no longer
    // matches, and reading the table fails instead of returning what the page now says.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 middle = file.size() / 2 + 100;
    ASSERT_TRUE(file.seek(middle));
    char byte = 0;
    ASSERT_TRUE(file.getChar(&byte));
    ASSERT_TRUE(file.seek(middle));
    ASSERT_TRUE(file.putChar(static_cast<char>(byte ^ 0x5A)));
    file.close();
    EXPECT_THROW(programRows(path), DbError);
}

// The engine names the release and the crypto library the routines were written for, and
// its test page came out the same both ways: the routines are in.
TEST(PageCipher, IsInOnTheEngineItWasWrittenForOnceItsTestPageMatched) {
    QTemporaryDir folder;
    std::string version;
    std::string provider;
    {
        StockConnection stock(folder.filePath(QStringLiteral("sonda.db")));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        sqlite3_key(db, "x", 1);
        for (auto [sql, text] : {std::pair{"PRAGMA cipher_version", &version},
                                 std::pair{"PRAGMA cipher_provider", &provider}}) {
            sqlite3_stmt* statement = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK);
            ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
            *text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
    }
    writeWithProgram(folder.filePath(QStringLiteral("igreja.db")));
    EXPECT_EQ(pageCipherFitsEngine(), version == "3.4.1" && provider == "openssl");
}

// More files open at once, each with its own key, than the routines keep keys for: the
// slots are used in turn, and every file still reads whole.
TEST(PageCipher, MoreKeysThanSlotsStillReadEveryFileWhole) {
    QTemporaryDir folder;
    std::vector<std::unique_ptr<SqliteConnection>> open;
    for (int file = 0; file < 7; ++file) {
        const QString path = folder.filePath(QStringLiteral("igreja%1.db").arg(file));
        const QString key = QStringLiteral("chave %1").arg(file);
        writeWithProgramKey(path, key);
        open.push_back(std::make_unique<SqliteConnection>(path, key));
        // A small page cache: the pages are read again, through the slots, on every pass.
        open.back()->execute(QStringLiteral("PRAGMA cache_size = 2"));
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t file = 0; file < open.size(); ++file) {
            EXPECT_EQ(rowsOf(*open[file]), expectedRows()) << "file " << file;
        }
    }
}

// cifra_de_paginas=nao in velorina.ini: the files opened from then on go through the engine's
// own routines, and read the same.
TEST(PageCipher, TheSettingTurnsItOff) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("igreja.db"));
    writeWithProgram(path);
    QFile settings(folder.filePath(QStringLiteral("velorina.ini")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[banco]\ncifra_de_paginas=nao\n");
    settings.close();
    testing::ScriptedPrompt prompt;
    const DataStore store(folder.path(), DataStore::defaultPassword(), prompt);
    SqliteConnection connection(path, kKey);
    EXPECT_FALSE(pageCipherCacheInUse());
    EXPECT_EQ(rowsOf(connection), expectedRows());
}

}  // namespace
}  // namespace velorina
