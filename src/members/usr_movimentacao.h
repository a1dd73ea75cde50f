#pragma once

#include "app/screen.h"
#include "members/movement_kind.h"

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

  private:
    void carregar();
    void fillList(const MovementKind& kind);
    void LoadMembros();
    void Limpar();
    void showKind(const MovementKind& kind);
    // The chosen kind; nullopt when none. Exclusion and separate roll need Option5 or
    // Option6: with neither, chosenWithoutChoice is set.
    std::optional<Movement> chosenMovement(bool& chosenWithoutChoice) const;
    std::optional<qint64> chosenMemberCode(const MovementKind& kind) const;
    void record(const MovementKind& kind, qint64 code, const QString& name);
    QString yearOf(const QString& picker) const;

    std::map<QString, std::vector<qint64>> codes_;  // list name -> codes of its names
};

}  // namespace velorina
