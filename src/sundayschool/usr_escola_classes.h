#pragma once

#include "registers/member_choice.h"
#include "registers/register_screen.h"

namespace velorina {

// The Sunday school's classes (TBEDClasses): name, age group, room, the quarter's subject
// or magazine, whether it is active or closed, and its teachers (TBEDProfessores), members
// of the roll chosen by key. A class has one teacher or more.
class UsrEscolaClasses : public RegisterScreen {
  public:
    explicit UsrEscolaClasses(ProgramContext& context);

    void Form_Load() override;
    void Cadastrar_Click() override;
    void Alterar_Click() override;
    void Excluir_Click() override;
    void Cmdlimpar_Click() override;
    void listRowChosen() override;
    void controlEvent(const QString& control) override;

    // The teachers the fields hold, by member code.
    const std::vector<qint64>& teachers() const { return teachers_; }

  private:
    void reloadList(qint64 key) override;
    void LoadClasses();
    void Limpar();
    void addTeacher();
    void removeTeacher();
    void showTeachers();
    // The member the teacher box names, or nothing after saying why not.
    std::optional<MemberEntry> chosenMember();
    bool refuseClass();
    void writeTeachers(qint64 classCode);

    std::vector<MemberEntry> members_;
    std::vector<qint64> teachers_;
    std::map<qint64, QString> teacherNames_;
};

}  // namespace velorina
