#pragma once

#include "app/screen.h"
#include "reports/member_roll.h"

namespace velorina {

class ReportViewer;

// "Rol de Membros": every member of the main church and of every congregation in one list,
// in name order, with the roll number, place, communicant status and standing, and the
// totals of each place and of the church; active, inactive or all members. Printed through
// the report engine and saved as a spreadsheet file.
class UsrRolMembros : public Screen {
  public:
    inline static const QString kList = QStringLiteral("LstRol");
    inline static const QString kActive = QStringLiteral("OptAtivos");
    inline static const QString kInactive = QStringLiteral("OptInativos");
    inline static const QString kAll = QStringLiteral("OptTodosRol");
    inline static const QString kTotals = QStringLiteral("lblTotais");

    UsrRolMembros(ProgramContext& context, ReportViewer& viewer);

    void Form_Load();
    // One of the three options was chosen: the list is read again.
    void optionClicked(const QString& option);
    void cmdImprimirRol_Click();
    void cmdExportarRol_Click();
    void cmdFecharRol_Click();

    RollFilter filter() const;

  private:
    void loadRoll();

    ReportViewer& viewer_;
    std::vector<RollMember> members_;
};

}  // namespace velorina
