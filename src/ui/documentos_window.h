#pragma once

#include "ui/screen_window.h"

#include <memory>

namespace velorina {

class PreviewReportViewer;
class UsrDocumentos;

// "Cartas e Certificados": the member and the three documents to print on top; below,
// the wording of the chosen document, its fields, and the buttons that keep it or bring
// back the program's own.
class DocumentosWindow : public ScreenWindow {
    Q_OBJECT
  public:
    DocumentosWindow(ProgramSession& session, QWidget* parent);
    ~DocumentosWindow() override;
    void load() override;

  private:
    DocumentosWindow(ProgramSession& session, QWidget* parent,
                     std::unique_ptr<PreviewReportViewer> viewer);
    UsrDocumentos& logic();

    std::unique_ptr<PreviewReportViewer> viewer_;
};

}  // namespace velorina
