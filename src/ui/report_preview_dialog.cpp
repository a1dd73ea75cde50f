/*
 * Shows a staged report in a preview dialog and lets the user print it or save it as a PDF.
 * PreviewReportViewer::showReport builds a ReportEngine from the designer, the rows and today's
 * date, and gives it to a new dialog. The dialog's preview widget asks that engine to paint its
 * pages whenever it rebuilds them. The same engine prints to a real printer or writes the PDF.
 * Closing the dialog calls the store's FechaDB, and the dialog then deletes itself.
 */
#include "ui/report_preview_dialog.h"

#include "data/data_store.h"
#include "data/export_folder.h"
#include "data/prompt.h"
#include "ui/window_kit.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace velorina {
namespace {

// An A4 page at the screen's usual 96 dots an inch, with the preview's margins and scroll bar.
constexpr int kPreviewWidth = 900;

}  // namespace

ReportPreviewDialog::ReportPreviewDialog(ReportEngine engine, Prompt& prompt, DataStore& store,
                                         QWidget* parent)
    : QDialog(parent),
      engine_(std::move(engine)),
      prompt_(prompt),
      store_(store),
      previewPrinter_(std::make_unique<QPrinter>(QPrinter::ScreenResolution)) {
    setObjectName(engine_.designer().name);
    setWindowTitle(engine_.designer().caption);
    // With WA_DeleteOnClose the dialog frees itself on close, so the bare new in showReport needs
    // no owner; engine_ goes with it. Application modality blocks every other window while the
    // dialog is open.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);

    // With full page on, drawing coordinates start at the paper's corner instead of inside the
    // printer's margins.
    previewPrinter_->setFullPage(true);
    pages_ = new QPrintPreviewWidget(previewPrinter_.get(), this);
    pages_->setObjectName(QStringLiteral("PreviewPages"));
    // Emitted each time the widget rebuilds its pages; the engine draws into the printer it is
    // given.
    connect(pages_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { engine_.print(*printer); });

    auto* buttons = new QHBoxLayout;
    auto* print = namedButton(this, QStringLiteral("cmdImprimir"), QStringLiteral("Imprimir"));
    auto* save = namedButton(this, QStringLiteral("cmdSalvarPdf"), QStringLiteral("Salvar PDF"));
    auto* zoomIn = namedButton(this, QStringLiteral("cmdAmpliar"), QStringLiteral("Ampliar"));
    auto* zoomOut = namedButton(this, QStringLiteral("cmdReduzir"), QStringLiteral("Reduzir"));
    auto* close = namedButton(this, QStringLiteral("cmdFechar"), QStringLiteral("Fechar"));
    buttons->addWidget(print);
    buttons->addWidget(save);
    buttons->addStretch();
    buttons->addWidget(zoomOut);
    buttons->addWidget(zoomIn);
    buttons->addStretch();
    buttons->addWidget(close);
    connect(print, &QPushButton::clicked, this, &ReportPreviewDialog::printReport);
    connect(save, &QPushButton::clicked, this, &ReportPreviewDialog::savePdf);
    // The zoom buttons act on the preview widget directly and leave the engine untouched.
    connect(zoomIn, &QPushButton::clicked, pages_, [this] { pages_->zoomIn(); });
    connect(zoomOut, &QPushButton::clicked, pages_, [this] { pages_->zoomOut(); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(pages_, 1);
    // Opens with the page fitted to the widget's width.
    pages_->fitToWidth();
}

ReportPreviewDialog::~ReportPreviewDialog() = default;

void ReportPreviewDialog::closeEvent(QCloseEvent* event) {
    // The report's unit of work ends with its preview; the console opens its own next.
    store_.FechaDB();
    event->accept();
}

void ReportPreviewDialog::printReport() {
    // A fresh high-resolution printer is used instead of the screen-resolution preview printer.
    // Nothing prints if the print dialog is cancelled.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    if (dialog.exec() == QDialog::Accepted) {
        engine_.print(printer);
    }
}

void ReportPreviewDialog::savePdf() {
    FileDialogRequest request;
    request.title = QStringLiteral("Salvar PDF");
    // The start folder comes from exportFolder, given the program folder and the documents folder.
    // The suggested name is built from the designer's file name, the print date and the extension
    // "pdf".
    request.startFolder = exportFolder(store_.programFolder(), documentsFolder());
    request.suggestedName =
        suggestedFileName(engine_.designer().fileName, engine_.printDate(), QStringLiteral("pdf"));
    request.filters = {{QStringLiteral("Documento PDF"), QStringLiteral("*.pdf")}};
    QString path = prompt_.saveFile(request);
    // An empty path means the user cancelled.
    if (path.isEmpty()) {
        return;
    }
    // Adds the extension when it is missing, ignoring case: "rol" becomes "rol.pdf", while
    // "ROL.PDF" is kept as is.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".pdf");
    }
    QString reason;
    // On failure the engine's reason is shown and the folder is not remembered. Only a successful
    // save updates the export folder for next time.
    if (!engine_.writePdf(path, &reason)) {
        prompt_.tell(QStringLiteral("Não foi possível salvar o PDF em ") + path +
                         QStringLiteral(": ") + reason,
                     MessageIcon::Exclamation);
        return;
    }
    rememberExportFolder(store_.programFolder(), path);
    prompt_.tell(QStringLiteral("Relatório salvo em ") + path, MessageIcon::Information);
}

PreviewReportViewer::PreviewReportViewer(Prompt& prompt, DataStore& store,
                                         std::function<QDate()> today)
    : prompt_(prompt), store_(store), today_(std::move(today)) {}

void PreviewReportViewer::showReport(const ReportDesigner& designer, std::vector<StagingRow> rows) {
    // today_() is read at the moment the report is shown. parent_.data() is null if no parent was
    // set or the parent has been destroyed, since QPointer clears itself.
    auto* preview = new ReportPreviewDialog(ReportEngine(designer, std::move(rows), today_()),
                                            prompt_, store_, parent_.data());
    // The screen's full height, and wide enough for a page at about its printed size; the
    // buttons above the page stay on the screen.
    placeOnScreen(preview, QSize(kPreviewWidth, QWIDGETSIZE_MAX));
    // show returns at once, unlike exec; raise and activateWindow bring the new preview to the
    // front.
    preview->show();
    preview->raise();
    preview->activateWindow();
}

}  // namespace velorina
