#pragma once

#include "minutes/minute.h"
#include "minutes/minute_search.h"
#include "minutes/quorum_rule.h"
#include "registers/member_choice.h"
#include "registers/register_screen.h"

namespace velorina {

class ReportViewer;

// The minutes book, "Livro de Atas": the minutes of the council, the deacons' board and the
// general assembly, each body numbered on its own. A minute has its number (the next one
// proposed), date, kind, place, who presided and who took it, who was present (the body's
// members ticked, or for the assembly the communicant members counted) with the quorum its
// body's rule asks, its text and its status. An approved minute is not edited or deleted.
// The list shows the chosen body's minutes, or those a search finds; a chosen minute shows
// what cites it. Prints one minute, or the body's book for the searched period.
class UsrLivroAtas : public RegisterScreen {
  public:
    UsrLivroAtas(ProgramContext& context, ReportViewer& viewer);

    void Form_Load() override;
    void Cadastrar_Click() override;
    void Alterar_Click() override;
    void Excluir_Click() override;
    void Cmdlimpar_Click() override;
    void listRowChosen() override;
    void controlEvent(const QString& control) override;

    const MinutesIndex& index() const { return index_; }

  private:
    MinuteBody chosenBody() const;
    void bodyChosen();
    void readBook();
    void showMinutes(const std::vector<size_t>& positions);
    void showChosenBody();
    void Limpar();
    void showMinute(const Minute& minute);
    // The minute the fields describe, or nothing after saying what is missing.
    std::optional<Minute> typedMinute();
    void addPresent();
    void removePresent();
    void allPresent();
    void showPresence();
    void showQuorum();
    void search();
    void printMinute();
    void printBook();
    void saveQuorumRule();
    void showQuorumRule();
    QString quorumLine(const Minute& minute) const;

    ReportViewer& viewer_;
    MinutesIndex index_;
    std::vector<MinutePresence> bodyMembers_;
    std::vector<MinutePresence> presence_;
    std::vector<MemberEntry> members_;
    QuorumRule rule_;
};

}  // namespace velorina
