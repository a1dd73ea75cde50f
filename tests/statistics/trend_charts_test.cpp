// The charts of the statistics screen: each plotted value is the sheet's figure of its year,
// for a roll typed in and moved through the screens over three years.
#include "statistics/trend_charts.h"

#include "app/error_report.h"
#include "app/program_context.h"
#include "data/data_store.h"
#include "data/prompt.h"
#include "data/sqlite_connection.h"
#include "members/usr_cad_membros.h"
#include "members/usr_movimentacao.h"
#include "reports/report_designer.h"
#include "reports/report_viewer.h"
#include "statistics/usr_dados.h"
#include "support/quiet_navigator.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace velorina {
namespace {

using testing::QuietNavigator;
using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

// Stands in for the report preview: each call overwrites the designer and rows kept from the
// previous one, so the test sees only the last report shown.
struct RecordingViewer : ReportViewer {
    void showReport(const ReportDesigner& designer, std::vector<StagingRow> rows) override {
        shown = designer;
        lastRows = std::move(rows);
    }
    ReportDesigner shown;
    std::vector<StagingRow> lastRows;
};

// Each test starts from a fresh temporary program folder and its own database. The one church
// inserted here is the name the printed chart heading is expected to carry.
class ChartsOfThreeYears : public ::testing::Test {
  protected:
    ChartsOfThreeYears() {
        // Writes straight to the database file with the default password, beside the data store
        // the screens use.
        SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
        connection.execute(QStringLiteral(
            "INSERT INTO TbIgrejas (Igreja) VALUES ('IGREJA PRESBITERIANA CENTRAL')"));
    }

    // Drives the member registration screen as a user would. The member is born on 2 May of
    // `born`, and `admitted` serves as both the registration and the admission date. The ASSERT_EQ
    // only ends this helper on failure, not the test, so later checks may report knock-on
    // failures.
    void registerMember(const QString& name, bool male, bool communicant, const QString& form,
                        const QString& admitted, int born) {
        UsrCadMembros screen(context);
        screen.Form_Load();
        Form& f = screen.form();
        f.setText(QStringLiteral("CbMembro"), name);
        // Sex and communicant status are set through the screen's option handlers by control name,
        // the way clicks would set them, rather than by writing to the form.
        screen.optionClicked(male ? QStringLiteral("OptionM") : QStringLiteral("OptionF"));
        screen.optionClicked(communicant ? QStringLiteral("Opt1professo")
                                         : QStringLiteral("Opt2professo"));
        // Every member is placed in the seat congregation, which is why the congregation chart
        // below has the single category SEDE.
        screen.optionClicked(QStringLiteral("Optsede"));
        f.setText(QStringLiteral("Cbdia1"), QStringLiteral("2"));
        f.setText(QStringLiteral("CBMes1"), QStringLiteral("MAIO"));
        f.setText(QStringLiteral("CBAno1"), QString::number(born));
        f.setText(QStringLiteral("CBFormaAdmissao"), form);
        f.setText(QStringLiteral("DTPCadastro"), admitted);
        f.setText(QStringLiteral("DTAdmissao"), admitted);
        screen.Cadastrar_Click();
        ASSERT_EQ(lastMessage(),
                  QStringLiteral("Cadastro de ") + name + QStringLiteral(" efetuado com sucesso"));
    }

    // Drives the movements screen: `option` picks the kind of movement, `choice` (when given) is
    // ticked before anything else is filled, then the date and the member are entered and the
    // movement is recorded.
    void move(const QString& option, const QString& list, const QString& picker,
              const QString& name, const QString& date, const QString& choice = QString()) {
        UsrMovimentacao screen(context);
        screen.Form_Load();
        screen.optionClicked(option);
        Form& f = screen.form();
        if (!choice.isEmpty()) {
            f[choice].checked = true;
        }
        f.setText(picker, date);
        f.setText(list, name);
        // Text and index are both set so the list reads as a real selection; indexOf gives -1 when
        // the name is not among the list's items.
        f[list].currentIndex = static_cast<int>(f[list].items.indexOf(name));
        f.setText(QStringLiteral("Text3"), QStringLiteral("IGREJA PRESBITERIANA BETEL"));
        screen.cmdCadMovimentacao_Click();
        // Success is checked loosely: only that the last message names the member, with the full
        // message streamed out on failure.
        ASSERT_TRUE(lastMessage().contains(name)) << lastMessage().toStdString();
    }

    // Empty when no message has been shown yet, so the callers' checks fail instead of reading
    // past the end.
    QString lastMessage() const {
        return prompt.all().empty() ? QString() : prompt.all().back().text;
    }

    // The roll from 2023 to 2025: typed in early in 2023, with admissions, a profession of
    // faith, transfers, a death and an exclusion spread over the three years.
    void buildRoll() {
        const QString already = QStringLiteral("JÁ ERA MEMBRO");
        registerMember(QStringLiteral("ANTONIO"), true, true, already, QStringLiteral("05/01/2023"),
                       1950);
        registerMember(QStringLiteral("BEATRIZ"), false, true, already,
                       QStringLiteral("05/01/2023"), 1961);
        registerMember(QStringLiteral("CARLOS"), true, true, already, QStringLiteral("05/01/2023"),
                       1985);
        registerMember(QStringLiteral("EVA"), false, false, already, QStringLiteral("05/01/2023"),
                       2012);
        registerMember(QStringLiteral("FELIPE"), true, true, QStringLiteral("PROFISSÃO DE FÉ"),
                       QStringLiteral("01/03/2023"), 2000);
        registerMember(QStringLiteral("GABRIELA"), false, true, QStringLiteral("TRANSFERÊNCIA"),
                       QStringLiteral("02/06/2024"), 1990);
        registerMember(QStringLiteral("HEITOR"), true, false, QStringLiteral("BATISMO"),
                       QStringLiteral("03/03/2024"), 2023);
        registerMember(QStringLiteral("IRENE"), false, true, QStringLiteral("JURISDIÇÃO"),
                       QStringLiteral("04/04/2025"), 1979);
        registerMember(QStringLiteral("JOÃO"), true, false, QStringLiteral("TRANSFERÊNCIA"),
                       QStringLiteral("05/05/2025"), 2015);
        // The same list serves both the Option8 and the Option3 movements, for ANTONIO in 2024 and
        // FELIPE in 2023.
        const QString activeList = QStringLiteral("CbMembroExclusão");
        move(QStringLiteral("Option8"), activeList, QStringLiteral("DTPicker2"),
             QStringLiteral("ANTONIO"), QStringLiteral("20/08/2024"));
        move(QStringLiteral("Option1"), QStringLiteral("CBMembroProfesso"),
             QStringLiteral("DTPicker1"), QStringLiteral("EVA"), QStringLiteral("06/06/2025"));
        move(QStringLiteral("Option2"), QStringLiteral("CBMembroTransferência"),
             QStringLiteral("DTPArrolamento"), QStringLiteral("CARLOS"),
             QStringLiteral("10/02/2025"));
        // FELIPE's movement is the only one with an extra choice, Option5, ticked before it is
        // recorded.
        move(QStringLiteral("Option3"), activeList, QStringLiteral("DTPicker2"),
             QStringLiteral("FELIPE"), QStringLiteral("07/07/2023"), QStringLiteral("Option5"));
    }

    // Loaded as the window does on opening; the recording viewer receives anything printed from
    // it.
    std::unique_ptr<UsrDados> openSheet() {
        auto sheet = std::make_unique<UsrDados>(context, viewer);
        sheet->Form_Load();
        return sheet;
    }

    // Picks a year the way the chooser would: the text plus its matching index (-1 if the year is
    // not offered), then the click handler, and returns the figures the sheet then shows.
    static SheetFigures sheetOf(UsrDados& sheet, int year) {
        ControlState& chooser = sheet.form()[UsrDados::kYear];
        chooser.text = QString::number(year);
        chooser.currentIndex = static_cast<int>(chooser.items.indexOf(chooser.text));
        sheet.CbAno_Click();
        return sheet.shownFigures();
    }

    // Throws with the chart's name when none matches, so a missing chart fails the test with that
    // name rather than returning a dangling reference.
    static const TrendChart& chartNamed(const UsrDados& sheet, const QString& name) {
        for (const TrendChart& chart : sheet.charts()) {
            if (chart.name == name) {
                return chart;
            }
        }
        throw std::out_of_range(name.toStdString());
    }

    // Same lookup as chartNamed, by series caption within one chart.
    static const ChartSeries& seriesNamed(const TrendChart& chart, const QString& name) {
        for (const ChartSeries& series : chart.series) {
            if (series.name == name) {
                return series;
            }
        }
        throw std::out_of_range(name.toStdString());
    }

    // Members are built in declaration order: the store needs the folder and the prompt, the
    // report needs the store, and the context needs all of them, so reordering these lines would
    // hand out members not yet constructed.
    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    ErrorReport report{store, prompt};
    QuietNavigator navigator;
    RecordingViewer viewer;
    // The clock is fixed at 1 March 2026, so 2025 is the last whole year and ages are taken on
    // that day.
    ProgramContext context{store, prompt, report, navigator, [] { return QDate(2026, 3, 1); }};
};

// A blank figure adds 0, since toInt returns 0 when the text is not a number.
int sheetSum(const SheetFigures& sheet, const QStringList& fields) {
    int sum = 0;
    for (const QString& field : fields) {
        sum += sheet.at(field).toInt();
    }
    return sum;
}

TEST_F(ChartsOfThreeYears, PlotEachYearAsTheSheetCountsIt) {
    buildRoll();
    const std::unique_ptr<UsrDados> sheet = openSheet();
    sheet->TabGraficos_Click();
    // Six charts: the roll, admissions, eliminations, age and sex, congregations and Sunday
    // school, each looked up by name below.
    ASSERT_EQ(sheet->charts().size(), 6u);
    const TrendChart& roll = chartNamed(*sheet, QStringLiteral("rol"));
    // Ten yearly categories, 2016 to 2025, so a year's index is year − 2016: 2022 is at 6 and 2023
    // at 7. The years before 2023 carry the "incompleto" mark because the recorded movements begin
    // in 2023.
    ASSERT_EQ(roll.categories.size(), 10);
    EXPECT_EQ(roll.categories.first(), QStringLiteral("2016\nincompleto"));
    EXPECT_EQ(roll.categories.at(6), QStringLiteral("2022\nincompleto"));
    EXPECT_EQ(roll.categories.at(7), QStringLiteral("2023"));
    EXPECT_EQ(roll.note, QStringLiteral("Anos antes de 2023 incompletos: as movimentações "
                                        "registradas começam nesse ano."));

    int checked = 0;
    for (int year = 2023; year <= 2025; ++year) {
        const SheetFigures figures = sheetOf(*sheet, year);
        // For example 2023 gives index 7 and 2025 gives index 9.
        const size_t at = static_cast<size_t>(year - 2016);
        // Series 0 of the roll follows the communicants' year-end total and series 1 the
        // non-communicants'.
        EXPECT_EQ(roll.series.at(0).values.at(at),
                  figures.at(QStringLiteral("txtCTotalFim")).toInt())
            << year;
        EXPECT_EQ(roll.series.at(1).values.at(at),
                  figures.at(QStringLiteral("txtNTotalFim")).toInt())
            << year;
        // Each chart line names the field stems it adds up, and its plotted value for the year
        // must equal the sheet's sum of those fields for both sexes.
        for (const auto& [chartName, lines] :
             {std::make_pair(QStringLiteral("admissoes"), admissionLines()),
              std::make_pair(QStringLiteral("eliminacoes"), eliminationLines())}) {
            const TrendChart& chart = chartNamed(*sheet, chartName);
            for (const ChartLine& line : lines) {
                QStringList fields;
                for (const QString& stem : line.stems) {
                    // Every stem expands to its men's and women's fields: a stem such as
                    // txtCATransf would give txtCATransfM and txtCATransfF.
                    fields << stem + u'M' << stem + u'F';
                }
                EXPECT_EQ(seriesNamed(chart, line.caption).values.at(at), sheetSum(figures, fields))
                    << year << " " << line.caption.toStdString();
                // Adds up every figure compared over the three years, to prove afterwards that the
                // comparisons were not all between zeros.
                checked += sheetSum(figures, fields);
            }
        }
    }
    // The roll moved in every year: the comparisons above were not all of zeros.
    EXPECT_EQ(checked, 10);
    // Before the history, nothing is plotted rather than an empty roll.
    for (const ChartSeries& series : roll.series) {
        // Index 6 is 2022, the year just before the first recorded movement; it is left unset
        // rather than plotted as zero.
        EXPECT_FALSE(series.values.at(6).has_value()) << series.name.toStdString();
    }

    // Today's roll, by age and sex and by congregation: the six members the sheet's roll
    // holds on 31 December 2025 (the movements of 2026 being none).
    const SheetFigures last = sheetOf(*sheet, 2025);
    // Communicants plus non-communicants at the end of 2025.
    const int onRoll = last.at(QStringLiteral("txtCTotalFim")).toInt() +
                       last.at(QStringLiteral("txtNTotalFim")).toInt();
    EXPECT_EQ(onRoll, 6);
    const TrendChart& ages = chartNamed(*sheet, QStringLiteral("idade-sexo"));
    ASSERT_EQ(ages.categories.size(), 10);
    EXPECT_EQ(ages.categories.at(9), QStringLiteral("90 ou mais"));
    // Band, men, women. Ages are taken on 1 March 2026, before the 2 May birthdays, and bands are
    // ten years wide. For example Heitor, born in 2023, is 2 and falls in band 0, and Gabriela,
    // born in 1990, is 35 and falls in band 3.
    const struct {
        int band;
        int men;
        int women;
    } bands[] = {
        {0, 1, 0},  // Heitor, 2
        {1, 1, 1},  // João, 10; Eva, 13
        {3, 0, 1},  // Gabriela, 35
        {4, 0, 1},  // Irene, 46
        {6, 0, 1},  // Beatriz, 64
    };
    int plotted = 0;
    for (const auto& band : bands) {
        EXPECT_EQ(ages.series.at(0).values.at(static_cast<size_t>(band.band)), band.men)
            << ages.categories.at(band.band).toStdString();
        EXPECT_EQ(ages.series.at(1).values.at(static_cast<size_t>(band.band)), band.women)
            << ages.categories.at(band.band).toStdString();
    }
    // Bands left out of the table add 0 through value_or, so this total proves no member on the
    // roll is plotted outside the listed bands or counted twice.
    for (const ChartSeries& series : ages.series) {
        for (const std::optional<double>& value : series.values) {
            plotted += static_cast<int>(value.value_or(0));
        }
    }
    EXPECT_EQ(plotted, onRoll);
    const TrendChart& congregations = chartNamed(*sheet, QStringLiteral("congregacoes"));
    // One category only, because every member was registered in the seat congregation.
    EXPECT_EQ(congregations.categories, QStringList{QStringLiteral("SEDE")});
    EXPECT_EQ(congregations.series.at(0).values.at(0), onRoll);
    EXPECT_EQ(chartNamed(*sheet, QStringLiteral("escola-dominical")).categories.size(), 40);
}

// A church whose whole history was taken from its roll (an imported one) has no year the
// history covers: every year says so and none is plotted.
TEST_F(ChartsOfThreeYears, ImportedRollHasEveryYearIncomplete) {
    // The member and her admission are written straight to the tables, the admission marked as
    // coming from the roll, without going through any screen.
    SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
    connection.execute(QStringLiteral(
        "INSERT INTO TBMembros (Codigo, Membro, Sexo, Professo) VALUES (1, 'ANA', 'F', 'SIM')"));
    connection.execute(
        QStringLiteral("INSERT INTO TBMovimentos (CodigoMembro, Tipo, Forma, Data, Comungante, "
                       "Fonte) VALUES (1, 'ADMISSÃO', 'TRANSFERÊNCIA', '10/03/2019', 'SIM', "
                       "'ROL')"));
    const std::unique_ptr<UsrDados> sheet = openSheet();
    sheet->TabGraficos_Click();
    const TrendChart& roll = chartNamed(*sheet, QStringLiteral("rol"));
    // The note shown on the sheet is the roll chart's own note.
    EXPECT_EQ(sheet->form().text(UsrDados::kChartNote), roll.note);
    EXPECT_TRUE(roll.note.startsWith(QStringLiteral("Anos incompletos")));
    for (const ChartSeries& series : roll.series) {
        for (const std::optional<double>& value : series.values) {
            EXPECT_FALSE(value.has_value());
        }
    }
    // Today's roll still counts her.
    EXPECT_EQ(chartNamed(*sheet, QStringLiteral("congregacoes")).series.at(0).values.at(0), 1);
}

TEST_F(ChartsOfThreeYears, PrintsTheChosenChartUnderTheChurchHeading) {
    buildRoll();
    const std::unique_ptr<UsrDados> sheet = openSheet();
    sheet->TabGraficos_Click();
    // Only the chooser's text is set, without an index, before its click handler runs.
    ControlState& chooser = sheet->form()[UsrDados::kChartChooser];
    chooser.text = QStringLiteral("Admissões por forma");
    sheet->CbGrafico_Click();
    bool drawn = false;
    // The drawing callback records whether it is called; the click must hand it to the report
    // rather than call it.
    sheet->cmdImprimirGrafico_Click([&drawn](QPainter&, const QRectF&) { drawn = true; });
    EXPECT_EQ(viewer.shown.name, QStringLiteral("DRGrafico"));
    EXPECT_EQ(viewer.shown.fileName, QStringLiteral("grafico-admissoes"));
    ASSERT_TRUE(viewer.shown.figure);
    // Row 4 carries the church heading and row 6 the chart's title, so at least seven rows are
    // needed before reading them.
    ASSERT_GE(viewer.lastRows.size(), 7u);
    EXPECT_EQ(viewer.lastRows.at(4).value(0), QStringLiteral("IGREJA PRESBITERIANA CENTRAL"));
    EXPECT_EQ(viewer.lastRows.at(6).value(0), QStringLiteral("Admissões por forma"));
    EXPECT_FALSE(drawn);  // drawn by the engine, on the page, not before
}

TEST_F(ChartsOfThreeYears, SavesThePictureWhereTheUserChoseOrSaysWhyNot) {
    // One case where the picture is written and one where writing fails, each with the message
    // expected in reply.
    const struct {
        const char* label;
        bool written;
        const char* message;
    } cases[] = {
        {"written", true, "Gráfico salvo em %1/rol.png"},
        {"refused", false, "Não foi possível salvar o gráfico em %1/rol.png: disco cheio"},
    };
    const std::unique_ptr<UsrDados> sheet = openSheet();
    sheet->TabGraficos_Click();
    for (const auto& each : cases) {
        // The chosen path has no extension; the sheet is expected to add ".png" to it.
        prompt.queueFile(folder.path() + QStringLiteral("/rol"));
        QString writtenTo;
        // The writer always sets the reason "disco cheio", even when it succeeds, so the success
        // message must not repeat it.
        sheet->cmdSalvarGrafico_Click([&](const QString& path, QString* reason) {
            writtenTo = path;
            *reason = QStringLiteral("disco cheio");
            return each.written;
        });
        EXPECT_EQ(writtenTo, folder.path() + QStringLiteral("/rol.png")) << each.label;
        EXPECT_EQ(lastMessage(), QString::fromUtf8(each.message).arg(folder.path())) << each.label;
    }
    // Cancelled: nothing is written, nothing said.
    const size_t said = prompt.all().size();
    // An empty file name stands for the user cancelling the dialog.
    prompt.queueFile(QString());
    sheet->cmdSalvarGrafico_Click([](const QString&, QString*) {
        ADD_FAILURE() << "written though cancelled";
        return true;
    });
    // No message may be added after cancelling.
    EXPECT_EQ(prompt.all().size(), said);
}

}  // namespace
}  // namespace velorina
