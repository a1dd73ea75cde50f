#pragma once

#include "app/screen.h"
#include "registers/member_choice.h"

#include <optional>

namespace velorina {

class ReportViewer;
struct MemberDossier;

// "Dados do membro (LGPD)": a member's rights over what the register holds of them. The
// member is chosen by name (namesakes told apart); everything stored about them can be
// printed or saved as a JSON file to hand over, and the personal data of a member no longer
// on the active roll can be erased on request.
class UsrDadosMembro : public Screen {
  public:
    inline static const QString kMember = QStringLiteral("CBMembroLgpd");
    inline static const QString kStanding = QStringLiteral("lblSituacao");

    UsrDadosMembro(ProgramContext& context, ReportViewer& viewer);

    void Form_Load();
    void CBMembroLgpd_Click();
    void cmdImprimirDados_Click();
    void cmdSalvarJson_Click();
    void cmdAnonimizar_Click();
    void cmdFecharDados_Click();

  private:
    void loadMembers();
    // The member the combo names, or nothing after saying what is missing.
    std::optional<qint64> chosenMember();
    std::optional<MemberDossier> chosenDossier();

    ReportViewer& viewer_;
    std::vector<MemberEntry> entries_;
};

}  // namespace velorina
