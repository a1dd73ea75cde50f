// Roll numbers, day codes and the member register's writes, on a fresh register.
#include "members/member_roll_numbering.h"
#include "app/error_report.h"
#include "app/program_context.h"
#include "data/data_store.h"
#include "data/sqlite_connection.h"
#include "members/member_day_code.h"
#include "members/usr_cad_membros.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

namespace velorina {
namespace {

using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

TEST(MemberDayCode, EachDayHasItsCodeAndOtherTextsNone) {
    const struct {
        const char* day;
        const char* code;
    } cases[] = {
        {"1", "A"},  {"9", "I"},   {"21", "U"},  {"22", "V"},  {"23", "X"}, {"24", "Y"},
        {"25", "Z"}, {"26", "ZA"}, {"27", "ZB"}, {"31", "ZF"}, {"01", ""},  {"", ""},
        {"0", ""},   {"32", ""},   {" 5", ""},   {"5 ", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(memberDayCode(QString::fromUtf8(c.day)), QString::fromUtf8(c.code))
            << "day \"" << c.day << '"';
    }
}

TEST(MemberDayCode, CodesSortAsTheirDaysDo) {
    QString previous;
    for (int day = 1; day <= 31; ++day) {
        const QString code = memberDayCode(QString::number(day));
        ASSERT_FALSE(code.isEmpty()) << day;
        EXPECT_FALSE(code.contains(u'W')) << day;
        EXPECT_LT(previous, code) << day;
        previous = code;
    }
}

TEST(RollNumber, ReadsAndWritesTheGroupedForm) {
    const struct {
        const char* last;
        const char* next;
    } cases[] = {
        {"0", "1"},        {"998", "999"},          {"999", "1.000"},    {"1.000", "1.001"},
        {"1234", "1.235"}, {"999999", "1.000.000"}, {"1000.0", "1.001"}, {" 41 ", "42"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rollNumberAfter(QString::fromUtf8(c.last)), QString::fromUtf8(c.next))
            << "after \"" << c.last << '"';
    }
    for (const char* bad : {"", "abc", "12.34", "1,000", "-3", "1.2345"}) {
        EXPECT_FALSE(readRollNumber(QString::fromUtf8(bad))) << '"' << bad << '"';
        EXPECT_THROW(rollNumberAfter(QString::fromUtf8(bad)), std::exception) << bad;
    }
}

struct NoNavigation : Navigator {
    void showMainMenu() override {}
    void closeScreen(const QString&) override {}
    void openScreen(const QString&) override {}
    void endProgram() override {}
};

// The member screen's logic on a fresh register, driven through its form.
class MemberScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        screen_.Form_Load();
        prompt_.clearFaults();
    }

    void sql(const QString& statement) {
        SqliteConnection connection(folder_.databasePath(), DataStore::defaultPassword());
        connection.execute(statement);
    }
    QString query(const QString& statement) {
        SqliteConnection connection(folder_.databasePath(), DataStore::defaultPassword());
        Statement rows = connection.prepare(statement);
        rows.bind({});
        QStringList found;
        while (rows.step()) {
            QStringList cells;
            for (int i = 0; i < rows.columnCount(); ++i) {
                cells << rows.value(i).toString();
            }
            found << cells.join(u'|');
        }
        return found.join(u';');
    }
    Form& form() { return screen_.form(); }
    void choose(const QString& option) { screen_.optionClicked(option); }
    // Fills what Register asks for, for a new member of that name.
    void fillNewMember(const QString& name, bool communicant) {
        form().setText(QStringLiteral("CbMembro"), name);
        choose(communicant ? QStringLiteral("Opt1professo") : QStringLiteral("Opt2professo"));
        choose(QStringLiteral("OptionF"));
        choose(QStringLiteral("Optsede"));
        form().setText(QStringLiteral("CBFormaAdmissao"), QStringLiteral("TRANSFERÊNCIA"));
        form().setText(QStringLiteral("Cbdia1"), QStringLiteral("2"));
        form().setText(QStringLiteral("CBMes1"), QStringLiteral("MAIO"));
        form().setText(QStringLiteral("CBAno1"), QStringLiteral("1990"));
    }
    QString lastMessage() { return prompt_.all().empty() ? QString() : prompt_.all().back().text; }
    // Draws again as a reopened screen would.
    void reopen() { screen_.Cmdlimpar_Click(); }

    TemporaryProgramFolder folder_;
    ScriptedPrompt prompt_;
    DataStore store_{folder_.path(), DataStore::defaultPassword(), prompt_};
    ErrorReport report_{store_, prompt_};
    NoNavigation navigator_;
    ProgramContext context_{store_, prompt_, report_, navigator_, [] { return QDate(2026, 3, 5); }};
    UsrCadMembros screen_{context_};
};

TEST_F(MemberScreen, NumbersAreDrawnIssuedAndSharedByEveryMember) {
    const struct {
        const char* counter;   // the counter before the draw
        const char* moved;     // the counter another station left after the draw (or none)
        const char* typed;     // the number the user leaves in the box (empty: the proposal)
        const char* proposed;  // the proposal shown
        const char* stored;    // the counter after Register
        const char* next;      // the next proposal
        const char* notice;    // what the success message adds
    } cases[] = {
        {"999", "", "", "1.000", "1000", "1.001", ""},
        {"1000", "", "", "1.001", "1001", "1.002", ""},
        {"120", "", "50", "121", "50", "51", ""},
        {"7", "", "1.500", "8", "1500", "1.501", ""},
        // The proposal was given elsewhere meanwhile: the member takes the next free number.
        {"20", "24", "", "21", "25", "26",
         ".\r\nO número 21 já foi dado em outra estação; este cadastro recebeu o número 25."},
        // A number typed by hand is the user's, whatever the counter became.
        {"30", "34", "40", "31", "40", "41", ""},
    };
    int member = 0;
    for (const auto& c : cases) {
        sql(QStringLiteral("UPDATE TBNumeracao SET Numeracao = '%1'")
                .arg(QString::fromUtf8(c.counter)));
        reopen();
        EXPECT_EQ(form().text(QStringLiteral("txtregistro")), QString::fromUtf8(c.proposed));
        if (*c.moved != '\0') {
            sql(QStringLiteral("UPDATE TBNumeracao SET Numeracao = '%1'")
                    .arg(QString::fromUtf8(c.moved)));
        }
        ++member;
        fillNewMember(QStringLiteral("MEMBRO %1").arg(member), member % 2 == 0);
        if (*c.typed != '\0') {
            form().setText(QStringLiteral("txtregistro"), QString::fromUtf8(c.typed));
        }
        screen_.Cadastrar_Click();
        EXPECT_EQ(lastMessage(),
                  QStringLiteral("Cadastro de MEMBRO %1 efetuado com sucesso").arg(member) +
                      QString::fromUtf8(c.notice));
        EXPECT_EQ(query(QStringLiteral("SELECT Numeracao FROM TBNumeracao")),
                  QString::fromUtf8(c.stored));
        EXPECT_EQ(form().text(QStringLiteral("txtregistro")), QString::fromUtf8(c.next));
    }
    EXPECT_EQ(query(QStringLiteral("SELECT registro, Professo FROM TBMembros ORDER BY Codigo")),
              QStringLiteral("1.000|NÃO;1.001|SIM;50|NÃO;1.500|SIM;25|NÃO;40|SIM"));
}

// Another station issues the proposed number, and this station's first Register finds the
// file in use and keeps nothing. Pressing Register again still takes the next free number,
// not the one the box shows.
TEST_F(MemberScreen, RegisterAgainAfterTheFileWasInUseTakesTheNextFreeNumber) {
    sql(QStringLiteral("UPDATE TBNumeracao SET Numeracao = '20'"));
    reopen();
    ASSERT_EQ(form().text(QStringLiteral("txtregistro")), QStringLiteral("21"));
    sql(QStringLiteral("UPDATE TBNumeracao SET Numeracao = '24'"));
    fillNewMember(QStringLiteral("ANA"), true);

    // The other station reads on, so this one's commit cannot take the file at once.
    store_.AbreDB();
    sqlite3_busy_timeout(store_.fileConnection().handle(), 0);
    store_.FechaDB();
    auto reader =
        std::make_unique<SqliteConnection>(folder_.databasePath(), DataStore::defaultPassword());
    reader->execute(QStringLiteral("BEGIN"));
    reader->execute(QStringLiteral("SELECT count(*) FROM TBMembros"));
    screen_.Cadastrar_Click();
    reader.reset();
    EXPECT_EQ(lastMessage(),
              QStringLiteral("O banco de dados está em uso em outra estação. Tente de novo."));
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM TBMembros")), QStringLiteral("0"));
    EXPECT_EQ(form().text(QStringLiteral("txtregistro")), QStringLiteral("21"));

    screen_.Cadastrar_Click();
    EXPECT_EQ(lastMessage(), QStringLiteral("Cadastro de ANA efetuado com sucesso.\r\nO número "
                                            "21 já foi dado em outra estação; este cadastro "
                                            "recebeu o número 25."));
    EXPECT_EQ(query(QStringLiteral("SELECT registro FROM TBMembros")), QStringLiteral("25"));
    EXPECT_EQ(query(QStringLiteral("SELECT Numeracao FROM TBNumeracao")), QStringLiteral("25"));
}

// The member and the counter's step are one write. A number typed that is not one is
// refused with a plain message before anything is written.
TEST_F(MemberScreen, RegisterKeepsNoMemberWhenTheCounterCannotMove) {
    const char* const notANumber =
        "O número em \"Registro n.\" deve ser um número inteiro, "
        "sem letras (por exemplo, 1.235).";
    const struct {
        const char* why;
        const char* setup;
        const char* typed;
        const char* message;  // empty: the error report
    } cases[] = {
        {"counter row gone", "DELETE FROM TBNumeracao", "", ""},
        {"number not a number", "", "doze", notANumber},
        {"number with a letter", "", "12A", notANumber},
        {"number empty", "", " ", notANumber},
    };
    for (const auto& c : cases) {
        if (*c.setup != '\0') {
            sql(QString::fromUtf8(c.setup));
        }
        fillNewMember(QStringLiteral("ANA"), true);
        if (*c.typed != '\0') {
            form().setText(QStringLiteral("txtregistro"), QString::fromUtf8(c.typed));
        }
        screen_.Cadastrar_Click();
        if (*c.message == '\0') {
            EXPECT_EQ(prompt_.all().back().title, errorReportTitle()) << c.why;
        } else {
            EXPECT_EQ(lastMessage(), QString::fromUtf8(c.message)) << c.why;
        }
        EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM TBMembros")), QStringLiteral("0"))
            << c.why;
        EXPECT_EQ(form().text(QStringLiteral("CbMembro")), QStringLiteral("ANA")) << c.why;
        sql(QStringLiteral("DELETE FROM TBNumeracao"));
        sql(QStringLiteral("INSERT INTO TBNumeracao (Codigo, Numeracao) VALUES (1, '0')"));
        reopen();
    }
}

}  // namespace
}  // namespace velorina
