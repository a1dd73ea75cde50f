#pragma once

#include "registers/member_choice.h"
#include "registers/register_screen.h"

namespace velorina {

// The Sunday school's students (TBEDAlunos): members of the roll, chosen by key, or people
// who are not members (children, visitors) with their birth date, parents and phone. Each
// is enrolled in one class at a time (TBEDMatriculas); moving a student to another class
// ends the enrolment on the day of the move and opens one in the new class, so the history
// of the classes stays.
class UsrEscolaAlunos : public RegisterScreen {
  public:
    explicit UsrEscolaAlunos(ProgramContext& context);

    void Form_Load() override;
    void Cadastrar_Click() override;
    void Alterar_Click() override;
    void Excluir_Click() override;
    void Cmdlimpar_Click() override;
    void listRowChosen() override;
    void controlEvent(const QString& control) override;

  private:
    QStringList shownTexts(const RecordSet& rs) const override;
    void reloadList(qint64 key) override;
    void LoadAlunos();
    void Limpar();
    void showKind();
    std::optional<MemberEntry> chosenMember();
    // The class the class box names (by key), nothing when it is empty; false after saying
    // why a typed text names no class.
    bool chosenClass(std::optional<qint64>& chosen);
    bool refuseDate(QDate& date);

    std::vector<MemberEntry> members_;
    std::vector<qint64> classCodes_;  // the classes offered in CbClasse, entry by entry
};

}  // namespace velorina
