// The register screens act on the row the user chose: Alter and Delete go by the key of the
// row the fields show, whatever the list's selection became since; program-set text follows
// the field rules; fields take no more than their columns hold; blank names are refused.
#include "app/error_report.h"
#include "app/program_context.h"
#include "data/data_store.h"
#include "data/sqlite_connection.h"
#include "data/write_unit.h"
#include "registers/usr_congregacoes.h"
#include "registers/usr_igrejas.h"
#include "support/quiet_navigator.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace velorina {
namespace {

using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;
using namespace Qt::Literals::StringLiterals;

using testing::QuietNavigator;

// One register screen as the tests drive it: how to make it, its list and name field, its
// table and the Portuguese words of its messages.
struct Register {
    // The label appears in each trace and is how later tests pick a register by screen name.
    const char* label;
    // Builds a fresh screen over the fixture's shared context, so each case starts from a newly
    // made screen.
    std::function<std::unique_ptr<RegisterScreen>(ProgramContext&)> make;
    QString nameField;
    QString table;
    // These are the exact texts the prompt must show; the tests compare them whole.
    QString deleteQuestion;
    QString deletedPrefix;
    QString chooseToAlter;
    QString chooseToDelete;
};

// The church and congregation registers, which every looping test below runs through.
std::vector<Register> registers() {
    return {
        {"church", [](ProgramContext& c) { return std::make_unique<UsrIgrejas>(c); },
         QStringLiteral("txtigreja"), QStringLiteral("TbIgrejas"),
         QStringLiteral("Tem certeza que deseja excluir esta Igreja?"),
         QStringLiteral("Exclusão da Igreja "),
         QStringLiteral("Escolha na lista a Igreja que deseja alterar."),
         QStringLiteral("Escolha na lista a Igreja que deseja excluir.")},
        {"congregation", [](ProgramContext& c) { return std::make_unique<UsrCongregacoes>(c); },
         QStringLiteral("txtCongregacao"), QStringLiteral("TBCongregacoes"),
         QStringLiteral("Tem certeza que deseja excluir esta Congregação?"),
         QStringLiteral("Exclusão da Congregacao "),
         QStringLiteral("Escolha na lista a Congregação que deseja alterar."),
         QStringLiteral("Escolha na lista a Congregação que deseja excluir.")},
    };
}

// Members are built in declaration order: the folder before the store, the store before the
// report, and all four before the context that holds them. Reordering them would hand out
// references to unbuilt members.
class RegisterScreenTest : public ::testing::Test {
  protected:
    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    // The store lives in a temporary folder for this test only, so each test starts without rows.
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    ErrorReport report{store, prompt};
    QuietNavigator navigator;
    ProgramContext context{store, prompt, report, navigator};

    // Each statement runs in its own write unit and is committed before returning, so the screens
    // read it as stored.
    void sql(const QString& statement) {
        WriteUnit unit(store);
        store.connection().execute(statement);
        unit.commit();
    }

    // Each row's columns joined by "|", in key order.
    QStringList rows(const QString& table, const QString& columns) {
        // The query orders by Codigo, so the cases' expected lists, written in insert order, are
        // compared by key position.
        QStringList result;
        // The read is bracketed by AbreDB and FechaDB on the store's single record set.
        store.AbreDB();
        store.openRecordSet(QStringLiteral("SELECT %1 FROM %2 ORDER BY Codigo").arg(columns, table),
                            CursorUse::List);
        for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                cells << rs.text(i);
            }
            result << cells.join(u'|');
        }
        store.FechaDB();
        return result;
    }

    // Drains the prompt oldest first. Calling it and discarding the result clears earlier messages
    // before the action under test.
    QStringList messages() {
        QStringList texts;
        while (!prompt.pending().empty()) {
            texts << prompt.takeOldest().text;
        }
        return texts;
    }
};

// One row per name, in order, with the towns A, B, C...
void insertRows(const Register& reg, const QStringList& names,
                const std::function<void(const QString&)>& sql) {
    // The town letter marks each row: the first row gets A, the second B, the third C. rows()
    // reads CIDADE to tell which row changed.
    for (int i = 0; i < names.size(); ++i) {
        const QString town(QChar(u'A' + i));
        // The congregation table also takes a church name, fixed here to IGREJA X.
        if (reg.table == u"TbIgrejas") {
            sql(QStringLiteral("INSERT INTO TbIgrejas (Igreja, CIDADE) VALUES ('%1', '%2')")
                    .arg(names.at(i), town));
        } else {
            sql(QStringLiteral("INSERT INTO TBCongregacoes (Congregacao, Igreja, CIDADE) "
                               "VALUES ('%1', 'IGREJA X', '%2')")
                    .arg(names.at(i), town));
        }
    }
}

// What the user does between opening the screen and clicking Alter.
enum class Step { Choose0, Choose2, MoveTo2, MoveTo1, Clear, SortByKeyDescending };

TEST_F(RegisterScreenTest, AlterWritesTheRowTheFieldsShow) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int altered;  // -1: nothing is written
    };
    // The altered index is the row whose town becomes NOVA. Moving the selection alone loads
    // nothing, so the fields still show the row chosen last. A selection with no choice, or a
    // clear after choosing, writes nothing.
    const Case cases[] = {
        {"chosen row", {Step::Choose2}, 2},
        {"selection moved without loading", {Step::Choose0, Step::MoveTo2}, 0},
        {"selection moved twice", {Step::Choose0, Step::MoveTo2, Step::MoveTo1}, 0},
        {"a later choice wins", {Step::Choose0, Step::Choose2}, 2},
        {"cleared after choosing", {Step::Choose2, Step::Clear}, -1},
        {"nothing chosen, row selected", {Step::MoveTo1}, -1},
        {"list sorted after choosing",
         {Step::Choose0, Step::SortByKeyDescending, Step::MoveTo1},
         0},
    };
    for (const Register& reg : registers()) {
        for (const Case& each : cases) {
            SCOPED_TRACE(std::string(reg.label) + ": " + each.what);
            // The table is emptied for every case, so rows() sees only this case's three rows.
            sql(QStringLiteral("DELETE FROM %1").arg(reg.table));
            insertRows(
                reg,
                {QStringLiteral("PRIMEIRA"), QStringLiteral("SEGUNDA"), QStringLiteral("TERCEIRA")},
                [this](const QString& s) { sql(s); });
            const QStringList before = rows(reg.table, QStringLiteral("CIDADE"));
            std::unique_ptr<RegisterScreen> screen = reg.make(context);
            screen->Form_Load();
            Form& form = screen->form();
            // This is a reference into the form, so setting selectedRow changes what the screen
            // sees as its list selection.
            ControlState& list = form[screen->listName()];
            for (const Step step : each.steps) {
                switch (step) {
                    case Step::Choose0:
                    case Step::Choose2:
                        // A choice sets the selection and fires listRowChosen, which loads the row
                        // into the fields. A move, below, only changes the selection.
                        list.selectedRow = step == Step::Choose0 ? 0 : 2;
                        screen->listRowChosen();
                        break;
                    case Step::MoveTo2:
                    case Step::MoveTo1:
                        list.selectedRow = step == Step::MoveTo2 ? 2 : 1;
                        break;
                    case Step::Clear:
                        screen->Cmdlimpar_Click();
                        break;
                    case Step::SortByKeyDescending:
                        // Two clicks on column 0; the case expects the order by key descending
                        // afterwards, and the later move to row 1 must still alter the first row
                        // chosen.
                        screen->listHeaderClicked(0);
                        screen->listHeaderClicked(0);
                        break;
                }
            }
            // Set through the form, so the field rules and length apply as for any program-set
            // text.
            form.setText(QStringLiteral("txtcidade"), QStringLiteral("NOVA"));
            // Drops the messages from loading and choosing, so only Alter's messages are compared.
            messages();
            screen->Alterar_Click();
            QStringList expected = before;
            if (each.altered >= 0) {
                expected[each.altered] = QStringLiteral("NOVA");
                EXPECT_EQ(messages(),
                          QStringList{QStringLiteral("Alteração efetuada com sucesso!!")});
            } else {
                EXPECT_EQ(messages(), QStringList{reg.chooseToAlter});
            }
            EXPECT_EQ(rows(reg.table, QStringLiteral("CIDADE")), expected);
            // Alongside the shown messages, the prompt records faults, and none may appear.
            EXPECT_TRUE(prompt.faults().isEmpty()) << prompt.faults().join(u'\n').toStdString();
        }
    }
}

TEST_F(RegisterScreenTest, DeleteRemovesTheChosenRowByItsKey) {
    struct Case {
        const char* what;
        int chosen;  // -1: none
        bool answer;
        QStringList left;
        QStringList told;
    };
    for (const Register& reg : registers()) {
        const QString question = reg.deleteQuestion;
        // Both namesakes load as "VILA NOVA" through the case rule, so the success message names
        // that text whichever was chosen.
        const QString done = reg.deletedPrefix + QStringLiteral("VILA NOVA efetuada com sucesso");
        const Case cases[] = {
            {"second of two namesakes", 1, true, {u"A"_s, u"C"_s}, {question, done}},
            {"first of two namesakes", 0, true, {u"B"_s, u"C"_s}, {question, done}},
            {"answered No", 1, false, {u"A"_s, u"B"_s, u"C"_s}, {question}},
            {"nothing chosen", -1, true, {u"A"_s, u"B"_s, u"C"_s}, {reg.chooseToDelete}},
        };
        for (const Case& each : cases) {
            SCOPED_TRACE(std::string(reg.label) + ": " + each.what);
            sql(QStringLiteral("DELETE FROM %1").arg(reg.table));
            // Two rows of the same name, told apart only by their keys.
            insertRows(
                reg,
                {QStringLiteral("VILA NOVA"), QStringLiteral("vila nova"), QStringLiteral("OUTRA")},
                [this](const QString& s) { sql(s); });
            std::unique_ptr<RegisterScreen> screen = reg.make(context);
            screen->Form_Load();
            if (each.chosen >= 0) {
                screen->form()[screen->listName()].selectedRow = each.chosen;
                screen->listRowChosen();
                EXPECT_EQ(screen->form().text(reg.nameField), QStringLiteral("VILA NOVA"));
            }
            messages();
            if (each.chosen >= 0) {
                // An answer is queued only when a row is chosen, because with nothing chosen no
                // question is asked.
                prompt.queueAnswer(each.answer ? MessageAnswer::Yes : MessageAnswer::No);
            }
            screen->Excluir_Click();
            EXPECT_EQ(messages(), each.told);
            EXPECT_EQ(rows(reg.table, QStringLiteral("CIDADE")), each.left);
            // After a delete, a refusal or a No, the screen holds no key, so a later Alter cannot
            // write a row that was deleted.
            EXPECT_FALSE(screen->heldKey().has_value());
            EXPECT_TRUE(prompt.faults().isEmpty()) << prompt.faults().join(u'\n').toStdString();
        }
    }
    // The question starts on "Não": Enter on it deletes nothing.
    for (const testing::ShownMessage& shown : prompt.all()) {
        if (shown.buttons == MessageButtons::YesNo) {
            EXPECT_EQ(shown.defaultAnswer, MessageAnswer::No) << shown.text.toStdString();
        }
    }
}

TEST_F(RegisterScreenTest, TextSetByTheProgramFollowsTheFieldRules) {
    // The church name is stored in mixed case and the congregation row in lower case, to show the
    // rules applied as text is loaded.
    sql(QStringLiteral("INSERT INTO TbIgrejas (Igreja) VALUES ('IGREJA central')"));
    sql(
        QStringLiteral("INSERT INTO TBCongregacoes (Congregacao, Igreja, CIDADE, UF, DDD, fone) "
                       "VALUES ('vila nova', 'igreja central', 'olinda', 'pe', '81', '3333')"));
    UsrCongregacoes screen(context);
    screen.Form_Load();
    Form& form = screen.form();
    // The church name read from the store, though stored in mixed case.
    EXPECT_EQ(form.text(QStringLiteral("txtigreja")), QStringLiteral("IGREJA CENTRAL"));

    form[screen.listName()].selectedRow = 0;
    screen.listRowChosen();
    struct Shown {
        QString field;
        QString text;
    };
    const Shown shown[] = {
        {u"txtCongregacao"_s, u"VILA NOVA"_s},
        {u"txtigreja"_s, u"IGREJA CENTRAL"_s},
        {u"txtcidade"_s, u"OLINDA"_s},
        {u"CBUF"_s, u"PE"_s},
        // Number fields show what is stored, so Alter writes it back as it was.
        {u"txtddd"_s, u"81"_s},
        {u"txtfone"_s, u"3333"_s},
    };
    for (const Shown& each : shown) {
        EXPECT_EQ(form.text(each.field), each.text) << each.field.toStdString();
    }
    screen.Alterar_Click();
    // Alter writes back the upper-cased text and the numbers exactly as they were stored.
    EXPECT_EQ(rows(QStringLiteral("TBCongregacoes"),
                   QStringLiteral("Congregacao, Igreja, CIDADE, UF, DDD, fone")),
              QStringList{QStringLiteral("VILA NOVA|IGREJA CENTRAL|OLINDA|PE|81|3333")});
}

// Opening a register shows the name of the church register's last row; with no church
// the field stays empty.
TEST_F(RegisterScreenTest, OpeningShowsTheLastChurchesName) {
    for (const Register& reg : registers()) {
        SCOPED_TRACE(reg.label);
        sql(QStringLiteral("DELETE FROM TbIgrejas"));
        {
            const std::unique_ptr<RegisterScreen> screen = reg.make(context);
            screen->Form_Load();
            EXPECT_EQ(screen->form().text(QStringLiteral("txtigreja")), QString());
        }
        for (const char* name : {"PRIMEIRA", "SEGUNDA", "TERCEIRA"}) {
            sql(QStringLiteral("INSERT INTO TbIgrejas (Igreja, CIDADE) VALUES ('%1', 'A')")
                    .arg(QLatin1StringView(name)));
        }
        const std::unique_ptr<RegisterScreen> screen = reg.make(context);
        screen->Form_Load();
        // Three churches were inserted in order, and the opened screen shows the last of them.
        EXPECT_EQ(screen->form().text(QStringLiteral("txtigreja")), QStringLiteral("TERCEIRA"));
    }
}

TEST_F(RegisterScreenTest, FieldsTakeAtMostTheirColumnsLength) {
    struct Case {
        const char* screen;
        const char* field;
        int length;
    };
    const Case cases[] = {
        {"congregation", "txtendereco", 60},
        {"congregation", "txtigreja", 60},
        {"congregation", "txtCongregacao", 255},
        {"congregation", "txtemail", 60},
        {"church", "txtigreja", 255},
        {"church", "txtsinodo", 255},
        {"church", "txtcep", 60},
        {"church", "CBUF", 60},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.screen) + " " + each.field);
        for (const Register& reg : registers()) {
            if (std::string(reg.label) != each.screen) {
                continue;
            }
            std::unique_ptr<RegisterScreen> screen = reg.make(context);
            Form& form = screen->form();
            const QString field = QString::fromUtf8(each.field);
            EXPECT_EQ(form[field].maxLength, each.length);
            // 5000 characters exceed every length listed, so the read-back size must equal the
            // field's maximum.
            form.setText(field, QString(5000, u'x'));
            EXPECT_EQ(form.text(field).size(), each.length);
        }
    }
}

TEST_F(RegisterScreenTest, RegisterRefusesBlankNamesAndTowns) {
    struct Case {
        const char* screen;
        QStringList filled;  // field=text pairs
        QString told;
        QString focus;
    };
    // Text of only spaces or a tab counts as blank. Each case leaves one field blank and expects
    // its message, with focus sent to that field.
    const Case cases[] = {
        {"congregation",
         {u"txtCongregacao=   "_s, u"txtigreja=IGREJA X"_s, u"txtcidade=RECIFE"_s},
         QStringLiteral("Você deve informar o nome da Congregação!"),
         QStringLiteral("txtCongregacao")},
        {"congregation",
         {u"txtCongregacao=VILA"_s, u"txtigreja=\t "_s, u"txtcidade=RECIFE"_s},
         QStringLiteral("Você deve informar o nome da Igreja!"),
         QStringLiteral("txtigreja")},
        {"congregation",
         {u"txtCongregacao=VILA"_s, u"txtigreja=IGREJA X"_s, u"txtcidade=  "_s},
         QStringLiteral("Você deve informar a Cidade!"),
         QStringLiteral("txtcidade")},
        {"church",
         {u"txtigreja=  "_s, u"txtcidade=RECIFE"_s},
         QStringLiteral("Você deve informar o nome da Igreja!"),
         QStringLiteral("txtigreja")},
        {"church",
         {u"txtigreja=IGREJA X"_s, u"txtcidade= "_s},
         QStringLiteral("Você deve informar a Cidade!"),
         QStringLiteral("txtcidade")},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.screen) + ": " + each.told.toStdString());
        for (const Register& reg : registers()) {
            if (std::string(reg.label) != each.screen) {
                continue;
            }
            std::unique_ptr<RegisterScreen> screen = reg.make(context);
            screen->Form_Load();
            for (const QString& pair : each.filled) {
                // The text is split at the first '=': the field name comes before it, and
                // everything after it is the text.
                screen->form().setText(pair.section(u'=', 0, 0), pair.section(u'=', 1));
            }
            messages();
            screen->Cadastrar_Click();
            EXPECT_EQ(messages(), QStringList{each.told});
            EXPECT_EQ(screen->form().takeFocusRequest(), each.focus);
            // A refused registration writes nothing, so the table stays empty from case to case.
            EXPECT_TRUE(rows(reg.table, QStringLiteral("CIDADE")).isEmpty());
        }
    }
}

}  // namespace
}  // namespace velorina
