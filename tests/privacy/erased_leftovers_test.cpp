// After a former member is anonymised, none of his former values is left where the engine
// keeps what was overwritten or deleted: in the file, on no page (free pages and the free
// space inside pages included) and in no journal; on the server, in no live or dead row.
#include "app/database_compaction.h"
#include "data/data_store.h"
#include "data/database_export.h"
#include "data/db_error.h"
#include "data/server_connection.h"
#include "data/sqlite_connection.h"
#include "data/station_lock.h"
#include "data/write_unit.h"
#include "keys/church_key.h"
#include "keys/recovery_code.h"
#include "privacy/member_privacy.h"
#include "support/page_decipher.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"
#include "support/test_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>

namespace velorina {
namespace {

using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

// Ten values of one former member, each typed nowhere else: his name, father, mother,
// spouse, street, district, city, both phones and e-mail.
const QStringList kFormerValues{
    QStringLiteral("TEODORO QUIXABA"),       QStringLiteral("ONOFRE BACURIZEIRO"),
    QStringLiteral("BENEDITA CAJAZEIRA"),    QStringLiteral("ARISTEU MANGABEIRA"),
    QStringLiteral("RUA DOS CAJUEIROS, 77"), QStringLiteral("JATIÚCA DE BAIXO"),
    QStringLiteral("XIQUE-XIQUE"),           QStringLiteral("(82)3333-4444"),
    QStringLiteral("(82)98765-4321"),        QStringLiteral("teodoro@exemplo.com.br"),
};

// The statements that give him a record, an office, a Sunday-school row and printouts. An
// older version of the program wrote with the engine's secure deletion off: the printouts
// it emptied left their pages and their cells, values and all, as free space.
void writeFormerMember(Connection& connection) {
    connection.execute(
        QStringLiteral("INSERT INTO TBMembros (Membro, Pai, Mae, Conjuge, Rua, bairro, CIDADE, "
                       "Telefone, Celular, Email, Sexo, registro, Ativo, Transferido) VALUES "
                       "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'M', '12', 'NÃO', 'SIM')"),
        QVariantList(kFormerValues.begin(), kFormerValues.end()));
    connection.execute(
        QStringLiteral("INSERT INTO TBMembros (Membro, Sexo, registro, Ativo) "
                       "VALUES ('JOSUÉ LIMA', 'M', '13', 'SIM')"));
    connection.execute(
        QStringLiteral("INSERT INTO TBOficiais (Membro, CargoOficial, CodigoMembro) SELECT "
                       "Membro, 'DIÁCONO', Codigo FROM TBMembros WHERE registro = '12'"));
    connection.execute(
        QStringLiteral("INSERT INTO TBEDAlunos (CodigoMembro, Nome, Pais, Fone) SELECT Codigo, "
                       "Membro, Pai, Celular FROM TBMembros WHERE registro = '12'"));
    connection.execute(
        QStringLiteral("INSERT INTO TBCargosConselho (Presidente, Secretário, "
                       "ano) VALUES ('REV. PAULO', 'TEODORO QUIXABA', '2024')"));
}

void printMembersListOnceInAnOlderVersion(Connection& connection) {
    for (int copy = 0; copy < 150; ++copy) {
        connection.execute(
            QStringLiteral("INSERT INTO TBRelMembros (Membro, CIDADE, OndeCongrega, Celular) "
                           "SELECT Membro || ' ' || Rua || ' ' || bairro, CIDADE, Email, "
                           "Telefone || ' ' || Celular FROM TBMembros WHERE registro = '12'"));
        connection.execute(
            QStringLiteral("INSERT INTO TBRelDados (Membro, Dados) SELECT 'PAI, "
                           "MÃE E CÔNJUGE:', Pai || ' ' || Mae || ' ' || Conjuge "
                           "FROM TBMembros WHERE registro = '12'"));
    }
}

void emptyThePrintoutsInAnOlderVersion(Connection& connection) {
    connection.execute(QStringLiteral("DELETE FROM TBRelMembros"));
    connection.execute(QStringLiteral("DELETE FROM TBRelDados"));
}

// Fails the test with every place listed when any former value is left.
#define EXPECT_NONE_LEFT(places)                                       \
    do {                                                               \
        const QStringList left = (places);                             \
        EXPECT_TRUE(left.isEmpty()) << left.join(u'\n').toStdString(); \
    } while (false)

// Where each former value shows on the pages: "página 7: XIQUE-XIQUE".
QStringList valuesOnPages(const std::vector<testing::PlainPage>& pages, const QString& where) {
    QStringList found;
    for (const testing::PlainPage& page : pages) {
        for (const QString& value : kFormerValues) {
            if (page.bytes.contains(value.toUtf8())) {
                found << QStringLiteral("%1 página %2: %3").arg(where).arg(page.number).arg(value);
            }
        }
    }
    return found;
}

// A file enciphered with a church key of its own, holding the former member.
class ErasedMemberInTheFile : public ::testing::Test {
  protected:
    void SetUp() override {
        const QString database = folder.databasePath();
        const QString keyed = database + QStringLiteral(".chave");
        ASSERT_TRUE(
            exportDatabaseFile(database, folder.fileKey(), keyed, key.sqlcipherKeyText()).done);
        ASSERT_EQ(std::rename(QFile::encodeName(keyed).constData(),
                              QFile::encodeName(database).constData()),
                  0);
        folder.setFileKey(key.sqlcipherKeyText());
        store.useChurchKey(key);
        {
            SqliteConnection older(database, key.sqlcipherKeyText());
            older.execute(QStringLiteral("PRAGMA secure_delete = OFF"));
            older.execute(QStringLiteral("BEGIN IMMEDIATE"));
            writeFormerMember(older);
            printMembersListOnceInAnOlderVersion(older);
            older.execute(QStringLiteral("COMMIT"));
            emptyThePrintoutsInAnOlderVersion(older);
        }
        store.AbreDB();
        store.openRecordSet(QStringLiteral("SELECT Codigo FROM TBMembros WHERE registro = '12'"),
                            CursorUse::List);
        teodoro = store.rs().value(0).toLongLong();
        store.FechaDB();
    }

    std::vector<testing::PlainPage> filePages() {
        return testing::decipherDatabasePages(folder.databasePath(), key.bytes());
    }

    // The journal a write to every row of every table writes, taken while the write is under
    // way: it keeps each page as it was before the write.
    std::vector<testing::PlainPage> journalOfAWriteToEveryRow() {
        const testing::PageLayout layout =
            testing::pageLayoutOf(folder.databasePath(), key.bytes());
        SqliteConnection writer(folder.databasePath(), key.sqlcipherKeyText());
        QStringList tables;
        {
            Statement names = writer.prepare(
                QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                               "LIKE 'sqlite_%'"));
            while (names.step()) {
                tables << names.value(0).toString();
            }
        }
        writer.execute(QStringLiteral("BEGIN IMMEDIATE"));
        for (const QString& table : tables) {
            writer.execute(QStringLiteral("UPDATE \"%1\" SET rowid = rowid").arg(table));
        }
        std::vector<testing::PlainPage> pages =
            testing::decipherJournalPages(folder.databasePath() + QStringLiteral("-journal"),
                                          key.bytes(), layout.pageSize, layout.reserve);
        writer.execute(QStringLiteral("ROLLBACK"));
        return pages;
    }

    // Every former value on any page of the database, its journal and anything else the
    // engine keeps beside it.
    QStringList valuesLeft() {
        QStringList found = valuesOnPages(filePages(), QStringLiteral("arquivo"));
        found << valuesOnPages(journalOfAWriteToEveryRow(), QStringLiteral("diário"));
        const QDir beside(folder.path());
        for (const QString& name : beside.entryList(
                 {DataStore::databaseFileName() + QStringLiteral("?*")}, QDir::Files)) {
            found << QStringLiteral("arquivo ao lado: ") + name;
        }
        return found;
    }

    AnonymiseResult anonymise() {
        return anonymiseMember(store, teodoro, QStringLiteral("ana"), QDate(2026, 3, 1));
    }

    TemporaryProgramFolder folder;
    ChurchKey key = ChurchKey::fromRecoveryCode(RecoveryCode::generate());
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    qint64 teodoro = 0;
};

// The member's photo goes with the rest: no page of the file keeps its bytes afterwards.
TEST_F(ErasedMemberInTheFile, NoPageKeepsTheFormerMembersPhoto) {
    const QByteArray photo = QByteArray("FOTO DE TEODORO QUIXABA ").repeated(200).toBase64();
    {
        SqliteConnection file(folder.databasePath(), key.sqlcipherKeyText());
        file.execute(QStringLiteral("INSERT INTO TBFotosMembros (CodigoMembro, Foto, "
                                    "Consentimento) VALUES (?, ?, 'SIM')"),
                     {teodoro, QString::fromLatin1(photo)});
    }
    const QByteArray marker = photo.mid(1000, 64);
    const auto pagesWithThePhoto = [&] {
        int found = 0;
        for (const testing::PlainPage& page : filePages()) {
            found += page.bytes.contains(marker) ? 1 : 0;
        }
        return found;
    };
    ASSERT_GT(pagesWithThePhoto(), 0);
    ASSERT_EQ(anonymise().outcome, AnonymiseOutcome::Done);
    store.releaseFile();
    EXPECT_EQ(pagesWithThePhoto(), 0);
}

TEST_F(ErasedMemberInTheFile, NoPageOfTheFileOrItsJournalKeepsAnyFormerValue) {
    // Each value is there before: in his row, and in the printouts' free space.
    const QStringList before = valuesOnPages(filePages(), QString());
    for (const QString& value : kFormerValues) {
        EXPECT_GE(before.filter(value).size(), 2) << value.toStdString();
    }
    EXPECT_FALSE(valuesOnPages(journalOfAWriteToEveryRow(), QString()).isEmpty());

    const AnonymiseResult result = anonymise();
    ASSERT_EQ(result.outcome, AnonymiseOutcome::Done);
    EXPECT_EQ(result.leftovers.state, Compaction::State::Done);
    EXPECT_EQ(result.leftovers.message, QString());

    EXPECT_FALSE(filePages().empty());
    EXPECT_NONE_LEFT(valuesLeft());
    // The file is whole, under the same key, and holds the rest as before.
    store.AbreDB();
    store.openRecordSet(QStringLiteral("SELECT Membro FROM TBMembros ORDER BY registro"),
                        CursorUse::List);
    EXPECT_EQ(store.rs().text(0), kAnonymisedName);
    store.rs().moveNext();
    EXPECT_EQ(store.rs().text(0), QStringLiteral("JOSUÉ LIMA"));
    store.FechaDB();
    SqliteConnection check(folder.databasePath(), key.sqlcipherKeyText());
    Statement integrity = check.prepare(QStringLiteral("PRAGMA integrity_check"));
    ASSERT_TRUE(integrity.step());
    EXPECT_EQ(integrity.value(0).toString(), QStringLiteral("ok"));
}

// Another copy of the program has the file open: the erasure is kept, the compaction waits
// (the secretary is told), and the last copy to close the file compacts it.
TEST_F(ErasedMemberInTheFile, WithAnotherCopyOpenTheCompactionWaitsForTheLastOne) {
    StationLock otherCopy(folder.databasePath());
    ASSERT_TRUE(otherCopy.holdShared());
    const AnonymiseResult result = anonymise();
    ASSERT_EQ(result.outcome, AnonymiseOutcome::Done);
    EXPECT_EQ(result.leftovers.state, Compaction::State::Waiting);
    EXPECT_TRUE(result.leftovers.message.contains(
        QStringLiteral("quando a última janela do Velorina aberta com ele for fechada")))
        << result.leftovers.message.toStdString();
    EXPECT_TRUE(QFileInfo::exists(compactionMarkerPath(folder.databasePath())));
    // The older version's free space still holds them meanwhile.
    EXPECT_FALSE(valuesOnPages(filePages(), QString()).isEmpty());

    // While the other copy runs, a close or a login of this one leaves it waiting.
    compactWhenMarked(store);
    EXPECT_TRUE(QFileInfo::exists(compactionMarkerPath(folder.databasePath())));

    otherCopy.release();
    compactWhenMarked(store);
    EXPECT_NONE_LEFT(valuesLeft());
    EXPECT_FALSE(QFileInfo::exists(compactionMarkerPath(folder.databasePath())));
}

// A compaction cut short (the program killed while writing the new file) leaves the
// database as it was, the marker and a partial new file; the next one finishes the work.
TEST_F(ErasedMemberInTheFile, ACompactionCutShortIsDoneAgainByTheNextOne) {
    StationLock otherCopy(folder.databasePath());
    ASSERT_TRUE(otherCopy.holdShared());
    ASSERT_EQ(anonymise().leftovers.state, Compaction::State::Waiting);
    otherCopy.release();
    const QString partial = compactingPath(folder.databasePath());
    {
        QFile cut(partial);
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        cut.write(QByteArray(4096, 'x'));
        QFile journal(partial + QStringLiteral("-journal"));
        ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
        journal.write(QByteArray(1024, 'y'));
    }
    compactWhenMarked(store);
    EXPECT_NONE_LEFT(valuesLeft());
}

// On the server the tables the erasure touched are vacuumed: no version of his rows, live
// or dead, is left in them or in their indexes (read page by page with pageinspect).
TEST(ErasedMemberOnTheServer, NoLiveOrDeadRowKeepsAnyFormerValue) {
    VELORINA_NEED_TEST_SERVER();
    testing::ServerTestDatabase database(*testing::testServer());
    TemporaryProgramFolder folder(TemporaryProgramFolder::Database::None);
    database.writeSettings(folder.path());
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    {
        WriteUnit unit(store);
        writeFormerMember(store.connection());
        printMembersListOnceInAnOlderVersion(store.connection());
        emptyThePrintoutsInAnOlderVersion(store.connection());
        unit.commit();
    }
    ServerConnection inspector(database.settings());
    try {
        inspector.execute(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pageinspect"));
    } catch (const DbError& error) {
        GTEST_SKIP() << "a extensão pageinspect não pôde ser instalada no servidor de testes: "
                     << error.description().toStdString();
    }
    // Each value found in a tuple of a heap page (live or dead) or an entry of an index
    // page of the tables the erasure touches, by relation.
    const auto valuesLeft = [&inspector] {
        const QString tables = QStringLiteral(
            "('tbmembros', 'tboficiais', 'tbedalunos', 'tbcargosconselho', 'tbrelmembros', "
            "'tbreldados')");
        QStringList found;
        for (const QString& value : kFormerValues) {
            Statement heap = inspector.prepare(
                QStringLiteral("SELECT c.relname FROM pg_class c CROSS JOIN LATERAL "
                               "generate_series(0, (pg_relation_size(c.oid) / 8192)::int - 1) "
                               "AS page CROSS JOIN LATERAL heap_page_items(get_raw_page("
                               "c.relname::text, page)) AS item WHERE c.relname IN %1 AND "
                               "position(convert_to(?, 'UTF8') IN item.t_data) > 0")
                    .arg(tables));
            heap.bind({value});
            while (heap.step()) {
                found << heap.value(0).toString() + QStringLiteral(": ") + value;
            }
            Statement index = inspector.prepare(
                QStringLiteral("SELECT i.relname FROM pg_index x JOIN pg_class i ON i.oid = "
                               "x.indexrelid JOIN pg_class t ON t.oid = x.indrelid JOIN pg_am "
                               "a ON a.oid = i.relam CROSS JOIN LATERAL generate_series(1, "
                               "(pg_relation_size(i.oid) / 8192)::int - 1) AS page CROSS JOIN "
                               "LATERAL bt_page_items(get_raw_page(i.relname::text, page)) AS "
                               "entry WHERE a.amname = 'btree' AND t.relname IN %1 AND "
                               "position(encode(convert_to(?, 'UTF8'), 'hex') IN "
                               "replace(entry.data, ' ', '')) > 0")
                    .arg(tables));
            index.bind({value});
            while (index.step()) {
                found << index.value(0).toString() + QStringLiteral(": ") + value;
            }
        }
        return found;
    };
    ASSERT_GE(valuesLeft().size(), kFormerValues.size());

    store.AbreDB();
    store.openRecordSet(QStringLiteral("SELECT Codigo FROM TBMembros WHERE registro = '12'"),
                        CursorUse::List);
    const qint64 teodoro = store.rs().value(0).toLongLong();
    store.FechaDB();
    const AnonymiseResult result =
        anonymiseMember(store, teodoro, QStringLiteral("ana"), QDate(2026, 3, 1));
    ASSERT_EQ(result.outcome, AnonymiseOutcome::Done);
    EXPECT_EQ(result.leftovers.state, Compaction::State::Done);
    EXPECT_EQ(result.leftovers.message, QString());
    EXPECT_NONE_LEFT(valuesLeft());
}

}  // namespace
}  // namespace velorina
