#pragma once

#include "app/screen.h"
#include "registers/member_choice.h"
#include "reports/member_documents.h"

#include <vector>

namespace velorina {

class ReportViewer;

// "Cartas e Certificados", opened from the report console: prints a chosen member's
// transfer letter, certificate of baptism or certificate of profession of faith, and lets
// the secretary write the church's own wording of each (kept in TBTextos).
class UsrDocumentos : public Screen {
  public:
    UsrDocumentos(ProgramContext& context, ReportViewer& viewer);

    void Form_Load();
    void cmdCartaTransferencia_Click();
    void cmdCertificadoBatismo_Click();
    void cmdCertificadoProfissao_Click();
    // The document chosen in the editor: its wording is shown.
    void CBDocumento_Click();
    void cmdGravarTexto_Click();
    // Puts the program's wording of the chosen document in the editor, to be kept with
    // "Gravar texto".
    void cmdTextoPadrao_Click();

  private:
    void print(DocumentKind kind);
    const DocumentInfo* chosenDocument() const;

    ReportViewer& viewer_;
    std::vector<MemberEntry> members_;  // CBMembroDocumento's entries, in step
};

}  // namespace velorina
