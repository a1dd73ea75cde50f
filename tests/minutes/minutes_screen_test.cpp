// The "Livro de Atas" screen without its window: a council minute with its presence and
// quorum, the next number proposed, an approved minute refused, the search, and the book
// printed with its terms and index.
#include "minutes/usr_livro_atas.h"
#include "minutes_fixture.h"
#include "reports/report_designer.h"
#include "reports/report_viewer.h"

namespace velorina {
namespace {

// Keeps what the screen asks to show instead of showing it, so a test can search the printed book:
// the designer's name, and the staged rows that text() joins with '|' between cells and newlines
// between rows.
struct RecordingViewer : ReportViewer {
    std::vector<StagingRow> rows;
    QString designer;
    // Each call replaces whatever an earlier call recorded, so after several prints only the last
    // book can be read.
    void showReport(const ReportDesigner& shown, std::vector<StagingRow> staged) override {
        designer = shown.name;
        rows = std::move(staged);
    }
    // For example, rows {"A","B"} and {"C"} read as "A|B\nC".
    QString text() const {
        QStringList lines;
        for (const StagingRow& row : rows) {
            lines << row.join(u'|');
        }
        return lines.join(u'\n');
    }
};

// Members are built in declaration order: the viewer must exist before the screen that holds it,
// and form can only be bound once the screen is built.
class LivroAtasScreen : public MinutesFixture, public ::testing::Test {
  protected:
    RecordingViewer viewer;
    UsrLivroAtas screen{context, viewer};
    Form& form = screen.form();

    // Seeds one church, one active pastor and three active professing members, two of them elders,
    // plus a profession of faith that cites minute "1". Form_Load runs last so that its lists,
    // proposed number and quorum line are built from these rows.
    void SetUp() override {
        run(QStringLiteral(
            "INSERT INTO TbIgrejas (Igreja, cidade) VALUES ('IGREJA PRESBITERIANA DE VILA NOVA', "
            "'VILA NOVA');"
            "INSERT INTO TBPastores (Pastor, Ativo) VALUES ('REV. JOÃO PEREIRA', 'SIM');"
            "INSERT INTO TBMembros (Membro, Ativo, Professo) VALUES ('ANA LIMA', 'SIM', 'SIM'), "
            "('PAULO MOTA', 'SIM', 'SIM'), ('RUTE MOTA', 'SIM', 'SIM');"
            "INSERT INTO TBOficiais (Membro, CargoOficial, Ativo, CodigoMembro) VALUES "
            "('PAULO MOTA', 'PRESBÍTERO', 'SIM', 2), ('RUTE MOTA', 'PRESBÍTERO', 'SIM', 3);"
            "INSERT INTO TBMovimentos (CodigoMembro, Tipo, Data, Ata) VALUES "
            "(1, 'PROFISSÃO DE FÉ', '10/03/2024', '1')"));
        screen.Form_Load();
    }

    // Picks a name and presses the include button, as the secretary would; the screen decides
    // whether the name is accepted.
    void present(const QString& name) {
        form.setText(QStringLiteral("CbPresente"), name);
        screen.controlEvent(QStringLiteral("cmdIncluirPresente"));
    }

    // Sets only the date, president, secretary and text. The body and the draft or approved option
    // stay as the form already holds them.
    void fillMinute(const QString& date, const QString& text) {
        form.setText(QStringLiteral("DtpData"), date);
        form.setText(QStringLiteral("CbPresidente"), QStringLiteral("REV. JOÃO PEREIRA"));
        form.setText(QStringLiteral("CbSecretario"), QStringLiteral("PAULO MOTA"));
        form.setText(QStringLiteral("txtTexto"), text);
    }

    // Sets the list's selection directly and then calls the handler a click would fire, which
    // loads that minute into the form.
    void choose(int row) {
        form[QStringLiteral("LstAtas")].selectedRow = row;
        screen.listRowChosen();
    }
};

// The council counts the pastor and the two elders, so 3 in all; a simple majority of 3 is 2. With
// 0 present the quorum is not reached, and with 2 present it is.
TEST_F(LivroAtasScreen, RecordsACouncilMinuteWithItsPresenceAndQuorum) {
    EXPECT_EQ(form.text(QStringLiteral("txtNumero")).toStdString(), "1");
    EXPECT_EQ(form.text(QStringLiteral("txtQuorum")).toStdString(),
              "Presentes: 0 de 3. Quórum (maioria simples): 2 — não atingido.");
    present(QStringLiteral("REV. JOÃO PEREIRA"));
    // A lower-case name is still matched and shown in the list's own spelling.
    present(QStringLiteral("rute mota"));
    EXPECT_EQ(form.text(QStringLiteral("txtPresentes")).toStdString(),
              "REV. JOÃO PEREIRA; RUTE MOTA");
    EXPECT_EQ(form.text(QStringLiteral("txtQuorum")).toStdString(),
              "Presentes: 2 de 3. Quórum (maioria simples): 2 — atingido.");
    // ANA LIMA is a member but not an officer, so she is not among those who can be marked
    // present.
    present(QStringLiteral("ANA LIMA"));
    EXPECT_EQ(messages(), "Escolha na lista quem estava presente.");
    fillMinute(QStringLiteral("03/03/2024"), QStringLiteral("Recebida ANA LIMA."));
    screen.Cadastrar_Click();
    EXPECT_EQ(messages(), "Ata nº 1 do Conselho, de 03/03/2024 registrada com sucesso.");
    // The expected strings join columns with '|' and rows with ';'. The minute is stored as a
    // draft because nothing chose the approved option.
    EXPECT_EQ(query(QStringLiteral("SELECT Orgao, Numero, Data, Situacao FROM TBAtas")),
              "CONSELHO|1|03/03/2024|RASCUNHO");
    // The pastor is stored with member code 0 because he has no member row; RUTE MOTA keeps her
    // member code 3.
    EXPECT_EQ(query(QStringLiteral("SELECT Nome, CodigoMembro FROM TBAtaPresencas")),
              "REV. JOÃO PEREIRA|0;RUTE MOTA|3");
    // After the save the next number, 2, is proposed at once.
    EXPECT_EQ(form.text(QStringLiteral("txtNumero")).toStdString(), "2");
    ASSERT_EQ(form.at(QStringLiteral("LstAtas")).rows.size(), 1u);

    // Reloading the minute shows what cites it: the seeded profession of faith points to minute
    // "1", in the form "type — name — date".
    choose(0);
    EXPECT_EQ(form.text(QStringLiteral("txtCitacoes")).toStdString(),
              "PROFISSÃO DE FÉ — ANA LIMA — 10/03/2024");
    EXPECT_EQ(form.text(QStringLiteral("txtPresentes")).toStdString(),
              "REV. JOÃO PEREIRA; RUTE MOTA");
}

// The assembly takes its presence as a count rather than names. The base is the 3 professing
// members on the roll, and its default rule is a third: 3 × 1/3 = 1, so 1 present reaches it.
TEST_F(LivroAtasScreen, TheAssemblyCountsItsCommunicantsAndEachBodyKeepsItsRule) {
    form.setText(QStringLiteral("CbOrgao"), QStringLiteral("ASSEMBLEIA GERAL"));
    screen.controlEvent(QStringLiteral("CbOrgao"));
    EXPECT_FALSE(form.at(QStringLiteral("CbPresente")).visible);
    EXPECT_TRUE(form.at(QStringLiteral("txtPresentesAssembleia")).visible);
    EXPECT_EQ(form.text(QStringLiteral("txtComungantesRol")).toStdString(), "3");
    EXPECT_EQ(form.text(QStringLiteral("CbRegraQuorum")).toStdString(), "FRAÇÃO DOS MEMBROS");
    EXPECT_EQ(form.text(QStringLiteral("txtValorQuorum")).toStdString(), "1/3");
    form.setText(QStringLiteral("txtPresentesAssembleia"), QStringLiteral("1"));
    screen.controlEvent(QStringLiteral("txtPresentesAssembleia"));
    EXPECT_EQ(form.text(QStringLiteral("txtQuorum")).toStdString(),
              "Presentes: 1 de 3. Quórum (1/3 dos membros): 1 — atingido.");

    form.setText(QStringLiteral("CbRegraQuorum"), QStringLiteral("NÚMERO MÍNIMO"));
    // "dois" is not a number, so the rule is refused with a message that explains the three
    // accepted forms.
    form.setText(QStringLiteral("txtValorQuorum"), QStringLiteral("dois"));
    screen.controlEvent(QStringLiteral("cmdGravarQuorum"));
    EXPECT_EQ(messages(),
              "Informe a regra do quórum: maioria simples, um número mínimo (por exemplo 5) ou "
              "uma fração dos membros (por exemplo 1/3).");
    form.setText(QStringLiteral("txtValorQuorum"), QStringLiteral("2"));
    // "2" is accepted and stored as a minimum. The quorum line is worked out again at once: 1
    // present is below 2, so it is not reached.
    screen.controlEvent(QStringLiteral("cmdGravarQuorum"));
    EXPECT_EQ(messages(), "Regra do quórum gravada: no mínimo 2.");
    EXPECT_EQ(form.text(QStringLiteral("txtQuorum")).toStdString(),
              "Presentes: 1 de 3. Quórum (no mínimo 2): 2 — não atingido.");
    // The council keeps its own.
    form.setText(QStringLiteral("CbOrgao"), QStringLiteral("CONSELHO"));
    // Switching back loads the council's own rule. The table holds only the assembly's row, so a
    // body left at its default writes nothing.
    screen.controlEvent(QStringLiteral("CbOrgao"));
    EXPECT_EQ(form.text(QStringLiteral("CbRegraQuorum")).toStdString(), "MAIORIA SIMPLES");
    EXPECT_EQ(query(QStringLiteral("SELECT Orgao, Regra, Valor FROM TBAtaQuorum")),
              "ASSEMBLEIA GERAL|MINIMO|2");
}

// The minute is saved as approved from the start, so the first attempt to change it is refused.
TEST_F(LivroAtasScreen, AnApprovedMinuteIsNotAltered) {
    fillMinute(QStringLiteral("03/03/2024"), QStringLiteral("Texto."));
    form[QStringLiteral("OptRascunho")].checked = false;
    form[QStringLiteral("OptAprovada")].checked = true;
    screen.Cadastrar_Click();
    // Drains the success message so the next check sees only the refusal.
    messages();
    choose(0);
    form.setText(QStringLiteral("txtTexto"), QStringLiteral("Mudado."));
    screen.Alterar_Click();
    EXPECT_EQ(messages(),
              "A Ata nº 1 do Conselho, de 03/03/2024 já foi aprovada e não pode ser alterada. "
              "Para corrigi-la, registre uma nova ata que se refira a ela.");
    // The refused change left the stored text as it was.
    EXPECT_EQ(query(QStringLiteral("SELECT Texto FROM TBAtas")), "Texto.");
}

TEST_F(LivroAtasScreen, SearchesAndPrintsTheBookWithItsTerms) {
    fillMinute(QStringLiteral("03/03/2024"), QStringLiteral("Profissão de fé de Ana."));
    screen.Cadastrar_Click();
    fillMinute(QStringLiteral("07/04/2024"), QStringLiteral("Orçamento do ano."));
    screen.Cadastrar_Click();
    // Drains both success messages.
    messages();
    // The unaccented upper-case word still finds "Orçamento", so the word search ignores case and
    // accents. Cell 2 of a list row holds the minute's number.
    form.setText(QStringLiteral("txtBuscaPalavra"), QStringLiteral("ORCAMENTO"));
    screen.controlEvent(QStringLiteral("cmdBuscar"));
    ASSERT_EQ(form.at(QStringLiteral("LstAtas")).rows.size(), 1u);
    EXPECT_EQ(form.at(QStringLiteral("LstAtas")).rows.cell(0, 2).toStdString(), "2");
    form.setText(QStringLiteral("txtBuscaPalavra"), QString());
    // Minute 1's text only says "Ana", yet it is found: the member search goes by the seeded
    // movement that cites minute "1", not by the text.
    form.setText(QStringLiteral("CbBuscaMembro"), QStringLiteral("ANA LIMA"));
    screen.controlEvent(QStringLiteral("cmdBuscar"));
    ASSERT_EQ(form.at(QStringLiteral("LstAtas")).rows.size(), 1u);
    EXPECT_EQ(form.at(QStringLiteral("LstAtas")).rows.cell(0, 2).toStdString(), "1");

    // Clears the member filter before printing. The placeholder "{PÁGINAS}" appears in the rows as
    // it stands, not replaced by a count.
    form.setText(QStringLiteral("CbBuscaMembro"), QString());
    screen.controlEvent(QStringLiteral("cmdImprimirLivro"));
    EXPECT_EQ(viewer.designer.toStdString(), "DRAtas");
    const std::string book = viewer.text().toStdString();
    for (const char* part :
         {"TERMO DE ABERTURA", "Este livro contém {PÁGINAS} páginas", "ATA Nº 1 — REUNIÃO",
          "ATA Nº 2 — REUNIÃO", "ÍNDICE DE MEMBROS CITADOS", "ANA LIMA — atas nº 1",
          "TERMO DE ENCERRAMENTO", "com 2 atas do Conselho", "REV. JOÃO PEREIRA — Presidente"}) {
        // Each fragment is checked on its own, and a failure names the fragment that is missing.
        EXPECT_NE(book.find(part), std::string::npos) << part;
    }
}

}  // namespace
}  // namespace velorina
