#pragma once

#include "registers/member_choice.h"
#include "registers/register_screen.h"
#include "societies/society_roll.h"

#include <optional>
#include <vector>

namespace velorina {

class ReportViewer;

// The internal societies (UPH, SAF, UMP, UPA, UCP, OUTROS). With a society chosen, the list
// shows its roll: a member chosen in the name box is included ("Incluir"), a row chosen in
// the list is taken off the roll ("Retirar"). Below, the society's board of the chosen
// year (president, vice-president, secretary and treasurer, chosen among its active
// members) and its number of departments, kept by "Gravar diretoria"; "Imprimir lista"
// prints the society's active members. Members and posts are held by the member's code.
class UsrSociedades : public RegisterScreen {
  public:
    inline static const QString kSociety = QStringLiteral("CbSociedade");
    inline static const QString kMember = QStringLiteral("CbMembro");
    inline static const QString kList = QStringLiteral("LstSociedade");
    inline static const QString kYear = QStringLiteral("CBAno");
    inline static const QString kPresident = QStringLiteral("CBPresidente");
    inline static const QString kVice = QStringLiteral("CBVice");
    inline static const QString kSecretary = QStringLiteral("CBSecretario");
    inline static const QString kTreasurer = QStringLiteral("CBTesoureiro");
    inline static const QString kDepartments = QStringLiteral("txtDepartamentos");
    inline static const QString kSaveBoard = QStringLiteral("cmdGravarDiretoria");
    inline static const QString kPrint = QStringLiteral("cmdImprimir");

    UsrSociedades(ProgramContext& context, ReportViewer& viewer);

    void Form_Load() override;
    void Cadastrar_Click() override;  // "Incluir": the chosen member joins the society
    void Alterar_Click() override {}
    void Excluir_Click() override;  // "Retirar": the held row leaves the roll
    void Cmdlimpar_Click() override;
    void listRowChosen() override;
    void controlEvent(const QString& control) override;

  private:
    void CbSociedade_Click();
    void CBAno_Click();
    void cmdGravarDiretoria_Click();
    void cmdImprimir_Click();
    // The society chosen, or empty after telling the secretary to choose one.
    QString chosenSociety();
    // Reloads the roll, the members offered and the board's choices of the shown society.
    void showSociety();
    void showBoard();
    void emptyBoard();
    void emptyMemberFields();
    // The member a combo's state names among entries, or nothing after saying why not.
    std::optional<qint64> chosenMember(const std::vector<MemberEntry>& entries,
                                       const QString& combo, const QString& notListed);
    QString entryLabel(std::optional<qint64> code) const;

    ReportViewer& viewer_;
    QString shownSociety_;
    // The board shown (none when the year has none) and the society and year it is of;
    // empty while no board is shown.
    std::optional<SocietyBoard> shownBoard_;
    QString shownBoardOf_;
    std::vector<MemberEntry> members_;  // active members offered in CbMembro
    std::vector<MemberEntry> board_;    // the society's active members, for the posts
    std::vector<MemberEntry> roll_;     // every member on the society's roll
};

}  // namespace velorina
