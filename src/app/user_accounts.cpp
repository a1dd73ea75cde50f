#include "app/user_accounts.h"

#include "app/form.h"
#include "app/password_hash.h"
#include "data/data_store.h"
#include "data/db_error.h"
#include "data/sqlite_connection.h"

#include <utility>
#include <vector>

namespace velorina {

std::optional<UserAccounts::Refusal> UserAccounts::checkNewUser(const QString& name,
                                                                const QString& password,
                                                                const QString& confirmation) {
    if (name.isEmpty()) {
        return Refusal{QStringLiteral("Você deve informar o nome do Usuario!"),
                       MessageIcon::Exclamation, QStringLiteral("name")};
    }
    if (password != confirmation) {
        return Refusal{QStringLiteral("Divergência entre as senhas digitadas"),
                       MessageIcon::Information, QString()};
    }
    return std::nullopt;
}

qint64 UserAccounts::addUser(const QString& name, const QString& password) {
    const QString hash = hashPassword(password);
    store_.AbreDB();
    store_.openRecordSet(QStringLiteral("TBSenha"), CursorUse::Lookup);
    RecordSet& rs = store_.rs();
    rs.addNew();
    rs.setField(1, name + QString());
    rs.setField(2, hash);
    rs.update();
    const qint64 code = rs.value(0).toLongLong();
    store_.FechaDB();
    return code;
}

bool UserAccounts::setPassword(qint64 code, const QString& password) {
    const QString hash = hashPassword(password);
    store_.AbreDB();
    store_.openRecordSet(QStringLiteral("Select * from TBSenha where Codigo = ?"),
                         CursorUse::Lookup, {code});
    RecordSet& rs = store_.rs();
    const bool found = !rs.eof();
    if (found) {
        rs.setField(2, hash);
        rs.update();
    }
    store_.FechaDB();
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

int UserAccounts::protectClearPasswords() {
    store_.AbreDB();
    Connection& connection = store_.connection();
    std::vector<std::pair<qint64, QString>> clear;
    {
        Statement rows = connection.prepare(QStringLiteral("SELECT Codigo, senha FROM TBSenha"));
        rows.bind({});
        while (rows.step()) {
            const QString stored = rows.value(1).toString();
            if (!isPasswordHash(stored)) {
                clear.emplace_back(rows.value(0).toLongLong(), stored);
            }
        }
    }
    if (!clear.empty()) {
        connection.execute(QStringLiteral("PRAGMA secure_delete = ON"));
        Statement update =
            connection.prepare(QStringLiteral("UPDATE TBSenha SET senha = ? WHERE Codigo = ?"));
        for (const auto& [code, password] : clear) {
            update.bind({hashPassword(password.toLower()), code});
            while (update.step()) {
            }
            update.reset();
        }
    }
    store_.FechaDB();
    if (!clear.empty()) {
        store_.AbreDB();
        store_.connection().execute(QStringLiteral("PRAGMA secure_delete = OFF"));
        store_.FechaDB();
    }
    return static_cast<int>(clear.size());
}

bool UserAccounts::registerFromForm(Form& form, Prompt& prompt) {
    const QString name = form.text(QStringLiteral("txtnovousuario"));
    const QString password = form.text(QStringLiteral("txtsenhanovo"));
    if (const auto refusal =
            checkNewUser(name, password, form.text(QStringLiteral("txtconfirmasenhanovo")))) {
        prompt.tell(refusal->message, refusal->icon);
        if (refusal->focus == u"name") {
            form.setFocus(QStringLiteral("txtnovousuario"));
        }
        return false;
    }
    addUser(name, password);
    prompt.tell(registeredMessage(name), MessageIcon::Exclamation);
    return true;
}

QString UserAccounts::registeredMessage(const QString& name) {
    return QStringLiteral("Cadastro do Usuario ") + name + QStringLiteral(" efetuado com sucesso");
}

void lowerCaseKeepingCaret(ControlState& field) {
    const int caret = field.caret;
    field.text = field.text.toLower();
    field.caret = caret;
}

}  // namespace velorina
