/*
 * Builds the yearly statistics screen as two tabs, the figure sheet and the charts, and binds them
 * to UsrDados. The sheet is laid out from StatisticsSheet's tables of blocks, lines, societies and
 * other data, with one named line edit per figure. After every call that can change figures (load,
 * a year chosen, Recalcular, a figure typed), markCorrections finds those fields by name and
 * colours the ones the logic reports as corrected by hand. On the charts page, showChart rebuilds
 * the chosen chart into the chart view. Closing asks Form_Unload first.
 */
#include "ui/dados_window.h"

#include "statistics/movement_figures.h"
#include "statistics/statistics_sheet.h"
#include "statistics/sunday_school_figures.h"
#include "statistics/usr_dados.h"
#include "ui/form_binder.h"
#include "ui/program_session.h"
#include "ui/report_preview_dialog.h"
#include "ui/trend_chart_drawing.h"
#include "ui/window_kit.h"

#include <QChart>
#include <QChartView>

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velorina {
namespace {

// Fixed width, in pixels, of each figure field; the fields are right-aligned like numbers.
constexpr int kFigureWidth = 56;
const QString kTabs = QStringLiteral("TabDados");
// Object name that marks the charts page, so the tab handler recognises it whatever its index.
const QString kChartsPage = QStringLiteral("TabGraficos");

QLineEdit* figureField(QWidget* parent, const QString& name) {
    QLineEdit* field = namedLineEdit(parent, name);
    field->setFixedWidth(kFigureWidth);
    field->setAlignment(Qt::AlignRight);
    return field;
}

QLabel* columnCaption(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Caption and field(s) of each line, one grid row each, under a "MASC" / "FEM" header
// when the lines split by sex.
void addLines(QGridLayout* grid, QWidget* parent, const std::vector<SheetLine>& lines,
              int firstRow) {
    // Rows start at firstRow and go down one per line. A line with two fields puts them in columns
    // 1 and 2; any other line puts only its first field, across both columns. With firstRow 1 and
    // three lines, rows 1 to 3 are used.
    int row = firstRow;
    for (const SheetLine& line : lines) {
        grid->addWidget(new QLabel(line.caption, parent), row, 0);
        if (line.fields.size() == 2) {
            grid->addWidget(figureField(parent, line.fields.at(0)), row, 1);
            grid->addWidget(figureField(parent, line.fields.at(1)), row, 2);
        } else {
            grid->addWidget(namedLineEdit(parent, line.fields.at(0)), row, 1, 1, 2);
        }
        ++row;
    }
}

}  // namespace

// Delegates so the viewer exists before the ScreenWindow base, which hands it to UsrDados.
DadosWindow::DadosWindow(ProgramSession& session, QWidget* parent)
    : DadosWindow(session, parent,
                  std::make_unique<PreviewReportViewer>(session.prompt(), session.store(),
                                                        session.context().today)) {}

// Bases are built before members, so the logic gets *viewer before viewer_ takes ownership of the
// same object.
DadosWindow::DadosWindow(ProgramSession& session, QWidget* parent,
                         std::unique_ptr<PreviewReportViewer> viewer)
    : ScreenWindow(std::make_unique<UsrDados>(session.context(), *viewer), session, parent),
      viewer_(std::move(viewer)) {
    viewer_->setParentWindow(this);
    auto* top = new QHBoxLayout;
    top->addWidget(namedLabel(this, QStringLiteral("LblAno"), QStringLiteral("Ano:")));
    QComboBox* year = namedCombo(this, UsrDados::kYear, false);
    year->setMaxVisibleItems(15);
    top->addWidget(year);
    top->addWidget(namedButton(this, UsrDados::kRecompute, QStringLiteral("Recalcular"),
                               QStringLiteral("Refaz as contas do ano a partir das "
                                              "movimentações dos membros e dos oficiais")));
    top->addWidget(namedButton(this, UsrDados::kSave, QStringLiteral("Gravar"),
                               QStringLiteral("Grava os números digitados e as correções do ano")));
    top->addStretch();
    top->addWidget(namedButton(this, UsrDados::kExport, QStringLiteral("Exportar"),
                               QStringLiteral("Grava a folha do ano num arquivo CSV para o "
                                              "presbitério")));
    top->addWidget(namedButton(this, UsrDados::kPrint, QStringLiteral("Imprimir")));

    auto* body = new QHBoxLayout;
    body->addWidget(buildMembers());
    body->addWidget(buildOthers(), 1);

    auto* sheet = new QWidget(this);
    auto* sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->setContentsMargins(0, 4, 0, 0);
    sheetLayout->addLayout(body, 1);

    // The sheet's year and buttons sit beside the tabs, on the tab bar's line, and only
    // while the sheet is shown: the window keeps the height it had before the charts.
    auto* sheetButtons = new QWidget(this);
    top->setContentsMargins(0, 0, 0, 2);
    // The whole top row becomes one widget, so the tab handler can hide it in one call.
    sheetButtons->setLayout(top);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(kTabs);
    tabs->setDocumentMode(true);
    tabs->addTab(sheet, QStringLiteral("Folha"));
    tabs->addTab(buildCharts(), QStringLiteral("Gráficos"));
    tabs->setCornerWidget(sheetButtons, Qt::TopRightCorner);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);

    UsrDados& logic = this->logic();
    FormBinder& bind = binder();
    // markCorrections runs after the logic, so the colours match the year's figures now in the
    // fields.
    bind.onActivated(UsrDados::kYear, QStringLiteral("CbAno_Click"), [this, &logic] {
        logic.CbAno_Click();
        markCorrections();
    });
    bind.onClicked(UsrDados::kRecompute, QStringLiteral("cmdRecalcular_Click"), [this, &logic] {
        logic.cmdRecalcular_Click();
        markCorrections();
    });
    bind.onClicked(UsrDados::kSave, QStringLiteral("cmdGravar_Click"),
                   [&logic] { logic.cmdGravar_Click(); });
    bind.onClicked(UsrDados::kPrint, QStringLiteral("Imprimilista_Click"),
                   [&logic] { logic.Imprimilista_Click(); });
    bind.onClicked(UsrDados::kExport, QStringLiteral("cmdExportar_Click"),
                   [&logic] { logic.cmdExportar_Click(); });
    // Connected after both tabs exist, so page changes while they are added never reach it. The
    // buttons show only off the charts page. Entering that page runs TabGraficos_Click and redraws
    // the chart through the binder.
    connect(tabs, &QTabWidget::currentChanged, this, [this, tabs, sheetButtons, &logic](int index) {
        sheetButtons->setVisible(tabs->widget(index)->objectName() != kChartsPage);
        if (tabs->widget(index)->objectName() == kChartsPage) {
            binder().run(QStringLiteral("TabGraficos_Click"), [this, &logic] {
                logic.TabGraficos_Click();
                showChart();
            });
        }
    });
    // Choosing another chart lets the logic pick it, then the view is rebuilt from shownChart.
    bind.onActivated(UsrDados::kChartChooser, QStringLiteral("CbGrafico_Click"), [this, &logic] {
        logic.CbGrafico_Click();
        showChart();
    });
    // Nothing happens when no chart is shown. The chart is copied into the drawing callback, so
    // the callback does not rely on the logic's pointer staying valid while printing.
    bind.onClicked(UsrDados::kChartPrint, QStringLiteral("cmdImprimirGrafico_Click"), [&logic] {
        if (const TrendChart* shown = logic.shownChart()) {
            logic.cmdImprimirGrafico_Click([chart = *shown](QPainter& painter, const QRectF& box) {
                drawTrendChart(chart, painter, box);
            });
        }
    });
    // As for printing, the copied chart is used: writeTrendChartPng writes it, and its result and
    // reason go back to the logic.
    bind.onClicked(UsrDados::kChartSave, QStringLiteral("cmdSalvarGrafico_Click"), [&logic] {
        if (const TrendChart* shown = logic.shownChart()) {
            logic.cmdSalvarGrafico_Click([chart = *shown](const QString& path, QString* reason) {
                return writeTrendChartPng(chart, path, reason);
            });
        }
    });
    // Every computed and Sunday school figure reports its edits to the logic, and then the marks
    // are redone from the logic's corrections.
    for (const QString& field : computedFields() + sundaySchoolFields()) {
        bind.onTextEdited(field, field + QStringLiteral("_Change"), [this, &logic] {
            logic.figureEdited();
            markCorrections();
        });
    }
}

// Consecutive blocks that share a group title go into one group box, side by side; a new box
// starts whenever the title differs from the last box's. Groups A, A, B give two boxes; A, B, A
// give three.
QWidget* DadosWindow::buildMembers() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    QGroupBox* group = nullptr;
    QHBoxLayout* blocks = nullptr;
    for (const SheetBlock& block : StatisticsSheet::blocks()) {
        if (group == nullptr || group->title() != block.group) {
            group = namedGroup(column, QString(), block.group);
            blocks = new QHBoxLayout(group);
            layout->addWidget(group);
        }
        // AlignTop keeps shorter blocks level at the top of their group instead of centred.
        blocks->addWidget(buildBlock(group, block), 0, Qt::AlignTop);
    }
    // The Sunday school's figures, two lines of two, under the members' blocks.
    QGroupBox* school = namedGroup(column, QString(), StatisticsSheet::kSundaySchoolCaption);
    auto* schoolGrid = new QGridLayout(school);
    const std::vector<SheetLine>& schoolLines = StatisticsSheet::sundaySchool();
    for (int i = 0; i < static_cast<int>(schoolLines.size()); ++i) {
        const SheetLine& line = schoolLines.at(static_cast<size_t>(i));
        schoolGrid->addWidget(new QLabel(line.caption, school), i / 2, (i % 2) * 2);
        schoolGrid->addWidget(figureField(school, line.fields.at(0)), i / 2, (i % 2) * 2 + 1);
    }
    schoolGrid->setColumnStretch(4, 1);
    layout->addWidget(school);
    // Ordinations and licentiates under the school: the other column stays narrow enough
    // for the sheet to fit a 1024-wide screen.
    auto* beside = new QGridLayout;
    // Same line layout as a block, from row 0 and without the sex header; column 3 takes the
    // slack.
    addLines(beside, column, StatisticsSheet::besideBlocks(), 0);
    beside->setColumnStretch(3, 1);
    layout->addLayout(beside);
    layout->addStretch();
    return column;
}

// A framed panel: the block's side label, bold and boxed, then a grid with the sex captions in row
// 0, columns 1 and 2, and the lines from row 1.
QWidget* DadosWindow::buildBlock(QWidget* parent, const SheetBlock& block) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(frame);
    QLabel* side = namedLabel(frame, block.captionLabel);
    side->setAlignment(Qt::AlignCenter);
    side->setFrameShape(QFrame::Box);
    side->setMargin(3);
    QFont font = side->font();
    font.setBold(true);
    side->setFont(font);
    row->addWidget(side);

    auto* grid = new QGridLayout;
    grid->addWidget(columnCaption(frame, StatisticsSheet::kMale), 0, 1);
    grid->addWidget(columnCaption(frame, StatisticsSheet::kFemale), 0, 2);
    addLines(grid, frame, block.lines, 1);
    // A stretch row after the last line keeps the lines at the top: four lines fill rows 1 to 4,
    // and row 5 stretches.
    grid->setRowStretch(static_cast<int>(block.lines.size()) + 1, 1);
    row->addLayout(grid);
    return frame;
}

QWidget* DadosWindow::buildOthers() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    QGroupBox* totals = namedGroup(column, QString(), StatisticsSheet::kTotalsCaption);
    auto* totalsGrid = new QGridLayout(totals);
    const std::vector<SheetLine>& totalLines = StatisticsSheet::totals();
    // One total a line, so the column stays narrow.
    const int count = static_cast<int>(totalLines.size());
    for (int i = 0; i < count; ++i) {
        const SheetLine& line = totalLines.at(static_cast<size_t>(i));
        totalsGrid->addWidget(new QLabel(line.caption, totals), i, 0);
        totalsGrid->addWidget(figureField(totals, line.fields.at(0)), i, 1);
    }
    // The check label goes in row count and the warning in row count + 1, each across three
    // columns.
    QLabel* check = namedLabel(totals, UsrDados::kCheck);
    totalsGrid->addWidget(check, count, 0, 1, 3);
    QLabel* warning = namedLabel(totals, UsrDados::kWarning);
    warning->setWordWrap(true);
    // Dark red and bold, so the warning stands out from the sheet.
    warning->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
    totalsGrid->addWidget(warning, count + 1, 0, 1, 3);
    totalsGrid->setColumnStretch(2, 1);
    layout->addWidget(totals);

    QGroupBox* societies = namedGroup(column, QString(), StatisticsSheet::kSocietiesCaption);
    auto* grid = new QGridLayout(societies);
    grid->addWidget(columnCaption(societies, StatisticsSheet::kSocietyMembers), 0, 1);
    grid->addWidget(columnCaption(societies, StatisticsSheet::kSocietyDepartments), 0, 2);
    // Row 0 holds the members and departments captions, so societies start at row 1.
    int row = 1;
    for (const SocietyLine& society : StatisticsSheet::societies()) {
        grid->addWidget(new QLabel(society.name, societies), row, 0);
        grid->addWidget(figureField(societies, society.membersField), row, 1, Qt::AlignCenter);
        grid->addWidget(figureField(societies, society.departmentsField), row, 2, Qt::AlignCenter);
        ++row;
    }
    grid->setColumnStretch(3, 1);
    layout->addWidget(societies);

    QGroupBox* other = namedGroup(column, QString(), StatisticsSheet::kOtherDataCaption);
    auto* otherGrid = new QGridLayout(other);
    const std::vector<SheetLine>& lines = StatisticsSheet::otherData();
    const int half = static_cast<int>(lines.size() + 1) / 2;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const SheetLine& line = lines.at(static_cast<size_t>(i));
        const int gridRow = i % half;
        const int gridColumn = (i / half) * 2;
        otherGrid->addWidget(new QLabel(line.caption, other), gridRow, gridColumn);
        otherGrid->addWidget(figureField(other, line.fields.at(0)), gridRow, gridColumn + 1);
    }
    otherGrid->setColumnStretch(4, 1);
    layout->addWidget(other);

    layout->addWidget(new QLabel(StatisticsSheet::kCommentsCaption, column));
    auto* comments = new QPlainTextEdit(column);
    comments->setObjectName(StatisticsSheet::kComments);
    // Tab moves to the next control instead of typing a tab into the comments.
    comments->setTabChangesFocus(true);
    // The totals above take room: the comments box may be short and scroll.
    comments->setMinimumHeight(36);
    layout->addWidget(comments, 1);
    return column;
}

QWidget* DadosWindow::buildCharts() {
    auto* page = new QWidget(this);
    // This name is what the tab handler compares against kChartsPage.
    page->setObjectName(kChartsPage);
    auto* top = new QHBoxLayout;
    top->addWidget(
        namedLabel(page, QStringLiteral("LblEscolhaGrafico"), QStringLiteral("Gráfico:")));
    top->addWidget(namedCombo(page, UsrDados::kChartChooser, false), 1);
    top->addWidget(namedButton(page, UsrDados::kChartSave, QStringLiteral("Salvar PNG"),
                               QStringLiteral("Grava o gráfico como imagem PNG")));
    top->addWidget(namedButton(page, UsrDados::kChartPrint, QStringLiteral("Imprimir"),
                               QStringLiteral("Imprime o gráfico com o cabeçalho da igreja")));
    QLabel* note = namedLabel(page, UsrDados::kChartNote);
    note->setWordWrap(true);
    // Kept so that showChart can swap its chart later.
    chartView_ = new QChartView(page);
    chartView_->setObjectName(QStringLiteral("GrafGrafico"));
    chartView_->setRenderHint(QPainter::Antialiasing);
    chartView_->setMinimumHeight(200);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(note);
    layout->addWidget(chartView_, 1);
    return page;
}

// setChart leaves the old chart unowned, so it is deleted here, after the view has moved to the
// new one. With no chart shown, the view gets an empty QChart instead.
void DadosWindow::showChart() {
    QChart* previous = chartView_->chart();
    const TrendChart* shown = logic().shownChart();
    chartView_->setChart(shown != nullptr ? makeTrendChart(*shown, false) : new QChart);
    delete previous;
}

// Defined here, where report_preview_dialog.h gives viewer_'s deleter the complete
// PreviewReportViewer.
DadosWindow::~DadosWindow() = default;

UsrDados& DadosWindow::logic() {
    return static_cast<UsrDados&>(screen());
}

// The marks are set inside the same binder run as Form_Load, right after the figures are filled.
void DadosWindow::load() {
    binder().run(QStringLiteral("Form_Load"), [this] {
        logic().Form_Load();
        markCorrections();
    });
}

// Fields the logic lists as corrected turn yellow, with a tooltip giving the figure the movements
// give; all others lose any colour and show the logic's minutesHint. With a correction mapping a
// field to "12", the tooltip reads "Corrigido à mão; as movimentações dão 12". Field names with no
// widget are skipped.
void DadosWindow::markCorrections() {
    const SheetFigures corrected = logic().corrections();
    for (const QString& field : computedFields() + sundaySchoolFields()) {
        auto* edit = findChild<QLineEdit*>(field);
        if (edit == nullptr) {
            continue;
        }
        const auto found = corrected.find(field);
        if (found == corrected.end()) {
            edit->setStyleSheet(QString());
            edit->setToolTip(logic().minutesHint(field));
        } else {
            edit->setStyleSheet(QStringLiteral("background-color: #fff3b0;"));
            edit->setToolTip(QStringLiteral("Corrigido à mão; as movimentações dão ") +
                             found->second);
        }
    }
}

// kept starts true, so the window closes unless Form_Unload returns false. On false, the close is
// ignored and ScreenWindow never sees it.
void DadosWindow::closeEvent(QCloseEvent* event) {
    // Figures that could not be kept keep the window open, so they are not lost.
    bool kept = true;
    binder().run(QStringLiteral("Form_Unload"), [this, &kept] { kept = logic().Form_Unload(); });
    if (!kept) {
        event->ignore();
        return;
    }
    ScreenWindow::closeEvent(event);
}

}  // namespace velorina
