#pragma once

#include "app/screen.h"
#include "members/movement_kind.h"
#include "minutes/minute.h"
#include "registers/member_choice.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace velorina {

// The movements screen: records each change in a member's standing (profession of faith,
// transfer, exclusion, separate roll, reactivation, death, discipline, restoration) on the
// member chosen in the kind's list. Each list keeps the code of every name it shows, so a
// movement acts on the member chosen, never on another of the same name.
class UsrMovimentacao : public Screen {
  public:
    explicit UsrMovimentacao(ProgramContext& context);

    static const QString kRecord;
    static const QString kClear;
    static const QString kMemberGroup;
    static const QString kActiveList;
    // The option buttons of the kinds, in the order Record looks at them.
    static const QStringList& kindOptions();

    void Form_Load();
    // Choosing a kind by its option button (Option1, Option2, ...).
    void optionClicked(const QString& option);
    void cmdCadMovimentacao_Click();
    void Cmdlimpar_Click();
    // A date picker's date changed: the year box follows the chosen kind's date.
    void datePickerChanged(const QString& picker);
    // How the transfer letter of a member just transferred is printed: given, the secretary
    // is asked after each transfer whether to print it.
    void offerTransferLetter(std::function<void(qint64 member)> print) {
        printTransferLetter_ = std::move(print);
    }

  private:
    void showCouncilMinutes();
    void warnMinuteDate(const MovementKind& kind);
    void fillList(const MovementKind& kind);
    void LoadMembros();
    void Limpar();
    void showKind(const MovementKind& kind);
    // The chosen kind; nullopt when none. Exclusion and separate roll need Option5 or
    // Option6: with neither, chosenWithoutChoice is set.
    std::optional<Movement> chosenMovement(bool& chosenWithoutChoice) const;
    // The member chosen in the kind's list, or nothing after telling the secretary why not.
    std::optional<MemberEntry> chosenMember(const MovementKind& kind);
    // The officer records of the member's name that are tied to no member and that the
    // movement ends with the member's own: all of them when no other member bears the name,
    // else those the secretary says are this member's.
    std::vector<qint64> unlinkedOfficerRecords(const MemberEntry& member);
    // False, after saying so, when the member no longer has a standing the kind applies to.
    bool record(const MovementKind& kind, const MemberEntry& member);
    QString yearOf(const QString& picker) const;
    const MovementKind* chosenKind() const;

    std::map<QString, std::vector<MemberEntry>> entries_;  // list name -> its members
    std::function<void(qint64)> printTransferLetter_;
    std::vector<Minute> councilBook_;  // newest first
};

}  // namespace velorina
