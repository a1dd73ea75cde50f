/*
 * Adds users, changes and checks their passwords, and keeps each user's church-key slot in step
 * with the user's row in TBSenha. A new password first goes through giveSlot, which writes the
 * slot to the local slot file or to the server's table. Only after that is the Argon2id hash
 * stored in TBSenha, inside a write unit. Checking a password upgrades a clear stored value to a
 * hash, and protectClearPasswords converts every clear row at once.
 */
#include "app/user_accounts.h"

#include "app/form.h"
#include "app/password_hash.h"
#include "app/server_church_key.h"
#include "data/data_store.h"
#include "data/db_error.h"
#include "data/sqlite_connection.h"
#include "data/write_unit.h"
#include "keys/church_key.h"
#include "keys/password_rule.h"
#include "keys/slot_file.h"
#include "keys/slot_file_store.h"

#include <stdexcept>

#include <utility>
#include <vector>

namespace velorina {

std::optional<UserAccounts::Refusal> UserAccounts::checkNewUser(const QString& name,
                                                                const QString& password,
                                                                const QString& confirmation) {
    // The checks run in order (name, password rule, confirmation), and the first failure is
    // returned; focus names the box registerFromForm refocuses, and a mismatch leaves the focus
    // alone.
    if (name.isEmpty()) {
        return Refusal{QStringLiteral("Você deve informar o nome do Usuario!"),
                       MessageIcon::Exclamation, QStringLiteral("name")};
    }
    const QString refusal = passwordRefusal(password);
    if (!refusal.isEmpty()) {
        return Refusal{refusal, MessageIcon::Exclamation, QStringLiteral("password")};
    }
    if (password != confirmation) {
        return Refusal{QStringLiteral("Divergência entre as senhas digitadas"),
                       MessageIcon::Information, QString()};
    }
    return std::nullopt;
}

// The slot file is written before the user's row: the slot is what lets the user in, and
// it is replaced whole, so a kill leaves the old password or the new one, never both.
void UserAccounts::giveSlot(const QString& name, const QString& password) {
    const ChurchKey* key = store_.churchKey();
    if (key == nullptr) {
        return;  // an older file, or a server whose key this user cannot open
    }
    // On the server the slots are read, changed and written back whole; when the server holds no
    // readable slots, nothing is given and nothing is thrown.
    if (store_.onServer()) {
        std::optional<SlotFile> serverSlots = readServerSlots(store_);
        if (!serverSlots) {
            return;
        }
        const QString failure = serverSlots->setUserSlot(name, password, *key, store_.slotCost());
        if (!failure.isEmpty()) {
            throw std::runtime_error(failure.toStdString());
        }
        writeServerSlots(store_, *serverSlots);
        return;
    }
    const QString path = slotFilePathFor(store_.databasePath());
    SlotFileReading keySlots = readSlotFile(path);
    // Locally the slot file must be readable, or the change stops with a throw before TBSenha is
    // touched.
    if (!keySlots.read()) {
        throw std::runtime_error(keySlots.message().toStdString());
    }
    QString failure = keySlots.file.setUserSlot(name, password, *key, store_.slotCost());
    // The file is written only when the slot was set, and either failure's text is thrown.
    if (failure.isEmpty()) {
        failure = writeSlotFile(path, keySlots.file);
    }
    if (!failure.isEmpty()) {
        throw std::runtime_error(failure.toStdString());
    }
}

void UserAccounts::removeSlot(const QString& name) {
    // Without a church key there are no slots to remove.
    if (store_.churchKey() == nullptr) {
        return;
    }
    if (store_.onServer()) {
        std::optional<SlotFile> keySlots = readServerSlots(store_);
        if (keySlots && keySlots->removeUser(name)) {
            writeServerSlots(store_, *keySlots);
        }
        return;
    }
    const QString path = slotFilePathFor(store_.databasePath());
    SlotFileReading keySlots = readSlotFile(path);
    // A slot file that cannot be read, or that has no slot under this name, is left as it is; only
    // an actual removal is written back.
    if (keySlots.read() && keySlots.file.removeUser(name)) {
        const QString failure = writeSlotFile(path, keySlots.file);
        if (!failure.isEmpty()) {
            throw std::runtime_error(failure.toStdString());
        }
    }
}

qint64 UserAccounts::addUser(const QString& name, const QString& password) {
    // giveSlot runs first, so a slot that fails throws before any row is added.
    giveSlot(name, password);
    const QString hash = hashPassword(password);
    WriteUnit unit(store_);
    store_.openRecordSet(QStringLiteral("TBSenha"), CursorUse::Lookup);
    RecordSet& rs = store_.rs();
    rs.addNew();
    rs.setField(1, name + QString());
    rs.setField(2, hash);
    rs.update();
    // Field 0 is read after update and returned as the code the table gave the new row.
    const qint64 code = rs.value(0).toLongLong();
    unit.commit();
    return code;
}

bool UserAccounts::setPassword(qint64 code, const QString& password) {
    // The slot needs the user's name, so with a church key the name is read first in its own
    // opening; a code with no row returns false before any slot changes.
    if (store_.churchKey() != nullptr) {
        store_.AbreDB();
        store_.openRecordSet(QStringLiteral("Select Usuario from TBSenha where Codigo = ?"),
                             CursorUse::Lookup, {code});
        const QString name =
            store_.rs().eof() ? QString() : store_.rs().text(QStringLiteral("Usuario"));
        store_.FechaDB();
        if (name.isEmpty()) {
            return false;
        }
        giveSlot(name, password);
    }
    const QString hash = hashPassword(password);
    WriteUnit unit(store_);
    store_.openRecordSet(QStringLiteral("Select * from TBSenha where Codigo = ?"),
                         CursorUse::Lookup, {code});
    RecordSet& rs = store_.rs();
    // A code with no row changes nothing; the unit is committed either way and found comes back
    // false.
    const bool found = !rs.eof();
    if (found) {
        rs.setField(2, hash);
        rs.update();
    }
    unit.commit();
    return found;
}

bool UserAccounts::passwordIsRight(qint64 code, const QString& typed) {
    store_.AbreDB();
    store_.openRecordSet(QStringLiteral("Select * from TBSenha where Codigo = ?"),
                         CursorUse::Lookup, {code});
    const bool found = !store_.rs().eof();
    const QString stored = found ? store_.rs().text(QStringLiteral("senha")) : QString();
    store_.FechaDB();
    bool needsRehash = false;
    const bool right = found && passwordMatches(typed, stored, &needsRehash);
    // A clear stored value that matched sets needsRehash, and setPassword stores the password
    // again as a hash.
    if (right && needsRehash) {
        try {
            setPassword(code, typed);
        } catch (const DbError&) {
            // A file that cannot be written keeps the password as it is; the opening upkeep
            // has already told the user why.
            store_.abandonUnitOfWork();
        }
    }
    return right;
}

// The clear passwords are read in a read unit; only when there are any is a write unit taken
// to replace them, each only while it is still the clear text read.
int UserAccounts::protectClearPasswords() {
    std::vector<std::pair<qint64, QString>> clear;
    store_.AbreDB();
    {
        Statement rows =
            store_.connection().prepare(QStringLiteral("SELECT Codigo, senha FROM TBSenha"));
        rows.bind({});
        while (rows.step()) {
            const QString stored = rows.value(1).toString();
            if (!isPasswordHash(stored)) {
                clear.emplace_back(rows.value(0).toLongLong(), stored);
            }
        }
    }
    store_.FechaDB();
    if (!clear.empty()) {
        WriteUnit unit(store_);
        Connection& connection = store_.connection();
        Statement update = connection.prepare(
            QStringLiteral("UPDATE TBSenha SET senha = ? WHERE Codigo = ? AND senha = ?"));
        for (const auto& [code, password] : clear) {
            update.bind({hashPassword(password.toLower()), code, password});
            // The statement is stepped until done, then reset so it can be bound again for the
            // next row.
            while (update.step()) {
            }
            update.reset();
        }
        unit.commit();
    }
    // The count is of the clear rows read, not of the rows the update changed.
    return static_cast<int>(clear.size());
}

bool UserAccounts::registerFromForm(Form& form, Prompt& prompt) {
    const QString name = form.text(QStringLiteral("txtnovousuario"));
    const QString password = form.text(QStringLiteral("txtsenhanovo"));
    if (const auto refusal =
            checkNewUser(name, password, form.text(QStringLiteral("txtconfirmasenhanovo")))) {
        prompt.tell(refusal->message, refusal->icon);
        // The focus tag from checkNewUser picks the box: "name" gives txtnovousuario, "password"
        // gives txtsenhanovo.
        if (refusal->focus == u"name") {
            form.setFocus(QStringLiteral("txtnovousuario"));
        } else if (refusal->focus == u"password") {
            form.setFocus(QStringLiteral("txtsenhanovo"));
        }
        return false;
    }
    // addUser can throw from giveSlot or from the write; nothing here catches it, so the success
    // message is told only after the row is stored.
    addUser(name, password);
    prompt.tell(registeredMessage(name), MessageIcon::Exclamation);
    return true;
}

QString UserAccounts::registeredMessage(const QString& name) {
    return QStringLiteral("Cadastro do Usuario ") + name + QStringLiteral(" efetuado com sucesso");
}

void lowerCaseKeepingCaret(ControlState& field) {
    // The caret is read before the text changes and written back afterwards, so lowering the text
    // keeps the typist's position.
    const int caret = field.caret;
    field.text = field.text.toLower();
    field.caret = caret;
}

}  // namespace velorina
