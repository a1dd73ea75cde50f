#pragma once

#include "app/screen.h"

#include <QVariant>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace velorina {

class RecordSet;
class WriteUnit;
class ListRowValues;
struct MemberEntry;

// One column of a register's list: its caption, the stored column it shows, and the
// field a clicked row copies it into (the first column's field holds the row's key).
struct RegisterColumn {
    QString caption;
    QString stored;  // empty: the column stays empty
    QString field;   // empty: nothing is copied from it
    bool hidden = false;
    // How a stored value is shown in the list (a phone through its display pattern);
    // null shows it as stored.
    QString (*display)(const QString&) = nullptr;
};

// A stored column and the field it is written from.
using ColumnSource = std::pair<QString, QString>;

// The object names of a register's buttons; an empty name leaves that button out.
struct RegisterButtons {
    QString registerName = QStringLiteral("Cadastrar");
    QString alterName = QStringLiteral("Alterar");
    QString deleteName = QStringLiteral("Excluir");
    QString clearName = QStringLiteral("Cmdlimpar");
};

// What the register screens (church, congregations, ...) share: the fields, a list of
// the stored rows, the Register, Alter, Delete and Clear buttons, and sorting the list by a
// clicked column header.
//
// The fields show one stored row, the held row. Choosing a row in the list, by a click or
// by moving the selection with the keyboard, loads it into the fields and holds its key;
// Alter and Delete then act on that key alone, whatever the list's selection has become
// since, and emptying the fields (Clear, after Register, Alter and Delete) lets it go.
// Every field follows its input rules (upper case, area code...) on any change, and takes
// at most its stored column's length.
class RegisterScreen : public Screen {
  public:
    inline static const QString kRegister = QStringLiteral("Cadastrar");
    inline static const QString kAlter = QStringLiteral("Alterar");
    inline static const QString kDelete = QStringLiteral("Excluir");
    inline static const QString kClear = QStringLiteral("Cmdlimpar");

    // table: the stored table the register keeps. columns: the list's columns; the first
    // one holds the row's key. buttons: the names of its buttons.
    RegisterScreen(const QString& name, ProgramContext& context, QString table, QString list,
                   std::vector<RegisterColumn> columns, RegisterButtons buttons = {});

    const QString& tableName() const { return table_; }
    const QString& listName() const { return list_; }
    const RegisterButtons& buttons() const { return buttons_; }
    const std::vector<RegisterColumn>& columns() const { return columns_; }
    // The key of the row the fields show, if they show one.
    std::optional<qint64> heldKey() const { return heldKey_; }

    virtual void Form_Load() = 0;
    virtual void Cadastrar_Click() = 0;
    virtual void Alterar_Click() = 0;
    virtual void Excluir_Click() = 0;
    virtual void Cmdlimpar_Click() = 0;
    // A row chosen in the list, by a click or by the keyboard: Register off, Alter and
    // Delete on, and the row loaded into the fields. A screen may do more.
    virtual void listRowChosen();
    // A field's own event: an option clicked, an entry chosen in a combo box, a button
    // beside the fields pressed. The screens that have such events handle them here.
    virtual void controlEvent(const QString& control) { static_cast<void>(control); }
    // Sorts the list on a column as text: ascending, or reversed when the list is
    // already sorted on that column. The selected row stays selected.
    void listHeaderClicked(int column);

  protected:
    // The member the named combo chooses among entries (by its index, or by its text when
    // one entry bears it). Otherwise says why not — emptyMessage when nothing is typed,
    // notListed (the text as %1) when no entry bears it, and that several do — puts the
    // cursor in the combo and gives nothing.
    std::optional<MemberEntry> chosenEntry(
        const std::vector<MemberEntry>& entries, const QString& combo, const QString& emptyMessage,
        const QString& notListed =
            QStringLiteral("O nome %1 não está na lista. Escolha o Membro na lista."));

    // Empties the list and fills it with the rows sql returns; eachRow sees every record.
    void loadList(const QString& sql,
                  const std::function<void(const RecordSet&)>& eachRow = nullptr,
                  const QVariantList& params = {});
    // As loadList; eachRow sees each row as the list shows it (rows and the row's index
    // in them), before the list is sorted.
    void loadListCells(const QString& sql,
                       const std::function<void(const ListRows&, size_t)>& eachRow,
                       const QVariantList& params = {});
    // The list row the first record sql returns makes (its columns as loadList shows
    // them); none when sql returns no record.
    std::optional<QStringList> readListRow(const QString& sql, const QVariantList& params = {});
    // Puts one stored row's new state into the list without reading the others: row
    // replaces the list's row of that key, or is added when the list has none; no row
    // takes the key's row out. The list then shows what reloading it would: a new row
    // comes last in record order, and a sorted list keeps its order (rows of the same
    // text in record order, which is key order). The selection follows its row.
    void putListRow(qint64 key, const std::optional<QStringList>& row);
    // The column the list is sorted on (-1 for none) and in which direction.
    int listSortColumn() const { return sortColumn_; }
    bool listSortAscending() const { return sortAscending_; }
    // Sorts the list again on its sort column, if it has one.
    void resortList();
    // Adds to the list the rows sql returns, showing the given stored columns in its
    // columns (for lists that gather rows of more than one table).
    void appendRows(const QString& sql, const QStringList& stored, const QVariantList& params = {});
    // Reads the given columns of every row sql returns, as texts, in storage order.
    std::vector<QStringList> readRows(const QString& sql, const QStringList& stored,
                                      const QVariantList& params = {});
    // Reads one column of every row sql returns.
    QStringList readColumn(const QString& sql, const QString& stored,
                           const QVariantList& params = {});
    // Gives a combo box new entries; its text stays and no entry is chosen.
    void setItems(const QString& combo, const QStringList& items);
    // Checks one option and unchecks the others of its choice (an empty chosen unchecks all).
    void checkOption(const QStringList& choice, const QString& chosen);
    // The checked option of a choice, or an empty text.
    QString checkedOption(const QStringList& choice) const;
    // Copies the row selected in the list into the fields and holds its key. False when no
    // row is selected; the fields and the held key then stay as they were.
    bool loadSelectedRow();
    // Holds a row's key, for a screen that loads its fields itself; nothing is remembered
    // of what the fields show until the screen says so (rememberSelectedRow, rememberShown).
    void holdKey(std::optional<qint64> key) {
        heldKey_ = key;
        shown_.reset();
    }

    // Another station may change or delete the held row while the fields show it. The
    // screen remembers what the fields were loaded from; Alter reads the row again in its
    // write unit and writes only when the row still holds that.
    enum class HeldRow { Same, Changed, Removed };
    // Begins a write unit on the held row, opened by its key on the shared record set: true
    // when it still holds what the fields were loaded from, the record set on it ready to
    // be written. Otherwise ends the unit, writes nothing, tells the user why and shows the
    // stored state again (refuseHeldRow), and gives false.
    bool beginHeldRowWrite(WriteUnit& unit);
    // After the unit has ended, for a row that was refused: tells the user why and shows
    // the stored state again (showStoredAgain). The fields' edits are dropped.
    void refuseHeldRow(HeldRow state);
    // What the fields are loaded from, of a stored row read with "Select *": by default the
    // list's stored columns as the list shows them.
    virtual QStringList shownTexts(const RecordSet& rs) const;
    // Remembers the selected list row as what the fields show (loadSelectedRow does it).
    void rememberSelectedRow();
    // Remembers texts (as shownTexts gives them) as what the fields show.
    void rememberShown(const QStringList& texts) { shown_ = texts; }
    // Reads the held row in a unit of its own and remembers it as what the fields show.
    void rememberHeldRow();
    // Shows the stored state after a refused Alter or Delete: reloads the list, then loads
    // a changed row into the fields again, or empties them when the row is gone.
    virtual void showStoredAgain(qint64 key, HeldRow state);
    // Puts the row of that key as now stored into the list (or takes it out when it is gone);
    // screens whose list is not their table's rows reload it their own way.
    virtual void reloadList(qint64 key);
    // The select that reads the held row (its key as the one parameter).
    QString heldRowSelect() const;
    // Empties the fields, lets go of the list's selection and of the held row.
    void emptyFields(const QStringList& fields);
    // Writes the fields into the held row (also running beforeWrite on it), then says so.
    // With no row held it shows chooseFirst and writes nothing; a row changed or deleted on
    // another station since it was shown is refused (refuseHeldRow). False when nothing was
    // written.
    bool alterHeldRow(const QString& chooseFirst, const std::vector<ColumnSource>& sources,
                      const std::function<void(RecordSet&)>& beforeWrite = nullptr);
    // Asks question; on Yes deletes the held row and says
    // "<deletedPrefix><name> efetuada com sucesso", name being the text of nameField.
    // With no row held it shows chooseFirst and asks nothing; a row already deleted on
    // another station is refused (refuseHeldRow). True when the row was deleted.
    bool askAndDeleteHeldRow(const QString& question, const QString& chooseFirst,
                             const QString& nameField, const QString& deletedPrefix);
    // Register's check of a required field: empty or blanks only shows message (critical)
    // and puts the focus there. True when the field was refused.
    bool refuseBlank(const QString& field, const QString& message);
    // Sets each stored column from its field's text.
    void writeFields(RecordSet& rs, const std::vector<ColumnSource>& sources) const;
    void setButtons(std::optional<bool> registerOn, std::optional<bool> alterOn,
                    std::optional<bool> deleteOn);
    // Puts the read church name into field: the last church row read wins.
    void readChurchName(const QString& field);
    QString currentYear() const;

  private:
    void sortRows();
    // Where each list column's text comes from: a field of the record (-1 for none), shown
    // as stored or through the column's display function.
    struct ListSource {
        int position = -1;
        QString (*display)(const QString&) = nullptr;
    };
    std::vector<ListSource> listPositions(const RecordSet& rs) const;
    QStringList listCells(const RecordSet& rs, const std::vector<ListSource>& sources) const;
    // Adds the row the set stands on to rows; a field shown as stored goes in as the
    // engine's bytes, without a string made for it. values is room reused row after row.
    void appendListRow(const RecordSet& rs, const std::vector<ListSource>& sources,
                       ListRowValues& values, ListRows& rows) const;
    void fillList(const QString& sql, const QVariantList& params,
                  const std::function<void(const RecordSet&, const ListRows&)>& eachRow);

    // The list row of that key, or -1: the selected row when it is that key's, else found
    // through what is kept of the list's keys, and only as a last resort by reading them all.
    int listRowOfKey(qint64 key);
    // What is known of the keys in the list's first column, so that a row is found by its
    // key without reading every row: a bound above every key, and whether the rows stand in
    // ascending key order (as a list loaded in record order does). It holds for the rows at
    // revision; other rows are read once again.
    struct ListKeys {
        int revision = -1;
        qint64 largest = 0;
        bool ascending = true;
    };
    const ListKeys& listKeys();
    // After one row of that key was put in at position at: what is kept of the keys follows.
    void noteInsertedKey(qint64 key, int at, bool keysWereCurrent);

    // Inside an open write unit: opens the held row by its key on the shared record set and
    // compares it with what the fields were loaded from.
    HeldRow openHeldRow();
    QString table_;
    QString list_;
    std::vector<RegisterColumn> columns_;
    RegisterButtons buttons_;
    std::optional<qint64> heldKey_;
    std::optional<QStringList> shown_;  // what the fields were loaded from, of the held row
    int sortColumn_ = -1;
    bool sortAscending_ = true;
    ListKeys listKeys_;
};

}  // namespace velorina
