#pragma once

#include "registers/member_choice.h"
#include "registers/register_screen.h"

#include <map>

namespace velorina {

// The officers (TBOficiais): elders and deacons chosen among the active male members, one
// row per term, listed while the term is current.
class UsrCadOficiais : public RegisterScreen {
  public:
    explicit UsrCadOficiais(ProgramContext& context);

    void Form_Load() override;
    void Cadastrar_Click() override;
    void Alterar_Click() override;
    void Excluir_Click() override;
    void Cmdlimpar_Click() override;
    void listRowChosen() override;
    void controlEvent(const QString& control) override;

  protected:
    void reloadList(qint64 key) override;

  private:
    // The member an officer record is written for: the stored name and, when known, the
    // member's code.
    struct ChosenMember {
        QString name;
        QString code;
    };

    void LoadOficiais();
    void showMemberRolls();
    void CBMembro_Click();
    // What Limpar puts in the term's dates: a fresh proposed term, or the dates shown.
    enum class TermAfterClear { Propose, Keep };
    void Limpar(TermAfterClear term = TermAfterClear::Propose);
    void proposeTerm();
    // The member the name box names, or nothing after telling the secretary why not.
    std::optional<ChosenMember> chosenMember();
    void writeOfficer(RecordSet& rs, const ChosenMember& member) const;

    std::vector<MemberEntry> members_;  // the members offered in CbMembro, entry by entry
    // The row loaded into the fields: its member as stored, and its stored dates by picker
    // (a date the picker cannot show is written back as it was unless a date is chosen).
    std::optional<ChosenMember> loadedMember_;
    std::map<QString, QString> loadedDates_;
};

}  // namespace velorina
