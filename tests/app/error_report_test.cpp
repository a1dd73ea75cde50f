/*
 * Tests the error report: the text MostraErro builds, line by line with CRLF ends, and that making
 * a report closes the database and any open record set. A failure inside an event, whether caught
 * by runEvent or by the procedure itself and passed on, must drop the unfinished unit of work
 * while keeping the one already committed. An unreadable file still yields the report after a
 * database error message, and a ProgramEndRequested passes through runEvent instead of being
 * reported. Each test gets a temporary program folder, a scripted prompt that records every
 * message, and a report whose clock is fixed.
 */
#include "app/error_report.h"
#include "data/data_store.h"
#include "data/db_error.h"
#include "data/write_unit.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// Google Test uses this overload to print QString values in failure messages as quoted text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace velorina {
namespace {

using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

// The fixed clock makes the report's date lines predictable: both "Data" and "Hora" show
// "05/03/2026 14:07:09".
const QDateTime kNow(QDate(2026, 3, 5), QTime(14, 7, 9));

class ErrorReportTest : public ::testing::Test {
  protected:
    // A fresh database by default; the test class for a missing file passes None instead.
    explicit ErrorReportTest(
        TemporaryProgramFolder::Database database = TemporaryProgramFolder::Database::Fresh)
        : folder(database) {}

    // Adds one row per value, writing it into the column at the given position, and commits them
    // all in a single unit of work.
    void addRows(const QString& table, int position, const QStringList& values) {
        WriteUnit unit(store);
        store.openRecordSet(QStringLiteral("Select * from ") + table, CursorUse::Lookup);
        for (const QString& value : values) {
            store.rs().addNew();
            store.rs().setField(position, value);
            store.rs().update();
        }
        unit.commit();
    }

    // Opens the database itself and closes it again, so it also works after a report has closed
    // the store.
    QStringList users() {
        store.AbreDB();
        store.openRecordSet(QStringLiteral("Select * from TBSenha"), CursorUse::List);
        QStringList names;
        for (; !store.rs().eof(); store.rs().moveNext()) {
            names << store.rs().text(QStringLiteral("Usuario"));
        }
        store.FechaDB();
        return names;
    }

    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    ErrorReport report{store, prompt, [] { return kNow; }};
};

// The rows put into TbIgrejas before the report, the line number passed to MostraErro, and the
// "Usuário" and "Linha" lines the report must then contain.
struct ReportCase {
    const char* name;
    QStringList churches;
    qint16 line;
    QString userLine;
    QString lineLine;
};

void PrintTo(const ReportCase& c, std::ostream* out) {
    *out << c.name;
}

class ReportTextTest : public ErrorReportTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportTextTest, ShowsWhereAndWhatLineByLine) {
    addRows(QStringLiteral("TbIgrejas"), 1, GetParam().churches);
    // A unit of work still open when the error is reported.
    store.AbreDB();
    store.openRecordSet(QStringLiteral("Select * from TBMeses"), CursorUse::List);

    report.MostraErro(QStringLiteral("Formulário UsrLogin"), QStringLiteral("cmdLogin_Click"), 3021,
                      QStringLiteral("BOF ou EOF é True, ou o registro atual foi excluído."),
                      GetParam().line, 16, true);

    ASSERT_EQ(prompt.all().size(), 1u);
    const auto& shown = prompt.all().front();
    EXPECT_EQ(shown.title, u"KESTRAMUND VADUDIRA!");
    EXPECT_EQ(shown.icon, MessageIcon::Critical);
    EXPECT_EQ(shown.buttons, MessageButtons::Ok);
    // "Estação" is empty, both date lines carry the full date and time, and the final empty
    // element means the text ends with CRLF.
    EXPECT_EQ(
        shown.text.split(QStringLiteral("\r\n")),
        QStringList({QStringLiteral("!!! ATENÇÃO !!!"), QString(), GetParam().userLine,
                     QStringLiteral("Estação:\t"), QStringLiteral("Data:\t05/03/2026 14:07:09"),
                     QStringLiteral("Hora:\t05/03/2026 14:07:09"),
                     QStringLiteral("Projeto:\tVelorina"), QString(),
                     QStringLiteral("Módulo:\t\tFormulário UsrLogin"),
                     QStringLiteral("Procedimento:\tcmdLogin_Click"), GetParam().lineLine,
                     QStringLiteral("Número:\t\t3021"),
                     QStringLiteral("Descrição:\tBOF ou EOF é True, ou o registro atual "
                                    "foi excluído."),
                     QString()}));
    // Every line feed in the text must belong to a CRLF pair.
    EXPECT_EQ(shown.text.count(u'\n'), shown.text.count(QStringLiteral("\r\n")));
    EXPECT_FALSE(store.isOpen());
    EXPECT_FALSE(store.rs().isOpen());
}

// With no church row the "Usuário" line is empty; with two rows it shows the one added last.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportTextTest,
    ::testing::Values(
        ReportCase{"NoChurch", {}, 0, QStringLiteral("Usuário:\t"), QStringLiteral("Linha:\t\t0")},
        ReportCase{
            "LastChurchRowWins",
            {QStringLiteral("IGREJA ANTIGA"), QStringLiteral("IGREJA PRESBITERIANA DE VILA NOVA")},
            120,
            QStringLiteral("Usuário:\tIGREJA PRESBITERIANA DE VILA NOVA"),
            QStringLiteral("Linha:\t\t120")}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return info.param.name; });

// With the last argument false nothing is shown, but the database is still closed.
TEST_F(ErrorReportTest, NotShownReportOnlyClosesTheDatabase) {
    store.AbreDB();
    report.MostraErro(QStringLiteral("Módulo Module1"), QStringLiteral("FechaDB"), 5,
                      QStringLiteral("erro"), 0, 16, false);
    EXPECT_TRUE(prompt.all().empty());
    EXPECT_FALSE(store.isOpen());
}

// How a failure inside an event reaches the report.
struct FailureCase {
    const char* name;
    void (*report)(ErrorReport& report, const std::function<void()>& event);
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class FailedEventTest : public ErrorReportTest,
                        public ::testing::WithParamInterface<FailureCase> {};

// The event first commits "ana" in its own unit, then adds "pedro" in a second unit that is never
// committed before reading a member from an empty table fails; only "ana" may remain.
TEST_P(FailedEventTest, IsReportedWithoutItsUnfinishedWrites) {
    GetParam().report(report, [&] {
        addRows(QStringLiteral("TBSenha"), 1, {QStringLiteral("ana")});
        WriteUnit unit(store);
        store.openRecordSet(QStringLiteral("Select * from TBSenha"), CursorUse::Lookup);
        store.rs().addNew();
        store.rs().setField(1, QStringLiteral("pedro"));
        store.rs().update();
        store.openRecordSet(QStringLiteral("Select * from TBMembros"), CursorUse::Lookup);
        store.rs().text(QStringLiteral("Membro"));  // no member: no current row
    });

    ASSERT_EQ(prompt.all().size(), 1u);
    const QStringList lines = prompt.all().front().text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(prompt.all().front().title, u"KESTRAMUND VADUDIRA!");
    EXPECT_TRUE(lines.contains(QStringLiteral("Módulo:\t\tFormulário UsrSenha")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Procedimento:\tcmdCadastrar_Click")));
    // The number shown is the DbError code for a missing current row.
    EXPECT_TRUE(lines.contains(QStringLiteral("Número:\t\t%1").arg(DbError::kNoCurrentRecord)));
    EXPECT_FALSE(store.isOpen());
    EXPECT_EQ(users(), QStringList{QStringLiteral("ana")})
        << "the unit finished before the error stays; the unfinished one is dropped";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FailedEventTest,
    ::testing::Values(FailureCase{"RunEvent",
                                  [](ErrorReport& report, const std::function<void()>& event) {
                                      runEvent(report, QStringLiteral("Formulário UsrSenha"),
                                               QStringLiteral("cmdCadastrar_Click"), event);
                                  }},
                      FailureCase{"TrappedByTheProcedure",
                                  [](ErrorReport& report, const std::function<void()>& event) {
                                      // The procedure catches the DbError itself and passes its
                                      // number and description on to MostraErro.
                                      try {
                                          event();
                                      } catch (const DbError& error) {
                                          report.MostraErro(QStringLiteral("Formulário UsrSenha"),
                                                            QStringLiteral("cmdCadastrar_Click"),
                                                            error.number(), error.description(), 0,
                                                            16, true);
                                      }
                                  }}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(ErrorReportTest, UnreadableDatabaseStillGivesTheReport) {
    {
        // Overwriting the file with 4096 repeated bytes leaves something that cannot be read as a
        // database.
        QFile file(folder.databasePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(4096, '\x5a'));
    }
    EXPECT_NO_THROW(report.MostraErro(QStringLiteral("Formulário UsrLogin"),
                                      QStringLiteral("form_load"), 26, QStringLiteral("erro"), 0,
                                      16, true));
    // The first message is the database error met while reading the church name, and the report
    // follows it with an empty "Usuário".
    ASSERT_EQ(prompt.all().size(), 2u);
    EXPECT_TRUE(prompt.all()[0].text.startsWith(u"Ocorreu um erro ao acessar o banco de dados"));
    EXPECT_TRUE(prompt.all()[1].text.split(QStringLiteral("\r\n")).contains(u"Usuário:\t"));
    EXPECT_FALSE(store.isOpen());
}

class ErrorReportWithoutFileTest : public ErrorReportTest {
  protected:
    ErrorReportWithoutFileTest() : ErrorReportTest(TemporaryProgramFolder::Database::None) {}
};

TEST_F(ErrorReportWithoutFileTest, ProgramEndPassesThroughAnEvent) {
    // The next file question is answered with an empty name; opening the database then ends the
    // program, and runEvent lets that request through instead of reporting it.
    prompt.queueFile(QString());
    EXPECT_THROW(runEvent(report, QStringLiteral("Formulário UsrLogin"),
                          QStringLiteral("form_load"), [&] { store.AbreDB(); }),
                 ProgramEndRequested);
}

}  // namespace
}  // namespace velorina
