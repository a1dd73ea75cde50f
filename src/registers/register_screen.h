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
    // How a stored value is shown in the list (a phone through its display pattern);
    // null shows it as stored.
    QString (*display)(const QString&) = nullptr;
};

// The object names of a register's four buttons.
struct RegisterButtons {
    QString registerButton = QStringLiteral("Cadastrar");
    QString alterButton = QStringLiteral("Alterar");
    QString deleteButton = QStringLiteral("Excluir");
    QString clearButton = QStringLiteral("Cmdlimpar");
};

// A stored column and the field it is written from.
using ColumnSource = std::pair<QString, QString>;

// What the register screens (church, congregations, ...) share: the fields, a list of
// the stored rows, the Register, Alter, Delete and Clear buttons, the row click that
// copies a row into the fields, and sorting the list by a clicked column header.
class RegisterScreen : public Screen {
  public:
    inline static const QString kRegister = QStringLiteral("Cadastrar");
    inline static const QString kAlter = QStringLiteral("Alterar");
    inline static const QString kDelete = QStringLiteral("Excluir");
    inline static const QString kClear = QStringLiteral("Cmdlimpar");

    RegisterScreen(const QString& name, ProgramContext& context, QString list,
                   std::vector<RegisterColumn> columns, RegisterButtons buttons = {});

    const QString& listName() const { return list_; }
    const RegisterButtons& buttons() const { return buttons_; }
    const std::vector<RegisterColumn>& columns() const { return columns_; }

    virtual void Form_Load() = 0;
    virtual void Cadastrar_Click() = 0;
    virtual void Alterar_Click() = 0;
    virtual void Excluir_Click() = 0;
    virtual void Cmdlimpar_Click() = 0;
    virtual void listRowClicked() = 0;
    // Sorts the list on a column as text: ascending, or reversed when the list is
    // already sorted on that column. The selected row stays selected.
    void listHeaderClicked(int column);

  protected:
    // Empties the list and fills it with the rows sql returns; eachRow sees every record.
    void loadList(const QString& sql,
                  const std::function<void(const RecordSet&)>& eachRow = nullptr,
                  const QVariantList& params = {});
    // Copies the selected row into the fields. False when no row is selected.
    bool copySelectedRow();
    // Empties the fields and lets go of the list's selection, so that the key of an
    // earlier selection can no longer be acted on.
    void emptyFields(const QStringList& fields);
    // The key of the row selected in the list, if one is.
    std::optional<qint64> selectedKey() const;
    // Writes the fields into the row selected in the list (also running beforeWrite on it),
    // then says so. With no row selected it shows chooseFirst and writes nothing, so a key
    // left from an earlier selection is never written over. False when nothing was written.
    bool alterSelectedRow(const QString& table, const QString& chooseFirst,
                          const std::vector<ColumnSource>& sources,
                          const std::function<void(RecordSet&)>& beforeWrite = nullptr);
    // Asks question; on Yes deletes the first row sql selects for the name in nameField and
    // says "<deletedPrefix> <name> efetuada com sucesso". False when the answer was No.
    bool askAndDeleteByName(const QString& question, const QString& sql, const QString& nameField,
                            const QString& deletedPrefix);
    // Sets each stored column from its field's text.
    void writeFields(RecordSet& rs, const std::vector<ColumnSource>& sources) const;
    void setButtons(std::optional<bool> registerOn, std::optional<bool> alterOn,
                    std::optional<bool> deleteOn);
    // Puts the read church name into field: the last church row read wins.
    void readChurchName(const QString& field);
    QString currentYear() const;

  private:
    void sortRows();

    QString list_;
    std::vector<RegisterColumn> columns_;
    RegisterButtons buttons_;
    int sortColumn_ = -1;
    bool sortAscending_ = true;
};

}  // namespace velorina
