/*
 * Shared behaviour of a register screen whose rows are keyed by CODIGO and shown in one list
 * control, one cell per entry of columns_, with field boxes loaded from the selected row. Lists
 * are filled by fillList, which finds each stored column's position once and builds cells through
 * appendListRow. After a single-row write, putListRow moves, replaces or removes just that row,
 * using a key bound and order cache (listKeys_) valid while its revision matches the list's rows
 * revision. Alter and delete re-read the held row inside a WriteUnit; alter also compares it with
 * the cells remembered at selection (shown_), refusing and redrawing when another station changed
 * or removed it.
 */
#include "registers/register_screen.h"

#include "app/list_row_values.h"
#include "app/list_sort.h"
#include "data/data_store.h"
#include "data/engine_condition.h"
#include "data/fresh_schema.h"
#include "data/prompt.h"
#include "data/text_compare.h"
#include "data/write_unit.h"
#include "registers/field_rules.h"
#include "registers/member_choice.h"

#include <algorithm>
#include <limits>

namespace velorina {

RegisterScreen::RegisterScreen(const QString& name, ProgramContext& context, QString table,
                               QString list, std::vector<RegisterColumn> columns,
                               RegisterButtons buttons)
    : Screen(name, context),
      table_(std::move(table)),
      list_(std::move(list)),
      columns_(std::move(columns)),
      buttons_(std::move(buttons)) {
    QStringList headers;
    for (const RegisterColumn& column : columns_) {
        headers << column.caption;
        if (!column.stored.isEmpty() && !column.field.isEmpty()) {
            // Only a column with both a stored name and a field gets a maximum length, taken from
            // the stored column's length in table_.
            form_.setMaxLength(column.field, columnLength(table_, column.stored));
        }
    }
    // Headers follow columns_ one for one, columns without a stored name included, so cell
    // positions match column positions.
    form_[list_].headers = headers;
    applyFieldRules(form_, name);
    // Alter and Delete wait for a row to be chosen.
    setButtons(true, false, false);
}

void RegisterScreen::setButtons(std::optional<bool> registerOn, std::optional<bool> alterOn,
                                std::optional<bool> deleteOn) {
    // A nullopt argument leaves that button as it is, and an empty button name means the screen
    // has no such button to set.
    if (registerOn && !buttons_.registerName.isEmpty()) {
        form_.setEnabled(buttons_.registerName, *registerOn);
    }
    if (alterOn && !buttons_.alterName.isEmpty()) {
        form_.setEnabled(buttons_.alterName, *alterOn);
    }
    if (deleteOn && !buttons_.deleteName.isEmpty()) {
        form_.setEnabled(buttons_.deleteName, *deleteOn);
    }
}

void RegisterScreen::appendRows(const QString& sql, const QStringList& stored,
                                const QVariantList& params) {
    ControlState& list = form_[list_];
    // The current rows are copied and extended, so rows already listed stay ahead of the new ones,
    // and setRows replaces them in one step.
    ListRows rows = list.rows;
    for (const QStringList& row : readRows(sql, stored, params)) {
        rows.push_back(row);
    }
    list.setRows(std::move(rows));
}

std::vector<QStringList> RegisterScreen::readRows(const QString& sql, const QStringList& stored,
                                                  const QVariantList& params) {
    std::vector<QStringList> rows;
    DataStore& store = context_.store;
    store.AbreDB();
    store.openRecordSet(sql, CursorUse::List, params);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        QStringList cells;
        // Cells follow the order of stored, whatever order the select returns its columns in.
        for (const QString& column : stored) {
            cells << rs.text(column);
        }
        rows.push_back(cells);
    }
    store.FechaDB();
    return rows;
}

QStringList RegisterScreen::readColumn(const QString& sql, const QString& stored,
                                       const QVariantList& params) {
    QStringList texts;
    for (const QStringList& row : readRows(sql, {stored}, params)) {
        // Each row read has the one column asked for; value(0) gives an empty string should a row
        // have no cell.
        texts << row.value(0);
    }
    return texts;
}

void RegisterScreen::setItems(const QString& combo, const QStringList& items) {
    ControlState& state = form_[combo];
    state.items = items;
    // The new items leave nothing chosen, so an index kept from the old items cannot point at a
    // different item.
    state.currentIndex = -1;
}

void RegisterScreen::checkOption(const QStringList& choice, const QString& chosen) {
    for (const QString& option : choice) {
        // Every option of the group is set, so at most one stays checked, and none is when chosen
        // is not among them.
        form_[option].checked = option == chosen;
    }
}

QString RegisterScreen::checkedOption(const QStringList& choice) const {
    for (const QString& option : choice) {
        // Options the form lacks are skipped; the first checked option in choice order wins, and
        // an empty string means none is checked.
        if (form_.has(option) && form_.at(option).checked) {
            return option;
        }
    }
    return {};
}

void RegisterScreen::loadList(const QString& sql,
                              const std::function<void(const RecordSet&)>& eachRow,
                              const QVariantList& params) {
    // An empty eachRow is tolerated, so callers may pass none and still get the list filled.
    fillList(sql, params, [&eachRow](const RecordSet& rs, const ListRows&) {
        if (eachRow) {
            eachRow(rs);
        }
    });
}

void RegisterScreen::loadListCells(const QString& sql,
                                   const std::function<void(const ListRows&, size_t)>& eachRow,
                                   const QVariantList& params) {
    fillList(sql, params, [&eachRow](const RecordSet&, const ListRows& rows) {
        if (eachRow) {
            // The row just appended is the last one, so its index is rows.size() - 1.
            eachRow(rows, rows.size() - 1);
        }
    });
}

void RegisterScreen::fillList(
    const QString& sql, const QVariantList& params,
    const std::function<void(const RecordSet&, const ListRows&)>& eachRow) {
    ControlState& list = form_[list_];
    list.clearRows();
    // Rows are built in a local ListRows and handed to the list once, after the store is closed.
    ListRows rows;
    DataStore& store = context_.store;
    store.AbreDB();
    store.openRecordSet(sql, CursorUse::List, params);
    RecordSet& rs = store.rs();
    const std::vector<ListSource> sources = listPositions(rs);
    ListRowValues values;
    for (; !rs.eof(); rs.moveNext()) {
        appendListRow(rs, sources, values, rows);
        // The callback sees each record while it is current, right after its cells were appended.
        eachRow(rs, rows);
    }
    store.FechaDB();
    list.setRows(std::move(rows));
    // A sort chosen by a header click survives a reload, since sortColumn_ is kept between fills.
    if (sortColumn_ >= 0) {
        sortRows();
    }
    // Read the keys now, while the rows are fresh, rather than on the first row put in.
    listKeys();
}

// Each stored column's position, found once rather than once per row.
std::vector<RegisterScreen::ListSource> RegisterScreen::listPositions(const RecordSet& rs) const {
    std::vector<ListSource> sources;
    sources.reserve(columns_.size());
    for (const RegisterColumn& column : columns_) {
        ListSource source;
        source.display = column.display;
        // The name match ignores letter case and stops at the first field of that name; a column
        // with no stored name skips the search.
        for (int i = 0; !column.stored.isEmpty() && i < rs.fieldCount(); ++i) {
            if (rs.fieldName(i).compare(column.stored, Qt::CaseInsensitive) == 0) {
                source.position = i;
                break;
            }
        }
        if (source.position < 0 && !column.stored.isEmpty()) {
            rs.text(column.stored);  // reports the missing column
        }
        sources.push_back(source);
    }
    return sources;
}

QStringList RegisterScreen::listCells(const RecordSet& rs,
                                      const std::vector<ListSource>& sources) const {
    ListRowValues values;
    ListRows rows;
    appendListRow(rs, sources, values, rows);
    // A one-row ListRows is built only to reuse appendListRow, and that single row is returned.
    return rows.front();
}

void RegisterScreen::appendListRow(const RecordSet& rs, const std::vector<ListSource>& sources,
                                   ListRowValues& values, ListRows& rows) const {
    values.read(rs);
    rows.startRow();
    for (const ListSource& source : sources) {
        // A column without a display function takes its value as read; one absent from the record
        // set gets an empty cell.
        if (source.display == nullptr) {
            if (source.position < 0) {
                rows.appendCell({}, true);
            } else {
                values.appendTo(rows, source.position);
            }
            continue;
        }
        if (source.position < 0) {
            // A missing column gives its display function a null text. A display that returns a
            // null string marks its cell as the missing column's cell is marked.
            values.text = QString();
        } else {
            values.readText(source.position, values.text);
        }
        const QString shown = source.display(values.text);
        rows.appendCell(shown, shown.isNull());
    }
    rows.finishRow();
}

std::optional<QStringList> RegisterScreen::readListRow(const QString& sql,
                                                       const QVariantList& params) {
    DataStore& store = context_.store;
    store.AbreDB();
    store.openRecordSet(sql, CursorUse::List, params);
    RecordSet& rs = store.rs();
    std::optional<QStringList> row;
    // Only the first record is used. An empty result gives nullopt, which putListRow treats as a
    // row taken out.
    if (!rs.eof()) {
        row = listCells(rs, listPositions(rs));
    }
    store.FechaDB();
    return row;
}

const RegisterScreen::ListKeys& RegisterScreen::listKeys() {
    const ControlState& list = form_[list_];
    // The cache is reused while the list's rows revision is unchanged; any other change to the
    // rows forces a fresh scan.
    if (listKeys_.revision == list.rowsRevision) {
        return listKeys_;
    }
    ListKeys keys;
    keys.revision = list.rowsRevision;
    // Starting at the smallest qint64 makes the first numeric key the largest seen.
    keys.largest = std::numeric_limits<qint64>::min();
    for (size_t row = 0; row < list.rows.size(); ++row) {
        const std::optional<qint64> key = list.rows.cellNumber(row, 0);
        if (!key) {
            // A row without a number for its key: no bound and no order can be relied on.
            keys.largest = std::numeric_limits<qint64>::max();
            keys.ascending = false;
            break;
        }
        // Ascending means strictly increasing: keys 3, 5, 5 turn it off at the third row, since 5
        // is not above 5.
        keys.ascending = keys.ascending && (row == 0 || *key > keys.largest);
        keys.largest = std::max(keys.largest, *key);
    }
    listKeys_ = keys;
    return listKeys_;
}

int RegisterScreen::listRowOfKey(qint64 key) {
    const ControlState& list = form_[list_];
    const ListRows& rows = list.rows;
    // The selected row is tried first, which is the usual case after a row was chosen, and it
    // needs no search.
    if (list.selectedRow >= 0 && static_cast<size_t>(list.selectedRow) < rows.size() &&
        rows.cellNumber(static_cast<size_t>(list.selectedRow), 0) == key) {
        return list.selectedRow;
    }
    const ListKeys& keys = listKeys();
    // A key above the largest cannot be listed. When some row had no numeric key, largest is the
    // maximum qint64, so no key is ruled out this way.
    if (rows.empty() || key > keys.largest) {
        return -1;
    }
    if (keys.ascending) {
        size_t low = 0;
        size_t high = rows.size();
        // Lower-bound search on ascending keys. For keys 2, 4, 9 and key 4, low ends at 1, which
        // holds 4. For key 5 it ends at 2, which holds 9, so -1 is returned.
        while (low < high) {
            const size_t middle = low + (high - low) / 2;
            if (rows.cellNumber(middle, 0).value_or(0) < key) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        return low < rows.size() && rows.cellNumber(low, 0) == key ? static_cast<int>(low) : -1;
    }
    // Keys with no known order fall back to a scan from the top.
    for (size_t row = 0; row < rows.size(); ++row) {
        if (rows.cellNumber(row, 0) == key) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

void RegisterScreen::noteInsertedKey(qint64 key, int at, bool keysWereCurrent) {
    const ControlState& list = form_[list_];
    // A cache that was already stale is left alone; the next listKeys call rescans.
    if (!keysWereCurrent) {
        return;
    }
    // A row put in last with the largest key keeps the order; anywhere else it breaks it.
    const bool last = at == static_cast<int>(list.rows.size()) - 1;
    // Keys 1, 3 with 7 put in last stay ascending with largest 7; 2 put in last, or any key put in
    // earlier, turns ascending off.
    listKeys_.ascending = listKeys_.ascending && last && (at == 0 || key > listKeys_.largest);
    listKeys_.largest = std::max(listKeys_.largest, key);
    // The cache takes the list's new revision, so the insert does not force a rescan.
    listKeys_.revision = list.rowsRevision;
}

void RegisterScreen::putListRow(qint64 key, const std::optional<QStringList>& row) {
    ControlState& list = form_[list_];
    // at is -1 when the key is not in the list.
    const int at = listRowOfKey(key);
    // Taking a row out or replacing one in place leaves the bound and the order as they were.
    const auto keepKeys = [this, &list](bool wereCurrent) {
        if (wereCurrent) {
            listKeys_.revision = list.rowsRevision;
        }
    };
    // Taken before any change, since each change to the rows moves the list's revision on.
    bool keysCurrent = listKeys_.revision == list.rowsRevision;
    if (!row) {
        // A nullopt row means the stored row is gone, so its list row is taken out.
        list.removeRow(at);
        keepKeys(keysCurrent);
        return;
    }
    if (sortColumn_ < 0) {
        // Unsorted list: a listed row is replaced where it is, and a new one goes last, where it
        // can keep the ascending order.
        if (at >= 0) {
            list.replaceRow(at, *row);
            keepKeys(keysCurrent);
        } else {
            const int last = static_cast<int>(list.rows.size());
            list.insertRow(last, *row);
            noteInsertedKey(key, last, keysCurrent);
        }
        return;
    }
    // Where the row goes among the others (the list without its old place): before the
    // first row it sorts ahead of.
    const TextOrderKey wanted = textOrderKey(QStringView(row->value(sortColumn_)));
    const auto goesBefore = [&](size_t other) {
        const int compared =
            compareOrderKeys(wanted, textOrderKey(QStringView(list.rows.cell(other, sortColumn_))));
        if (compared != 0) {
            return sortAscending_ ? compared < 0 : compared > 0;
        }
        // Ties on the sort column go by key ascending in either sort direction, so equal texts
        // keep one fixed order.
        return key < list.rows.cell(other, 0).toLongLong();
    };
    // The search runs over the list as if the row's old place were gone. Indices at or after at
    // are shifted by one to skip it: with five rows and at = 2, others is 4 and middle 2 looks at
    // row 3.
    const int others = static_cast<int>(list.rows.size()) - (at >= 0 ? 1 : 0);
    int low = 0;
    int high = others;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const int index = at >= 0 && middle >= at ? middle + 1 : middle;
        if (goesBefore(static_cast<size_t>(index))) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    // The row lands where it already is, so it is replaced in place and the selection and key
    // cache stay as they were.
    if (low == at) {
        list.replaceRow(at, *row);
        keepKeys(keysCurrent);
        return;
    }
    // Removing and re-inserting shifts rows, so the selection is noted first and moved with the
    // row.
    const bool wasSelected = at >= 0 && list.selectedRow == at;
    list.removeRow(at);
    keepKeys(keysCurrent);
    // After the removal the cache is current only if it was current before, and only then does
    // noteInsertedKey update it.
    keysCurrent = listKeys_.revision == list.rowsRevision;
    // low indexes the list without the old row, which is the list removeRow just left, so the row
    // goes exactly where the search put it.
    list.insertRow(low, *row);
    noteInsertedKey(key, low, keysCurrent);
    if (wasSelected) {
        list.selectedRow = low;
    }
}

void RegisterScreen::resortList() {
    if (sortColumn_ >= 0) {
        sortRows();
    }
}

void RegisterScreen::listRowChosen() {
    // Choosing a row turns Register off and Alter and Delete on.
    setButtons(false, true, true);
    loadSelectedRow();
}

bool RegisterScreen::loadSelectedRow() {
    const ControlState& list = form_[list_];
    if (list.selectedRow < 0 || list.selectedRow >= static_cast<int>(list.rows.size())) {
        return false;
    }
    const QStringList cells = list.rows.at(static_cast<size_t>(list.selectedRow));
    // Field boxes take cells by column position; a row shorter than columns_ empties the remaining
    // fields.
    for (size_t i = 0; i < columns_.size(); ++i) {
        const QString& field = columns_.at(i).field;
        if (!field.isEmpty()) {
            form_.setText(field,
                          static_cast<qsizetype>(i) < cells.size() ? cells.at(i) : QString());
        }
    }
    bool number = false;
    const qint64 key = cells.value(0).toLongLong(&number);
    // The first cell is the key. A non-numeric one leaves no row held, so alter and delete ask for
    // a row to be chosen first.
    heldKey_ = number ? std::optional<qint64>(key) : std::nullopt;
    rememberSelectedRow();
    return true;
}

// The cells of the columns that come from the stored row; the others (a roll number or a
// teacher put beside it) are not part of it.
void RegisterScreen::rememberSelectedRow() {
    const ControlState& list = form_[list_];
    shown_.reset();
    // Without a held key nothing is remembered, so openHeldRow then makes no comparison.
    if (!heldKey_ || list.selectedRow < 0 ||
        list.selectedRow >= static_cast<int>(list.rows.size())) {
        return;
    }
    const QStringList& cells = list.rows.at(static_cast<size_t>(list.selectedRow));
    QStringList texts;
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (!columns_[i].stored.isEmpty()) {
            texts << cells.value(static_cast<qsizetype>(i));
        }
    }
    shown_ = texts;
}

QStringList RegisterScreen::shownTexts(const RecordSet& rs) const {
    const std::vector<ListSource> sources = listPositions(rs);
    // The cells are built the way the list builds them and kept only for stored columns, so they
    // line up with shown_ from rememberSelectedRow.
    const QStringList cells = listCells(rs, sources);
    QStringList texts;
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (!columns_[i].stored.isEmpty()) {
            texts << cells.value(static_cast<qsizetype>(i));
        }
    }
    return texts;
}

QString RegisterScreen::heldRowSelect() const {
    // table_ goes into the text, while the key is bound as a parameter.
    return QStringLiteral("Select * from %1 where CODIGO = ?").arg(table_);
}

void RegisterScreen::rememberHeldRow() {
    // Reads the held row from the table rather than from the list, so shown_ matches the row as
    // now stored; a row gone meanwhile leaves shown_ empty.
    shown_.reset();
    if (!heldKey_) {
        return;
    }
    DataStore& store = context_.store;
    store.AbreDB();
    store.openRecordSet(heldRowSelect(), CursorUse::Lookup, {*heldKey_});
    if (!store.rs().eof()) {
        shown_ = shownTexts(store.rs());
    }
    store.FechaDB();
}

bool RegisterScreen::beginHeldRowWrite(WriteUnit& unit) {
    // Runs inside the caller's WriteUnit. On Same, store.rs() is left on the held row for the
    // caller to write to.
    const HeldRow held = openHeldRow();
    if (held == HeldRow::Same) {
        return true;
    }
    // The write is abandoned before the refusal, which shows a message and reads the store again
    // to redraw the list.
    unit.abandon();
    refuseHeldRow(held);
    return false;
}

RegisterScreen::HeldRow RegisterScreen::openHeldRow() {
    DataStore& store = context_.store;
    // The store is not opened here: the select runs in the caller's write unit. With no held key
    // it still runs with 0, and Removed is reported.
    store.openRecordSet(heldRowSelect(), CursorUse::Lookup, {heldKey_.value_or(0)});
    const RecordSet& rs = store.rs();
    if (!heldKey_ || rs.eof()) {
        return HeldRow::Removed;
    }
    // With nothing remembered, any row still stored counts as Same.
    if (shown_ && shownTexts(rs) != *shown_) {
        return HeldRow::Changed;
    }
    return HeldRow::Same;
}

void RegisterScreen::refuseHeldRow(HeldRow state) {
    if (state == HeldRow::Same || !heldKey_) {
        return;
    }
    const qint64 key = *heldKey_;
    context_.prompt.tell(
        state == HeldRow::Changed ? changedElsewhereMessage() : removedElsewhereMessage(),
        MessageIcon::Exclamation);
    // The message comes before the redraw, which reloads the row and either chooses it again or
    // clears the form.
    showStoredAgain(key, state);
}

void RegisterScreen::showStoredAgain(qint64 key, HeldRow state) {
    // The row as now stored is put back into the list, or taken out when it is gone.
    reloadList(key);
    ControlState& list = form_[list_];
    const QString keyText = QString::number(key);
    list.selectedRow = -1;
    // Only a changed row is chosen again. A removed one leaves no selection, and the form is
    // cleared through Cmdlimpar_Click.
    for (size_t i = 0; state == HeldRow::Changed && i < list.rows.size(); ++i) {
        if (list.rows[i].value(0) == keyText) {
            list.selectedRow = static_cast<int>(i);
            break;
        }
    }
    if (list.selectedRow >= 0) {
        listRowChosen();
    } else {
        Cmdlimpar_Click();
    }
}

void RegisterScreen::reloadList(qint64 key) {
    putListRow(key, readListRow(heldRowSelect(), {key}));
}

void RegisterScreen::emptyFields(const QStringList& fields) {
    for (const QString& field : fields) {
        form_.setText(field, QString());
    }
    // Dropping the selection and held row makes alter and delete ask for a row to be chosen first.
    form_[list_].selectedRow = -1;
    heldKey_.reset();
    shown_.reset();
}

void RegisterScreen::writeFields(RecordSet& rs, const std::vector<ColumnSource>& sources) const {
    // Each pair copies a field's text into its column of the current record, so the record set
    // must already be on the row being written.
    for (const auto& [column, field] : sources) {
        rs.setField(column, form_.text(field));
    }
}

bool RegisterScreen::alterHeldRow(const QString& chooseFirst,
                                  const std::vector<ColumnSource>& sources,
                                  const std::function<void(RecordSet&)>& beforeWrite) {
    if (!heldKey_) {
        context_.prompt.tell(chooseFirst, MessageIcon::Information);
        return false;
    }
    DataStore& store = context_.store;
    WriteUnit unit(store);
    // On success store.rs() is on the held row and has matched what was shown.
    if (!beginHeldRowWrite(unit)) {
        return false;
    }
    RecordSet& rs = store.rs();
    if (beforeWrite) {
        // beforeWrite runs before the fields are written, so a column also listed in sources ends
        // with the field's text.
        beforeWrite(rs);
    }
    writeFields(rs, sources);
    rs.update();
    unit.commit();
    context_.prompt.tell(QStringLiteral("Alteração efetuada com sucesso!!"),
                         MessageIcon::Information);
    return true;
}

bool RegisterScreen::askAndDeleteHeldRow(const QString& question, const QString& chooseFirst,
                                         const QString& nameField, const QString& deletedPrefix) {
    if (!heldKey_) {
        context_.prompt.tell(chooseFirst, MessageIcon::Information);
        return false;
    }
    // The question's default answer is No.
    if (!context_.prompt.ask(question, MessageIcon::None, MessageAnswer::No)) {
        return false;
    }
    DataStore& store = context_.store;
    WriteUnit unit(store);
    // Delete does not compare with shown_: a row changed elsewhere is still deleted as long as it
    // exists.
    store.openRecordSet(heldRowSelect(), CursorUse::Lookup, {*heldKey_});
    RecordSet& rs = store.rs();
    const bool found = !rs.eof();
    if (found) {
        rs.deleteCurrent();
        unit.commit();
    } else {
        unit.abandon();
    }
    if (!found) {
        // Deleted meanwhile on another station: no success is claimed for it.
        refuseHeldRow(HeldRow::Removed);
        return false;
    }
    // Once deleted, the row is no longer held, yet the name field still holds its name for the
    // message below.
    heldKey_.reset();
    shown_.reset();
    context_.prompt.tell(
        deletedPrefix + form_.text(nameField) + QStringLiteral(" efetuada com sucesso"),
        MessageIcon::Exclamation);
    return true;
}

bool RegisterScreen::refuseBlank(const QString& field, const QString& message) {
    // A text of blanks only counts as blank.
    if (!form_.text(field).trimmed().isEmpty()) {
        return false;
    }
    context_.prompt.tell(message, MessageIcon::Critical);
    form_.setFocus(field);
    return true;
}

void RegisterScreen::readChurchName(const QString& field) {
    DataStore& store = context_.store;
    store.AbreDB();
    // The name of the register's last row, the one a walk through every row ends on; an
    // empty register leaves the field as it is.
    store.openRecordSet(QStringLiteral("SELECT Igreja FROM TbIgrejas ORDER BY Codigo DESC LIMIT 1"),
                        CursorUse::List);
    RecordSet& rs = store.rs();
    if (!rs.eof()) {
        form_.setText(field, rs.text(QStringLiteral("Igreja")));
    }
    store.FechaDB();
}

QString RegisterScreen::currentYear() const {
    return QString::number(context_.today().year());
}

void RegisterScreen::listHeaderClicked(int column) {
    if (column < 0 || column >= static_cast<int>(columns_.size())) {
        return;
    }
    // Clicking the sorted column again flips its direction; a different column starts ascending.
    sortAscending_ = column == sortColumn_ ? !sortAscending_ : true;
    sortColumn_ = column;
    sortRows();
}

void RegisterScreen::sortRows() {
    sortListRows(form_[list_], sortColumn_, sortAscending_);
}

std::optional<MemberEntry> RegisterScreen::chosenEntry(const std::vector<MemberEntry>& entries,
                                                       const QString& combo,
                                                       const QString& emptyMessage,
                                                       const QString& notListed) {
    const ControlState& box = form_[combo];
    const QString text = box.text.trimmed();
    // entriesNamed gets the untrimmed text; the trimmed copy serves only the empty check and the
    // messages.
    const std::vector<size_t> named = entriesNamed(entries, box.currentIndex, box.text);
    // Exactly one matching entry is the choice. None or several give a message and put the focus
    // back in the box.
    if (named.size() == 1) {
        return entries.at(named.front());
    }
    if (text.isEmpty()) {
        context_.prompt.tell(emptyMessage, MessageIcon::Exclamation);
    } else if (named.empty()) {
        // notListed is a format string whose %1 takes the trimmed typed text.
        context_.prompt.tell(notListed.arg(text), MessageIcon::Exclamation);
    } else {
        context_.prompt.tell(QStringLiteral("Há mais de um membro com o nome ") + text +
                                 QStringLiteral(". Escolha na lista o membro certo."),
                             MessageIcon::Exclamation);
    }
    form_.setFocus(combo);
    return std::nullopt;
}

}  // namespace velorina
