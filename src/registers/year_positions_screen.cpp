/*
 * Serves screens that keep one set of officers per year, in a table whose columns after the key
 * follow setup.fields in order, the last two being the minute and the year. Choosing a year runs
 * showYear, which reads the matching rows into the records list and fills the fields from the
 * first row. That record's key, and the year it was shown for, are what Alter later rewrites.
 * Register appends a new row and shows it again by key, and Clear drops the held key; subclasses
 * supply loadPresentList and the combos' choices.
 */
#include "registers/year_positions_screen.h"

#include "data/data_store.h"
#include "data/prompt.h"
#include "data/text_compare.h"
#include "data/write_unit.h"
#include "registers/minute_entries.h"

namespace velorina {

YearPositionsScreen::YearPositionsScreen(const QString& name, ProgramContext& context, QString list,
                                         std::vector<RegisterColumn> columns, YearPositions setup)
    : RegisterScreen(name, context, setup.table, std::move(list), std::move(columns),
                     {QStringLiteral("cmdCadastroConselho"), QStringLiteral("cmdAlterarConselho"),
                      QString(), QStringLiteral("Cmdlimpar")}),
      setup_(std::move(setup)) {}

QStringList YearPositionsScreen::positionFields() const {
    // Drops the last two fields, minute and year: six council fields give four positions, and five
    // board fields give three.
    return setup_.fields.mid(0, setup_.fields.size() - 2);
}

void YearPositionsScreen::offerMinutes() {
    setItems(kMinute, recordedMinuteEntries(context_.store, setup_.minuteBody));
}

QString YearPositionsScreen::storedText(const QString& field) const {
    // The minute combo's chosen text is converted by chosenMinuteText before storing; every other
    // field is stored as shown.
    return field == kMinute ? chosenMinuteText(form_.text(field)) : form_.text(field);
}

void YearPositionsScreen::emptyPositions() {
    for (const QString& field : positionFields()) {
        form_.setText(field, QString());
        // The index is reset too, so no combo entry stays selected; the year field is left alone.
        form_[field].currentIndex = -1;
    }
    form_.setText(kMinute, QString());
}

void YearPositionsScreen::controlEvent(const QString& control) {
    if (control == kYear || control == kShow) {
        trap(control + QStringLiteral("_Click"), [this] { showYear(); });
    }
}

void YearPositionsScreen::showYear() {
    const QString year = form_.text(kYear);
    if (setup_.yearByPrefix) {
        showFirstRecord(
            QStringLiteral("Select * from %1 where Ano like ? ESCAPE '\\'").arg(setup_.table),
            {likePrefixPattern(year)});
    } else {
        showFirstRecord(QStringLiteral("Select * from %1 where Ano = ?").arg(setup_.table), {year});
    }
}

void YearPositionsScreen::openOnCurrentYear() {
    form_.setText(kYear, currentYear());
    form_[kYear].currentIndex = -1;
    showYear();
}

void YearPositionsScreen::showFirstRecord(const QString& sql, const QVariantList& params) {
    // Everything held is dropped first, so a year with no record, or a key that is not a number,
    // leaves Alter refusing.
    emptyPositions();
    shownKey_.reset();
    holdKey(std::nullopt);
    shownYear_.clear();
    form_.setText(kKey, QString());
    DataStore& store = context_.store;
    store.AbreDB();
    store.openRecordSet(sql, CursorUse::List, params);
    std::vector<QStringList> read;
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        read.push_back(shownTexts(rs));
    }
    store.FechaDB();
    // Every matching row is listed, but only the first fills the fields.
    form_[setup_.recordsList].setRows(read);
    if (read.empty()) {
        // A year with no record is one to register.
        setButtons(true, false, {});
        return;
    }
    const QStringList& record = read.front();
    form_.setText(kKey, record.value(0));
    for (int i = 0; i < setup_.fields.size(); ++i) {
        // Cell 0 is the key, so field i takes cell i + 1.
        form_.setText(setup_.fields.at(i), record.value(i + 1));
    }
    bool number = false;
    const qint64 key = record.value(0).toLongLong(&number);
    if (number) {
        shownKey_ = key;
        shownYear_ = form_.text(kYear);
        holdKey(key);
        rememberShown(record);
    }
    // Also reached when the key was not a number; then no key is held and the buttons are left as
    // they were.
    followShownRecord();
}

// The key and the columns the fields are written to, in column order.
QStringList YearPositionsScreen::shownTexts(const RecordSet& rs) const {
    // Columns are read by position, not by name. Example: six fields give seven cells, columns 0
    // to 6.
    QStringList cells{rs.text(0)};
    for (int position = 1; position <= setup_.fields.size(); ++position) {
        cells << rs.text(position);
    }
    return cells;
}

// The year's record as now stored, or the next one of the year when it is gone.
void YearPositionsScreen::showStoredAgain(qint64 key, HeldRow state) {
    static_cast<void>(key);
    static_cast<void>(state);
    loadPresentList();
    showYear();
}

void YearPositionsScreen::followShownRecord() {
    // With a record and a president shown, Register goes off and Alter on; otherwise the buttons
    // stay as they were.
    if (shownKey_ && !form_.text(kPresident).isEmpty()) {
        setButtons(false, true, {});
    }
}

void YearPositionsScreen::Cadastrar_Click() {
    trap(buttons().registerName + QStringLiteral("_Click"), [this] {
        for (const QString& field : positionFields()) {
            // Positions are checked in field order, and the first empty one stops Register; the
            // year field is not checked.
            if (form_.text(field).isEmpty()) {
                context_.prompt.tell(setup_.missingPositions, setup_.checkIcon);
                return;
            }
        }
        if (form_.text(kMinute).isEmpty()) {
            context_.prompt.tell(QStringLiteral("Você precisa informar o número da ata"),
                                 setup_.checkIcon);
            return;
        }
        DataStore& store = context_.store;
        WriteUnit unit(store);
        store.openRecordSet(QStringLiteral("Select * from %1").arg(setup_.table),
                            CursorUse::Lookup);
        RecordSet& rs = store.rs();
        rs.addNew();
        for (int i = 0; i < setup_.fields.size(); ++i) {
            rs.setField(i + 1, storedText(setup_.fields.at(i)));
        }
        rs.update();
        // The new key is read after update and before commit.
        const QVariant key = rs.value(0);
        unit.commit();
        context_.prompt.tell(setup_.registered, MessageIcon::Exclamation);
        loadPresentList();
        // The record just registered is shown by its key (a year may hold an older one too),
        // so Alter works on it and Register waits for another year or Clear.
        showFirstRecord(QStringLiteral("Select * from %1 where Codigo = ?").arg(setup_.table),
                        {key});
    });
}

// Alter rewrites only the record shown for the year chosen: with no record shown (none
// for that year, fields cleared, or another year typed since) it writes nothing.
void YearPositionsScreen::Alterar_Click() {
    trap(buttons().alterName + QStringLiteral("_Click"), [this] {
        if (!shownKey_ || form_.text(kYear) != shownYear_) {
            context_.prompt.tell(kNoRecord, MessageIcon::Information);
            return;
        }
        DataStore& store = context_.store;
        WriteUnit unit(store);
        // On a false result nothing is written here and the unit is left uncommitted.
        if (!beginHeldRowWrite(unit)) {
            return;
        }
        RecordSet& rs = store.rs();
        for (int i = 0; i < setup_.fields.size(); ++i) {
            rs.setField(i + 1, storedText(setup_.fields.at(i)));
        }
        rs.update();
        unit.commit();
        context_.prompt.tell(setup_.altered, MessageIcon::Exclamation);
        loadPresentList();
        showYear();
        // Set after showYear, so the buttons end with Register on and Alter off even when showYear
        // offered Alter.
        setButtons(true, false, {});
    });
}

void YearPositionsScreen::Cmdlimpar_Click() {
    trap(QStringLiteral("Cmdlimpar_Click"), [this] {
        emptyPositions();
        shownKey_.reset();
        holdKey(std::nullopt);
        // The year text, shownYear_ and the records list are kept; with shownKey_ reset, Alter
        // refuses until a year is shown again.
        form_.setText(kKey, QString());
        loadPresentList();
        setButtons(true, false, {});
    });
}

}  // namespace velorina
