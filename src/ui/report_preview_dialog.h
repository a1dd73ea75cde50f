#pragma once

#include "reports/report_engine.h"
#include "reports/report_viewer.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

class QPrinter;
class QPrintPreviewWidget;

namespace velorina {

class DataStore;
class Prompt;

// The preview of a printed report: its pages, "Imprimir" through the system's print
// dialog, "Salvar PDF" through a file dialog, and "Fechar". It is modal over the report
// console; closing it leaves the console and the database as they were.
class ReportPreviewDialog : public QDialog {
    Q_OBJECT
  public:
    ReportPreviewDialog(ReportEngine engine, Prompt& prompt, DataStore& store, QWidget* parent);
    ~ReportPreviewDialog() override;

    const ReportEngine& engine() const { return engine_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void printReport();
    void savePdf();

    ReportEngine engine_;
    Prompt& prompt_;
    DataStore& store_;
    std::unique_ptr<QPrinter> previewPrinter_;
    QPrintPreviewWidget* pages_;
};

// Shows staged reports in preview windows over a parent window.
class PreviewReportViewer : public ReportViewer {
  public:
    PreviewReportViewer(Prompt& prompt, DataStore& store, std::function<QDate()> today);

    void setParentWindow(QWidget* parent) { parent_ = parent; }
    void showReport(const ReportDesigner& designer, std::vector<StagingRow> rows) override;

  private:
    Prompt& prompt_;
    DataStore& store_;
    std::function<QDate()> today_;
    QPointer<QWidget> parent_;
};

}  // namespace velorina
