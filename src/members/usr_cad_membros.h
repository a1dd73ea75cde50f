#pragma once

#include "members/member_listed_date.h"
#include "members/member_roll_numbering.h"
#include "registers/register_screen.h"

#include <QDate>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace velorina {

class NameBoxEntries;

// The member register (TBMembros): a new member gets the next roll number; a member
// chosen by name or in the list is loaded into the fields, altered or deleted.
//
// New-member mode: Register on, Alter and Delete off, the roll number box holds the next
// number. Editing mode: a member is loaded, Register off, Alter and Delete act on the
// loaded member's code (the held key) and on nothing else.
class UsrCadMembros : public RegisterScreen {
  public:
    explicit UsrCadMembros(ProgramContext& context);

    void Form_Load() override;
    void Cadastrar_Click() override;  // Register
    void Alterar_Click() override;    // Alter
    void Excluir_Click() override;    // Delete
    void Cmdlimpar_Click() override;  // Clear
    void listRowChosen() override;    // a row of the member list chosen

    // A name chosen in the name box's drop-down: loads that member (by its code; a name
    // shared by several members shows each with its roll number and birth date) and lists
    // the active members of the name.
    void CBMembro_Click();
    // The birth day, month or year chosen (or typed) in its list; the picker follows.
    void Cbdia1_Click();
    void CBMes1_Click();
    void CBAno1_Click();
    void birthListEdited();
    // The wedding day, month or year chosen in its list; the wedding picker follows.
    void weddingListChosen();
    // A date picked: its lists follow.
    void DTPicker_Change();
    void DTPicker2_Change();
    // A date box left ("DTPicker" or "DTPicker2"): a typed text that is no date reaches
    // the lists too.
    void datePickerLeft(const QString& picker);
    // Marital status, and where the member attends.
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void Optsede_Click();
    void Optcongregacao_Click();
    // Any option button clicked: it is chosen alone in its group, with that choice's effect.
    void optionClicked(const QString& option);
    // "Incluir inativos" checked or unchecked.
    void includeFormerClicked();

  private:
    // The member's row as now stored, into the list and the name box.
    void reloadList(qint64 key) override;
    void LoadMembros();
    // Shows one member's stored state in the list and the name box, reading that row
    // alone: changed in place, added, or taken out when it is no longer listed.
    void showMemberChange(qint64 code);
    // Gives the name box the members of the full list.
    void showNameEntries();
    // Puts back the list of every active member after the name box showed one name's.
    void restoreFullList();
    QString listedMembersSelect() const;
    QString membersSelect() const;
    void drawRollNumber();
    void fillLookups();
    void VerMembro();
    void Limpar();
    void clearInputs();
    // The member's photo and consent, as kept, into the "Foto" group.
    void showStoredPhoto(qint64 code);

    bool refuse(const QString& message, const QString& focus = QString());
    // Empty when the register could not be read (the user has been told why).
    std::optional<bool> sameMemberStored(const QString& name);
    // The name box's text without blanks around it; empty (after saying so) when blank.
    QString requiredName();
    // Reads the birth and wedding lists; false (after saying why) when one cannot be stored.
    // A wedding date is read only for the married, whose wedding lists are shown.
    bool readDates(ListedDate& birth, ListedDate& wedding);
    // Whether the roll number box holds a whole number; says so naming the field when not.
    bool rollNumberAccepted();
    void writeMember(RecordSet& rs, bool newMember, const ListedDate& birth,
                     const ListedDate& wedding) const;
    void showMarried(bool married);
    void showStatusText(bool shown);
    void showCongregationList(bool shown);

    QString monthName(int number) const;
    int monthNumber(const QString& name) const;
    int monthNumberStartingWith(const QString& prefix) const;
    void pickerToLists(const QString& picker, const QString& day, const QString& month,
                       const QString& year);
    void listsToPicker(const QString& day, const QString& month, const QString& year,
                       const QString& picker);
    void setListText(const QString& list, const QString& text);
    void setPicker(const QString& picker, const QDate& date);
    QDate pickerDate(const QString& picker) const;

    MemberRollNumbering numbering_;
    std::shared_ptr<const NameBoxEntries> nameEntries_;  // the name box's entries
    // The list of every active member while the list shows one name's members, and the
    // sort it had then.
    struct FullList {
        ListRows rows;
        int sortColumn = -1;
        bool sortAscending = true;
    };
    std::optional<FullList> fullList_;
    QString loadedRollNumber_;                     // the loaded member's stored roll number
    std::vector<std::pair<int, QString>> months_;  // TBMeses: code and name, in record order
};

// How the member list shows a stored phone: ten plain digits as "(81)3222-4444", eleven
// (a mobile with its ninth digit) as "(81)98765-4321"; any other text as stored.
QString memberPhoneDisplay(const QString& stored);

}  // namespace velorina
