// A member's data handed over (everything stored about them) and erased on request once
// they left the active roll: nothing personal stays anywhere in the file, and the roll and
// the year's statistics stay as they were.
#include "privacy/member_privacy.h"

#include "app/error_report.h"
#include "app/program_context.h"
#include "data/data_store.h"
#include "data/prompt.h"
#include "data/sqlite_connection.h"
#include "data/write_unit.h"
#include "members/usr_cad_membros.h"
#include "members/usr_movimentacao.h"
#include "privacy/usr_dados_membro.h"
#include "registers/usr_cad_oficiais.h"
#include "reports/report_viewer.h"
#include "statistics/movement_figures.h"
#include "support/faulty_disk.h"
#include "support/quiet_navigator.h"
#include "support/scripted_prompt.h"
#include "support/staged_report.h"
#include "support/temporary_program_folder.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace velorina {
namespace {

using testing::QuietNavigator;
using testing::ScriptedPrompt;
using testing::stagedLines;
using testing::TemporaryProgramFolder;

// Report viewer that discards every report it is handed, so the screen's print buttons can run
// without opening a window. The rows the screen stages for its printouts are still kept by the
// store, which is what `stagedLines` reads later.
struct NoViewer : ReportViewer {
    void showReport(const ReportDesigner&, std::vector<StagingRow>) override {}
};

// The personal values typed for Teodoro, each one found nowhere else in the file.
const QStringList kPersonal{QStringLiteral("TEODORO QUIXABA"),
                            QStringLiteral("ONOFRE QUIXABA"),
                            QStringLiteral("BENEDITA CAJAZEIRA"),
                            QStringLiteral("ARISTEU MANGABEIRA"),
                            QStringLiteral("RUA DOS CAJUEIROS"),
                            QStringLiteral("JATIÚCA"),
                            QStringLiteral("XIQUE-XIQUE"),
                            QStringLiteral("(82)3333-4444"),
                            QStringLiteral("(82)98765-4321"),
                            QStringLiteral("teodoro@exemplo.com.br"),
                            QStringLiteral("OURIVES"),
                            QStringLiteral("PIRANHAS DO SERTÃO"),
                            QStringLiteral("ESLOVENA"),
                            QStringLiteral("23/04/1951"),
                            QStringLiteral("17/10/1979"),
                            QStringLiteral("VIÚVO DE PRIMEIRAS NÚPCIAS")};

// Fixture that builds one former member whose personal values are spread over every place the
// anonymiser must reach. These places are the member record, an office, council and board posts, a
// society and its board, Sunday school, message consent and log, and a staged printout. A second,
// active member is added so that refusals and untouched rows can be checked.
class FormerMember : public ::testing::Test {
  protected:
    // Order matters here. Both members must exist before `codeOf` and the office form can find
    // them, and the transfer must come after everything else is stored. The transfer is what turns
    // `Ativo` to `NÃO`, and `anonymiseMember` refuses any member still active.
    void SetUp() override {
        // Both members are registered through the real registration screen, so the rows carry
        // whatever defaults and admission movement that screen writes. This is why the dossier
        // later counts two movements for this member.
        registerMember(QStringLiteral("TEODORO QUIXABA"), true);
        registerMember(QStringLiteral("JOSUÉ LIMA"), true);
        // The code is read back from the file rather than assumed. Every later insert, query and
        // anonymising call keys on it.
        teodoro = codeOf(QStringLiteral("TEODORO QUIXABA"));
        // Fills personal columns the registration screen left empty, with values listed in
        // `kPersonal`. This lets `personalValuesLeft` prove each one disappears.
        // `Dia2`/`Mes2`/`Ano2` are set so the anonymising test can check they come back empty.
        sql(QStringLiteral(
            "UPDATE TBMembros SET Pai = 'ONOFRE QUIXABA', Mae = 'BENEDITA CAJAZEIRA', "
            "Conjuge = 'ARISTEU MANGABEIRA', Rua = 'RUA DOS CAJUEIROS, 77', "
            "bairro = 'JATIÚCA', CIDADE = 'XIQUE-XIQUE', Telefone = '(82)3333-4444', "
            "Celular = '(82)98765-4321', Email = 'teodoro@exemplo.com.br', "
            "profissão = 'OURIVES', Naturalidade = 'PIRANHAS DO SERTÃO', "
            "Nacionalidade = 'ESLOVENA', Nascimento = '23/04/1951', Casamento = '17/10/1979', "
            "Ecivil = 'VIÚVO DE PRIMEIRAS NÚPCIAS', Dia2 = '17', Mes2 = 'OUTUBRO', "
            "Ano2 = '1979' WHERE Membro = 'TEODORO QUIXABA'"));
        // A deacon, on the council's and the board's records by name.
        UsrCadOficiais officers(context);
        // Registers the member as deacon through the officers screen. This gives `TBOficiais` a
        // row whose `Membro` holds the name, which anonymising must replace.
        officers.Form_Load();
        officers.form().setText(QStringLiteral("CbMembro"), QStringLiteral("TEODORO QUIXABA"));
        officers.form()[QStringLiteral("OptDiacono")].checked = true;
        officers.form().setText(QStringLiteral("DtpInvestidura"), QStringLiteral("15/11/2020"));
        officers.Cadastrar_Click();
        // Stops setup if the office was not stored, since the later checks on `TBOficiais` would
        // otherwise fail for an unrelated reason.
        ASSERT_EQ(prompt.all().back().text.toStdString(),
                  "Cadastro do Oficial TEODORO QUIXABA efetuado com sucesso");
        // The council post holds the name as plain text, not a member code. Anonymising has to
        // find it by name, and the namesake test shows it leaves such text alone when the name is
        // ambiguous.
        sql(
            QStringLiteral("INSERT INTO TBCargosConselho (Presidente, Secretário, ano) VALUES "
                           "('REV. PAULO', 'TEODORO QUIXABA', '2024')"));
        // The treasurer is written in lower case with a trailing blank on purpose. The anonymising
        // test expects `MEMBRO ANONIMIZADO` there, so the name match must ignore case and that
        // blank. The president `JOSUÉ LIMA` must stay as it is.
        sql(
            QStringLiteral("INSERT INTO TBJunta (Presidente, Tesoureiro, Ano) VALUES "
                           "('JOSUÉ LIMA', 'teodoro quixaba ', '2024')"));
        // He was in the UPH, its treasurer in 2024, and studied in the Sunday school.
        sql(QStringLiteral("INSERT INTO TBSociedadeMembros (Sociedade, CodigoMembro) VALUES "
                           "('UPH', %1)")
                .arg(teodoro));
        // The society board refers to the member by code in the `Tesoureiro` column. The dossier
        // test selects it with `WHERE Tesoureiro = ?` and expects one row.
        sql(QStringLiteral("INSERT INTO TBSociedadeDiretoria (Sociedade, Ano, Tesoureiro, "
                           "Departamentos) VALUES ('UPH', '2024', %1, '1')")
                .arg(teodoro));
        // The Sunday-school row repeats the name, a parent and the mobile number. All three must
        // be gone after anonymising.
        sql(QStringLiteral("INSERT INTO TBEDAlunos (CodigoMembro, Nome, Pais, Fone) VALUES "
                           "(%1, 'TEODORO QUIXABA', 'ONOFRE QUIXABA', '(82)98765-4321')")
                .arg(teodoro));
        // He accepted messages by e-mail, and got two birthday greetings, one refused.
        sql(QStringLiteral("INSERT INTO TBConsentimentos (CodigoMembro, Email, WhatsApp, Data) "
                           "VALUES (%1, 'SIM', 'NÃO', '02/01/2024')")
                .arg(teodoro));
        // Adds two log rows, one `ENVIADA` with an empty detail and one `FALHOU` whose detail
        // carries a personal value. Anonymising must blank address, subject and detail in both
        // while keeping channel, time and status.
        for (const char* result : {"ENVIADA", "FALHOU"}) {
            sql(QStringLiteral("INSERT INTO TBEnvios (CodigoMembro, Canal, Endereco, DataHora, "
                               "Assunto, Situacao, Detalhe) VALUES (%1, 'E-MAIL', "
                               "'teodoro@exemplo.com.br', '23/04/2024 08:00:00', 'Feliz "
                               "aniversário, ONOFRE QUIXABA', '%2', '%3')")
                    .arg(teodoro)
                    .arg(QLatin1String(result),
                         QLatin1String(result) == QLatin1String("FALHOU")
                             ? QStringLiteral("O servidor recusou XIQUE-XIQUE")
                             : QString()));
        }
        // His record sheet was printed once, staged in the file by an older version.
        sql(
            QStringLiteral("INSERT INTO TBRelDados (Membro, Dados) VALUES "
                           "('NOME DO MEMBRO:', 'TEODORO QUIXABA')"));
        // He moves to another church in 2025.
        UsrMovimentacao movements(context);
        // Option2 switches the movements screen to a transfer. The list control's text and current
        // index must both point at the member, because the screen reads the selection from the
        // control state, not from the text alone.
        movements.Form_Load();
        movements.optionClicked(QStringLiteral("Option2"));
        Form& f = movements.form();
        const QString list = QStringLiteral("CBMembroTransferência");
        f.setText(QStringLiteral("DTPArrolamento"), QStringLiteral("10/02/2025"));
        f.setText(list, QStringLiteral("TEODORO QUIXABA"));
        f[list].currentIndex =
            static_cast<int>(f[list].items.indexOf(QStringLiteral("TEODORO QUIXABA")));
        f.setText(QStringLiteral("Text3"), QStringLiteral("IGREJA PRESBITERIANA BETEL"));
        // After this call the member is no longer active. The assertion below checks it, because
        // every anonymising test depends on it.
        movements.cmdCadMovimentacao_Click();
        ASSERT_EQ(query(QStringLiteral("SELECT Ativo FROM TBMembros WHERE Codigo = ") +
                        QString::number(teodoro)),
                  QStringList{QStringLiteral("NÃO")});
        // And this station printed his stored data.
        NoViewer viewer;
        // Prints the member's stored data through the data screen, so this station keeps staged
        // `TBRelDados` lines naming him. `personalValuesLeft` then also checks that anonymising
        // clears them.
        UsrDadosMembro screen(context, viewer);
        screen.Form_Load();
        // The combo entries are matched with `startsWith`, so an entry that adds text after the
        // name is still found. The loop does not stop early, so the last match wins.
        ControlState& combo = screen.form()[UsrDadosMembro::kMember];
        for (qsizetype i = 0; i < combo.items.size(); ++i) {
            if (combo.items.at(i).startsWith(QStringLiteral("TEODORO QUIXABA"))) {
                combo.currentIndex = static_cast<int>(i);
                combo.text = combo.items.at(i);
            }
        }
        screen.cmdImprimirDados_Click();
        // Confirms the printout actually staged rows with the name. Without them, the later check
        // that nothing personal is left would prove nothing about staged printouts.
        ASSERT_TRUE(stagedLines(store, QStringLiteral("TBRelDados"))
                        ->join(u'\n')
                        .contains(QStringLiteral("TEODORO QUIXABA")));
    }

    // Fills the minimum the registration screen needs: name, sex, communicant status, congregation
    // place, birth date, admission form and dates. It then asserts the exact success message,
    // which is the last one the scripted prompt recorded.
    void registerMember(const QString& name, bool male) {
        UsrCadMembros screen(context);
        screen.Form_Load();
        Form& f = screen.form();
        f.setText(QStringLiteral("CbMembro"), name);
        screen.optionClicked(male ? QStringLiteral("OptionM") : QStringLiteral("OptionF"));
        screen.optionClicked(QStringLiteral("Opt1professo"));
        screen.optionClicked(QStringLiteral("Optsede"));
        f.setText(QStringLiteral("Cbdia1"), QStringLiteral("23"));
        f.setText(QStringLiteral("CBMes1"), QStringLiteral("ABRIL"));
        f.setText(QStringLiteral("CBAno1"), QStringLiteral("1951"));
        f.setText(QStringLiteral("CBFormaAdmissao"), QStringLiteral("PROFISSÃO DE FÉ"));
        f.setText(QStringLiteral("DTPCadastro"), QStringLiteral("05/05/2019"));
        f.setText(QStringLiteral("DTAdmissao"), QStringLiteral("05/05/2019"));
        screen.Cadastrar_Click();
        ASSERT_EQ(prompt.all().back().text,
                  QStringLiteral("Cadastro de ") + name + QStringLiteral(" efetuado com sucesso"));
    }

    // Opens a fresh connection for each statement, so each write reaches the file at once and is
    // visible to the store and to later queries.
    void sql(const QString& statement) {
        SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
        connection.execute(statement);
    }

    // Returns one string per row, with cells joined by `|`. For example, ten columns where only
    // the first holds `MEMBRO ANONIMIZADO` give `MEMBRO ANONIMIZADO|||||||||`, with nine bars. No
    // rows gives an empty list. No parameters are bound, so any value must be spliced into the
    // text.
    QStringList query(const QString& select) {
        SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
        Statement statement = connection.prepare(select);
        statement.bind({});
        QStringList rows;
        while (statement.step()) {
            QStringList cells;
            for (int i = 0; i < statement.columnCount(); ++i) {
                cells << valueText(statement.value(i));
            }
            rows << cells.join(u'|');
        }
        return rows;
    }

    // Takes the first code found for the name. If there is none, `value(0)` yields an empty string
    // and the result is 0.
    qint64 codeOf(const QString& name) {
        return query(QStringLiteral("SELECT Codigo FROM TBMembros WHERE Membro = '") + name + u'\'')
            .value(0)
            .toLongLong();
    }

    // Every text of every column of every table that holds one of the values, in the file
    // and among the rows this station staged for its printouts.
    QStringList personalValuesLeft() {
        // Each hit is recorded as place, then value, so a failing comparison against an empty list
        // shows where a value survived. Matching ignores case, so `teodoro quixaba ` in the board
        // table counts too.
        QStringList found;
        // Checks every value against every row, so one row holding two values gives two hits.
        const auto search = [&found](const QString& where, const QStringList& rows) {
            for (const QString& row : rows) {
                for (const QString& value : kPersonal) {
                    if (row.contains(value, Qt::CaseInsensitive)) {
                        found << where + QStringLiteral(": ") + value;
                    }
                }
            }
        };
        // Reads the table list from `sqlite_master` rather than a fixed list, so any table the
        // program has, including the anonymising log, is searched.
        for (const QString& table :
             query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
            search(table, query(QStringLiteral("SELECT * FROM \"") + table + u'"'));
            // Staged printout lines exist only for some tables, hence the optional. They are
            // labelled with an `estação` prefix to tell them apart from rows in the file.
            if (const std::optional<QStringList> staged = stagedLines(store, table)) {
                search(QStringLiteral("estação ") + table, *staged);
            }
        }
        return found;
    }

    // Declared first so the folder exists before the store opens its database inside it. Members
    // are built in this order.
    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    ErrorReport report{store, prompt};
    QuietNavigator navigator;
    // The clock is fixed at 1 March 2026 and the user is `ana`, so screens that stamp a date or
    // user give predictable values.
    ProgramContext context{
        store, prompt, report, navigator, [] { return QDate(2026, 3, 1); }, QStringLiteral("ana")};
    // Member code of the former member, filled by `SetUp`; 0 until then.
    qint64 teodoro = 0;
};

// Checks that the dossier holds, for each source table, exactly the stored rows with every column
// present. Each column must carry its name, its stored text and a non-empty label.
TEST_F(FormerMember, HandsOverEveryStoredValueInTheJsonFile) {
    const std::optional<MemberDossier> dossier = readMemberDossier(store, teodoro);
    ASSERT_TRUE(dossier.has_value());
    const QJsonObject json = dossierJson(*dossier, QDate(2026, 3, 1)).object();
    EXPECT_EQ(json.value(QStringLiteral("titular")).toString(), QStringLiteral("TEODORO QUIXABA"));

    // Every column of every row of his, by name, with its stored text and a label: his
    // record, his admission and transfer, his office.
    SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
    // Compares the JSON records with the rows the SQL returns for this member, in order. `count`
    // is checked both against the rows found and against the records, so extra or missing records
    // fail. An `ASSERT` inside the lambda leaves only the lambda.
    const auto expectRows = [&](const QJsonArray& records, const QString& sql, int count) {
        Statement row = connection.prepare(sql);
        row.bind({teodoro});
        int index = 0;
        for (; row.step(); ++index) {
            ASSERT_LT(index, records.size()) << sql.toStdString();
            const QJsonArray stored = records.at(index).toArray();
            // Each record must have one entry per column, so a column added to the table later
            // must appear in the dossier too.
            ASSERT_EQ(stored.size(), row.columnCount());
            for (int i = 0; i < row.columnCount(); ++i) {
                const QJsonObject value = stored.at(i).toObject();
                EXPECT_EQ(value.value(QStringLiteral("campo")).toString(), row.columnName(i));
                EXPECT_EQ(value.value(QStringLiteral("valor")).toString(), valueText(row.value(i)))
                    << row.columnName(i).toStdString();
                EXPECT_FALSE(value.value(QStringLiteral("descricao")).toString().isEmpty());
            }
        }
        EXPECT_EQ(index, count) << sql.toStdString();
        EXPECT_EQ(records.size(), count) << sql.toStdString();
    };
    // `cadastro` is a single record, so it is wrapped in a one-element array to reuse the same
    // comparison.
    expectRows(QJsonArray{json.value(QStringLiteral("cadastro"))},
               QStringLiteral("SELECT * FROM TBMembros WHERE Codigo = ?"), 1);
    // Two movements: the admission written at registration and the 2025 transfer.
    expectRows(json.value(QStringLiteral("movimentacoes")).toArray(),
               QStringLiteral("SELECT * FROM TBMovimentos WHERE CodigoMembro = ? ORDER BY Codigo"),
               2);
    expectRows(json.value(QStringLiteral("cargosDeOficial")).toArray(),
               QStringLiteral("SELECT * FROM TBOficiais WHERE CodigoMembro = ? ORDER BY Codigo"),
               1);
    expectRows(json.value(QStringLiteral("sociedadesInternas")).toArray(),
               QStringLiteral("SELECT * FROM TBSociedadeMembros WHERE CodigoMembro = ?"), 1);
    expectRows(json.value(QStringLiteral("diretoriasDeSociedades")).toArray(),
               QStringLiteral("SELECT * FROM TBSociedadeDiretoria WHERE Tesoureiro = ?"), 1);
    expectRows(json.value(QStringLiteral("escolaDominical")).toArray(),
               QStringLiteral("SELECT * FROM TBEDAlunos WHERE CodigoMembro = ?"), 1);
    expectRows(json.value(QStringLiteral("consentimentoMensagens")).toArray(),
               QStringLiteral("SELECT * FROM TBConsentimentos WHERE CodigoMembro = ?"), 1);
    expectRows(json.value(QStringLiteral("mensagensEnviadas")).toArray(),
               QStringLiteral("SELECT * FROM TBEnvios WHERE CodigoMembro = ? ORDER BY Codigo"), 2);
    // Known columns get a readable label. An unknown column falls back to its own name, so a newly
    // added column is still handed over under some label.
    EXPECT_EQ(storedColumnLabel(QStringLiteral("Mae")), QStringLiteral("Mãe"));
    EXPECT_EQ(storedColumnLabel(QStringLiteral("ColunaNova")), QStringLiteral("ColunaNova"));
}

// Anonymising must remove every personal value, keep the kept columns, movement history and other
// member exactly, and leave year statistics unchanged. It must also record who erased and when.
TEST_F(FormerMember, AnonymisingLeavesNothingPersonalAndTheStatisticsAsTheyWere) {
    // Guards against a vacuous pass: the values must be present before erasure.
    ASSERT_FALSE(personalValuesLeft().isEmpty());
    // Figures for 2025, the transfer year, and 2020, after the 2019 admission, are taken before
    // erasure and compared afterwards.
    const YearFigures before2025 = figuresOfYear(store, 2025);
    const YearFigures before2020 = figuresOfYear(store, 2020);
    const QString historyBefore =
        query(QStringLiteral("SELECT Tipo, Forma, Data, Ata, Ano, Igreja, Comungante FROM "
                             "TBMovimentos ORDER BY Codigo"))
            .join(u'\n');
    // Columns that feed the roll and statistics. They must survive anonymising unchanged.
    const QString kept = QStringLiteral(
        "SELECT registro, Sexo, Professo, OndeCongrega, Ativo, Transferido, DataTransferecia, "
        "Destino, FormaAdmissao, DataAdmissao, dataCadastro FROM TBMembros WHERE Codigo = ");
    const QStringList keptBefore = query(kept + QString::number(teodoro));

    const AnonymiseResult result =
        anonymiseMember(store, teodoro, QStringLiteral("ana"), QDate(2026, 3, 1));
    EXPECT_EQ(result.outcome, AnonymiseOutcome::Done);
    // No namesake exists in this fixture, so every position naming him can be replaced.
    EXPECT_FALSE(result.namesakePositionsLeft);

    EXPECT_EQ(personalValuesLeft(), QStringList());
    // Name becomes `MEMBRO ANONIMIZADO` and the parent and date parts become empty.
    EXPECT_EQ(query(QStringLiteral("SELECT Membro, Pai, Mae, Dia1, Mes1, Ano1, nd, Dia2, Mes2, "
                                   "Ano2 FROM TBMembros WHERE Codigo = ") +
                    QString::number(teodoro)),
              QStringList{QStringLiteral("MEMBRO ANONIMIZADO|||||||||")});
    EXPECT_EQ(query(kept + QString::number(teodoro)), keptBefore);
    EXPECT_EQ(query(QStringLiteral("SELECT Membro FROM TBOficiais")),
              QStringList{QStringLiteral("MEMBRO ANONIMIZADO")});
    EXPECT_EQ(query(QStringLiteral("SELECT Secretário FROM TBCargosConselho")),
              QStringList{QStringLiteral("MEMBRO ANONIMIZADO")});
    EXPECT_EQ(query(QStringLiteral("SELECT Presidente, Tesoureiro FROM TBJunta")),
              QStringList{QStringLiteral("JOSUÉ LIMA|MEMBRO ANONIMIZADO")});
    // The log row takes its date and user from the arguments to `anonymiseMember`, here
    // `01/03/2026` and `ana`.
    EXPECT_EQ(query(QStringLiteral("SELECT CodigoMembro, Data, Usuario FROM TBAnonimizacoes")),
              QStringList{QString::number(teodoro) + QStringLiteral("|01/03/2026|ana")});
    EXPECT_EQ(query(QStringLiteral("SELECT Tipo, Forma, Data, Ata, Ano, Igreja, Comungante FROM "
                                   "TBMovimentos ORDER BY Codigo"))
                  .join(u'\n'),
              historyBefore);
    EXPECT_EQ(query(QStringLiteral("SELECT Membro FROM TBMembros WHERE Codigo <> ") +
                    QString::number(teodoro)),
              QStringList{QStringLiteral("JOSUÉ LIMA")});

    // Each year's figures must match field by field; the year is printed on failure.
    for (const auto& [year, before] : {std::pair{2025, before2025}, std::pair{2020, before2020}}) {
        const YearFigures after = figuresOfYear(store, year);
        EXPECT_EQ(after.figures, before.figures) << year;
        EXPECT_EQ(after.start.communicants, before.start.communicants) << year;
        EXPECT_EQ(after.end.communicants, before.end.communicants) << year;
        EXPECT_EQ(after.end.nonCommunicants, before.end.nonCommunicants) << year;
    }
    // Shows the 2025 figures really count his transfer out, so equality after erasure means the
    // statistics still see him.
    EXPECT_EQ(before2025.figures.at(QStringLiteral("txtCETransfM")), 1);

    // The consent is gone; the log still counts what was sent, to no one named.
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM TBConsentimentos")),
              QStringList{QStringLiteral("0")});
    // Both log rows keep member code, channel, time and status. Address, subject and detail are
    // emptied, including the failure detail.
    EXPECT_EQ(
        query(QStringLiteral("SELECT CodigoMembro, Canal, Endereco, DataHora, Assunto, "
                             "Situacao, Detalhe FROM TBEnvios ORDER BY Codigo")),
        (QStringList{
            QString::number(teodoro) + QStringLiteral("|E-MAIL||23/04/2024 08:00:00||ENVIADA|"),
            QString::number(teodoro) + QStringLiteral("|E-MAIL||23/04/2024 08:00:00||FALHOU|")}));
}

// The member's photo and consent are handed over with the rest, and anonymising deletes them.
TEST_F(FormerMember, ThePhotoIsHandedOverAndErased) {
    // The length is given explicitly so all 22 bytes, including the non-text ones, make up the
    // photo.
    const QByteArray photo("\xFF\xD8 foto de teodoro \xFF\xD9", 22);
    // The photo is stored as Base64 text; the dossier must hand back the decoded bytes.
    sql(QStringLiteral("INSERT INTO TBFotosMembros (CodigoMembro, Foto, Consentimento, "
                       "DataConsentimento) VALUES (%1, '%2', 'SIM', '2025-01-10')")
            .arg(teodoro)
            .arg(QString::fromLatin1(photo.toBase64())));
    const std::optional<MemberDossier> dossier = readMemberDossier(store, teodoro);
    ASSERT_TRUE(dossier.has_value());
    EXPECT_EQ(dossier->photo, photo);
    const QJsonObject json =
        dossierJson(*dossier, QDate(2026, 3, 1), QStringLiteral("teodoro-foto.jpg")).object();
    const QJsonObject kept = json.value(QStringLiteral("foto")).toObject();
    EXPECT_EQ(kept.value(QStringLiteral("autorizaUsoDaImagem")).toString(), QStringLiteral("SIM"));
    // Stored as `2025-01-10`, handed over as `10/01/2025`.
    EXPECT_EQ(kept.value(QStringLiteral("dataDaAutorizacao")).toString(),
              QStringLiteral("10/01/2025"));
    EXPECT_EQ(kept.value(QStringLiteral("arquivo")).toString(), QStringLiteral("teodoro-foto.jpg"));
    // The photo file's path is derived from the JSON path by replacing `.json` with `-foto.jpg`.
    EXPECT_EQ(dossierPhotoPath(QStringLiteral("/pasta/dados-do-membro.json")),
              QStringLiteral("/pasta/dados-do-membro-foto.jpg"));

    ASSERT_EQ(anonymiseMember(store, teodoro, QStringLiteral("ana"), QDate(2026, 3, 1)).outcome,
              AnonymiseOutcome::Done);
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM TBFotosMembros")),
              QStringList{QStringLiteral("0")});
}

// A minute is handed over when his movement refers to it. Anonymising changes only the name inside
// the texts.
TEST_F(FormerMember, MinutesConcerningHimAreHandedOverAndOnlyHisNameLeavesTheirTexts) {
    // The council's minute 3 decided his transfer and names him; minute 4 names only
    // another member; the assembly's minute 3 has nothing of his.
    sql(QStringLiteral(
        "INSERT INTO TBAtas (Orgao, Numero, Data, Presidente, Texto, Situacao) VALUES "
        "('CONSELHO', 3, '01/02/2025', 'JOSUÉ LIMA', 'Transferido o irmão Teodoro Quixaba para "
        "a IGREJA PRESBITERIANA BETEL.\nPresidiu JOSUÉ LIMA.', 'APROVADA'), "
        "('CONSELHO', 4, '01/03/2025', 'JOSUÉ LIMA', 'Visita de JOSUÉ LIMA.', 'RASCUNHO'), "
        "('ASSEMBLEIA GERAL', 3, '01/02/2025', 'JOSUÉ LIMA', 'Eleições.', 'APROVADA')"));
    // Links his transfer to minute 3. Both the council and the assembly have a minute numbered 3,
    // yet only the council's is handed over.
    sql(QStringLiteral("UPDATE TBMovimentos SET Ata = '3' WHERE Tipo = 'TRANSFERÊNCIA'"));
    const std::optional<MemberDossier> dossier = readMemberDossier(store, teodoro);
    ASSERT_TRUE(dossier.has_value());
    const QJsonArray minutes =
        dossierJson(*dossier, QDate(2026, 3, 1)).object().value(QStringLiteral("atas")).toArray();
    // Exactly one minute: minute 4, which names only another member, and the assembly's are left
    // out.
    ASSERT_EQ(minutes.size(), 1);
    QStringList values;
    for (const QJsonValue& value : minutes.at(0).toArray()) {
        values << value.toObject().value(QStringLiteral("valor")).toString();
    }
    // The handed-over minute has four values: organ, number, date and full text.
    EXPECT_EQ(values.join(u'|').toStdString(),
              "CONSELHO|3|01/02/2025|Transferido o irmão Teodoro Quixaba para a IGREJA "
              "PRESBITERIANA BETEL.\nPresidiu JOSUÉ LIMA.");

    const QString everything = QStringLiteral(
        "SELECT Codigo, Orgao, Numero, Data, Presidente, Situacao FROM TBAtas ORDER BY Codigo");
    const QStringList before = query(everything);
    ASSERT_EQ(anonymiseMember(store, teodoro, QStringLiteral("ana"), QDate(2026, 3, 1)).outcome,
              AnonymiseOutcome::Done);
    // The name is found in mixed case inside the text and replaced. Other names and other minutes
    // stay as written.
    EXPECT_EQ(query(QStringLiteral("SELECT Texto FROM TBAtas ORDER BY Codigo")),
              (QStringList{QStringLiteral("Transferido o irmão MEMBRO ANONIMIZADO para a IGREJA "
                                          "PRESBITERIANA BETEL.\nPresidiu JOSUÉ LIMA."),
                           QStringLiteral("Visita de JOSUÉ LIMA."), QStringLiteral("Eleições.")}));
    // Every column but the text is unchanged.
    EXPECT_EQ(query(everything), before);
    EXPECT_EQ(personalValuesLeft(), QStringList());
}

// Refusals must leave the file untouched and log nothing. With a namesake on the roll, name-only
// positions are kept and flagged.
TEST_F(FormerMember, ANamesakesPositionsAreLeftAndTheRefusalsChangeNothing) {
    // Another Teodoro Quixaba is on the roll: the council's record could be hers.
    registerMember(QStringLiteral("TEODORO QUIXABA"), true);
    // The namesake is the newest registration, so it holds the highest code.
    const qint64 namesake =
        query(QStringLiteral("SELECT max(Codigo) FROM TBMembros")).value(0).toLongLong();
    const QString everything = QStringLiteral("SELECT * FROM TBMembros ORDER BY Codigo");
    const QStringList before = query(everything);
    // The namesake is active, so anonymising is refused with `Active`.
    EXPECT_EQ(anonymiseMember(store, namesake, QStringLiteral("ana"), QDate(2026, 3, 1)).outcome,
              AnonymiseOutcome::Active);
    // A code with no member gives `NotFound`.
    EXPECT_EQ(anonymiseMember(store, 9999, QStringLiteral("ana"), QDate(2026, 3, 1)).outcome,
              AnonymiseOutcome::NotFound);
    EXPECT_EQ(query(everything), before);
    EXPECT_TRUE(query(QStringLiteral("SELECT * FROM TBAnonimizacoes")).isEmpty());

    const AnonymiseResult result =
        anonymiseMember(store, teodoro, QStringLiteral("ana"), QDate(2026, 3, 1));
    EXPECT_EQ(result.outcome, AnonymiseOutcome::Done);
    // The council post holds only a name shared by two members, so it is left and
    // `namesakePositionsLeft` reports it.
    EXPECT_TRUE(result.namesakePositionsLeft);
    EXPECT_EQ(query(QStringLiteral("SELECT Secretário FROM TBCargosConselho")),
              QStringList{QStringLiteral("TEODORO QUIXABA")});
    EXPECT_EQ(query(QStringLiteral("SELECT Membro FROM TBMembros WHERE Codigo = ") +
                    QString::number(namesake)),
              QStringList{QStringLiteral("TEODORO QUIXABA")});
    // A second request, even on another day, gives `AlreadyAnonymised` and adds no log row.
    EXPECT_EQ(anonymiseMember(store, teodoro, QStringLiteral("ana"), QDate(2026, 3, 2)).outcome,
              AnonymiseOutcome::AlreadyAnonymised);
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM TBAnonimizacoes")),
              QStringList{QStringLiteral("1")});
}

// The screen asks twice, both starting on "Não"; a "Não" to either leaves the member as
// they were, and an active member is refused before any question.
TEST_F(FormerMember, TheScreenAsksTwiceAndRefusesAnActiveMember) {
    // Drives anonymising through the data screen: an active member gets one Ok message, and a
    // former member gets two Yes/No questions that both default to No.
    NoViewer viewer;
    UsrDadosMembro screen(context, viewer);
    screen.Form_Load();
    Form& f = screen.form();
    // Selecting by name sets both index and text, as the screen reads the control state.
    const auto choose = [&f](const QString& name) {
        ControlState& combo = f[UsrDadosMembro::kMember];
        combo.currentIndex = static_cast<int>(combo.items.indexOf(name));
        combo.text = name;
    };
    const QString everything = QStringLiteral("SELECT * FROM TBMembros ORDER BY Codigo");
    const QStringList before = query(everything);

    // The messages shown since mark.
    const auto shownSince = [this](size_t mark) {
        // Copies the prompt's messages from position `mark` onward. The cast to `long` is for
        // iterator arithmetic.
        return std::vector<testing::ShownMessage>(prompt.all().begin() + static_cast<long>(mark),
                                                  prompt.all().end());
    };
    size_t mark = prompt.all().size();
    choose(QStringLiteral("JOSUÉ LIMA"));
    screen.cmdAnonimizar_Click();
    ASSERT_EQ(shownSince(mark).size(), 1U);
    EXPECT_EQ(prompt.all().back().buttons, MessageButtons::Ok);
    // The refusal comes before any question, so exactly one message is shown.
    EXPECT_TRUE(prompt.all().back().text.startsWith(QStringLiteral("JOSUÉ LIMA é membro ativo")));

    choose(QStringLiteral("TEODORO QUIXABA"));
    // A first No stops after one question. A Yes then a No shows two questions. Both leave the
    // table unchanged.
    for (const MessageAnswer first : {MessageAnswer::No, MessageAnswer::Yes}) {
        mark = prompt.all().size();
        prompt.queueAnswer(first);
        if (first == MessageAnswer::Yes) {
            prompt.queueAnswer(MessageAnswer::No);
        }
        screen.cmdAnonimizar_Click();
        EXPECT_EQ(query(everything), before);
        const auto shown = shownSince(mark);
        EXPECT_EQ(shown.size(), first == MessageAnswer::Yes ? 2U : 1U);
        for (const auto& question : shown) {
            EXPECT_EQ(question.buttons, MessageButtons::YesNo);
            EXPECT_EQ(question.defaultAnswer, MessageAnswer::No);
            EXPECT_TRUE(question.text.contains(QStringLiteral("TEODORO QUIXABA")));
        }
    }
    mark = prompt.all().size();
    prompt.queueAnswer(MessageAnswer::Yes);
    prompt.queueAnswer(MessageAnswer::Yes);
    screen.cmdAnonimizar_Click();
    // Three messages: the two questions and the final report that the data were erased.
    ASSERT_EQ(shownSince(mark).size(), 3U);
    EXPECT_TRUE(prompt.all().back().text.startsWith(
        QStringLiteral("Os dados pessoais de TEODORO QUIXABA")));
    EXPECT_TRUE(prompt.faults().empty());
    EXPECT_EQ(personalValuesLeft(), QStringList());
    // After erasure the screen's member list shows the anonymised name in place of his.
    EXPECT_TRUE(f[UsrDadosMembro::kMember].items.contains(QStringLiteral("MEMBRO ANONIMIZADO")));
}

// A disk that fills as the erasure is saved: the screen says so, and the member,
// the positions, the printouts and the record are all as they were.
TEST(FailedAnonymising, KeepsEverythingAsItWas) {
    // Declared first so the disk fault hook exists before the store opens the database and
    // outlives it.
    testing::FaultyDisk disk;
    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    ErrorReport report{store, prompt};
    QuietNavigator navigator;
    ProgramContext context{
        store, prompt, report, navigator, [] { return QDate(2026, 3, 1); }, QStringLiteral("ana")};
    // Snapshot of every table anonymising could touch, read through the store's own record sets,
    // plus this station's staged printout lines. Equal snapshots mean nothing changed.
    const auto contents = [&store] {
        QStringList rows;
        store.AbreDB();
        for (const char* table :
             {"TBMembros", "TBCargosConselho", "TBRelDados", "TBAnonimizacoes"}) {
            store.openRecordSet(QStringLiteral("SELECT * FROM ") + QLatin1String(table),
                                CursorUse::List);
            for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
                QStringList cells;
                for (int i = 0; i < rs.fieldCount(); ++i) {
                    cells << rs.text(i);
                }
                rows << cells.join(u'|');
            }
        }
        store.FechaDB();
        const QStringList staged =
            stagedLines(store, QStringLiteral("TBRelDados")).value_or(QStringList());
        for (const QString& line : staged) {
            rows << QStringLiteral("estação|") + line;
        }
        return rows;
    };
    // The former member and her council post are written in one committed unit before the screen
    // loads, so the screen's list shows her.
    WriteUnit unit(store);
    store.connection().execute(QStringLiteral(
        "INSERT INTO TBMembros (Membro, Mae, registro, Ativo, Transferido) VALUES "
        "('LUZIA BRAGA', 'ROSA BRAGA', '8', 'NÃO', 'SIM');"
        "INSERT INTO TBCargosConselho (Secretário, ano) VALUES ('LUZIA BRAGA', '2020');"
        "INSERT INTO TBRelDados (Membro, Dados) VALUES ('NOME DO MEMBRO:', 'LUZIA BRAGA')"));
    unit.commit();

    NoViewer viewer;
    UsrDadosMembro screen(context, viewer);
    screen.Form_Load();
    ControlState& combo = screen.form()[UsrDadosMembro::kMember];
    // She is the only member, so the first entry is her.
    combo.currentIndex = 0;
    combo.text = combo.items.value(0);
    // This station printed her stored data, which it keeps too.
    screen.cmdImprimirDados_Click();
    const QStringList before = contents();
    // Makes sure the printout staged her data, so an unchanged snapshot also proves staged lines
    // were not cleared.
    ASSERT_TRUE(before.join(u'\n').contains(QStringLiteral("estação|Nome:|LUZIA BRAGA")));
    prompt.queueAnswer(MessageAnswer::Yes);
    prompt.queueAnswer(MessageAnswer::Yes);
    // Both confirmations are answered Yes so the erasure really starts. Database writes then fail
    // as with a full disk.
    disk.failDatabaseWrites(SQLITE_FULL);
    screen.cmdAnonimizar_Click();
    // The disk is restored before reading, so the snapshot below can be taken.
    disk.heal();

    ASSERT_FALSE(prompt.all().empty());
    EXPECT_TRUE(prompt.all().back().text.contains(QStringLiteral("está cheio. Nada foi alterado.")))
        << prompt.all().back().text.toStdString();
    // No success message may appear anywhere, not just last.
    for (const testing::ShownMessage& shown : prompt.all()) {
        EXPECT_FALSE(shown.text.startsWith(QStringLiteral("Os dados pessoais")))
            << shown.text.toStdString();
    }
    EXPECT_EQ(contents(), before);
}

// The printout reads as words: flags as "Sim"/"Não", a day's sorting code as the day's
// date, an empty phone mask as nothing. The values stored stay as they are.
TEST(DossierPrintout, ShowsWordsAndDatesNotCodes) {
    // Builds each stored value with the same label lookup the dossier uses.
    const auto value = [](const QString& column, const QString& stored) {
        return StoredValue{column, storedColumnLabel(column), stored};
    };
    // Covers each conversion. A day below 10 is padded: `3`, `DEZEMBRO`, `1970` gives
    // `03/12/1970`. An empty year gives `29/02`. The empty phone mask prints as nothing.
    // `NÃO`/`SIM` and `1`/`0` print as `Não`/`Sim`.
    MemberDossier dossier;
    dossier.member = {
        value(QStringLiteral("Membro"), QStringLiteral("TEODORO QUIXABA")),
        value(QStringLiteral("Dia1"), QStringLiteral("3")),
        value(QStringLiteral("Mes1"), QStringLiteral("DEZEMBRO")),
        value(QStringLiteral("Ano1"), QStringLiteral("1970")),
        value(QStringLiteral("nd"), QStringLiteral("C")),
        value(QStringLiteral("Dia2"), QStringLiteral("29")),
        value(QStringLiteral("Mes2"), QStringLiteral("FEVEREIRO")),
        value(QStringLiteral("Ano2"), QString()),
        value(QStringLiteral("nd2"), QStringLiteral("ZC")),
        value(QStringLiteral("Telefone"), QStringLiteral("(__)____-____")),
        value(QStringLiteral("Celular"), QStringLiteral("(81)99222-4444")),
        value(QStringLiteral("Ativo"), QStringLiteral("NÃO")),
        value(QStringLiteral("falecido"), QStringLiteral("1")),
        value(QStringLiteral("disciplina"), QStringLiteral("0")),
        value(QStringLiteral("Professo"), QStringLiteral("SIM")),
        value(QStringLiteral("Destino"), QStringLiteral("IGREJA BETEL")),
    };
    QStringList lines;
    // Each printout row is joined with `|`, so label and value appear as `label|value`.
    for (const StagingRow& row : dossierReportRows(ChurchHeader{}, dossier)) {
        lines << row.join(u'|');
    }
    for (const char* expected :
         {"Data do nascimento:|03/12/1970", "Data do casamento:|29/02", "Telefone:|",
          "Celular:|(81)99222-4444", "Ativo:|Não", "Falecido:|Sim", "Em disciplina:|Não",
          "Membro professo:|Sim", "Igreja de destino:|IGREJA BETEL"}) {
        EXPECT_TRUE(lines.contains(QString::fromUtf8(expected))) << expected;
    }
    // The `nd` and `nd2` values must not show up as their own line.
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("Código do dia")));
}

}  // namespace
}  // namespace velorina
