#pragma once

#include "app/screen.h"

#include <QVariant>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace velorina {

class RecordSet;

// One column of a register's list: its caption, the stored column it shows, and the
// field a clicked row copies it into (the first column's field holds the row's key).
struct RegisterColumn {
    QString caption;
    QString stored;  // empty: the column stays empty
    QString field;   // empty: nothing is copied from it
    bool hidden = false;
};

// A stored column and the field it is written from.
using ColumnSource = std::pair<QString, QString>;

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
    // one holds the row's key.
    RegisterScreen(const QString& name, ProgramContext& context, QString table, QString list,
                   std::vector<RegisterColumn> columns);

    const QString& tableName() const { return table_; }
    const QString& listName() const { return list_; }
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
    // Sorts the list on a column as text: ascending, or reversed when the list is
    // already sorted on that column. The selected row stays selected.
    void listHeaderClicked(int column);

  protected:
    // Empties the list and fills it with the rows sql returns; eachRow sees every record.
    void loadList(const QString& sql,
                  const std::function<void(const RecordSet&)>& eachRow = nullptr);
    // Copies the row selected in the list into the fields and holds its key. False when no
    // row is selected; the fields and the held key then stay as they were.
    bool loadSelectedRow();
    // Empties the fields, lets go of the list's selection and of the held row.
    void emptyFields(const QStringList& fields);
    // Writes the fields into the held row (also running beforeWrite on it), then says so.
    // With no row held it shows chooseFirst and writes nothing. False when nothing was
    // written.
    bool alterHeldRow(const QString& chooseFirst, const std::vector<ColumnSource>& sources,
                      const std::function<void(RecordSet&)>& beforeWrite = nullptr);
    // Asks question; on Yes deletes the held row and says
    // "<deletedPrefix><name> efetuada com sucesso", name being the text of nameField.
    // With no row held it shows chooseFirst and asks nothing. True when the row was deleted.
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

    QString table_;
    QString list_;
    std::vector<RegisterColumn> columns_;
    std::optional<qint64> heldKey_;
    int sortColumn_ = -1;
    bool sortAscending_ = true;
};

}  // namespace velorina
