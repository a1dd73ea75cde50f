#pragma once

#include "data/prompt.h"

#include <QString>

#include <optional>

namespace velorina {

class DataStore;
class Form;

// The users who may log in (TBSenha): checks and writes shared by the login screen's
// first-user offer and the users screen.
class UserAccounts {
  public:
    explicit UserAccounts(DataStore& store) : store_(store) {}

    struct Refusal {
        QString message;
        MessageIcon icon;
        QString focus;  // the field to go back to ("name", "confirmation" or empty)
    };
    // The checks made before a user is registered, in their order.
    static std::optional<Refusal> checkNewUser(const QString& name, const QString& password,
                                               const QString& confirmation);

    // Adds a user; the password is stored as a hash, and once the church's key is open the
    // user gets a slot opened by it. Returns the new user's code.
    qint64 addUser(const QString& name, const QString& password);
    // Replaces the stored password of the user with this code by a hash of password. False
    // when no user has that code (deleted meanwhile on another station).
    bool setPassword(qint64 code, const QString& password);

    // True when typed is the password of the user with this code, asked of the store each
    // time: no screen keeps stored passwords or their hashes. A clear-text password that
    // is still stored and matches is replaced by its hash.
    bool passwordIsRight(qint64 code, const QString& typed);

    // The upkeep made as the database is opened: every password an older file keeps in
    // clear text is replaced by the hash of its lower-case form (passwords are typed in
    // lower case), all in one unit of work, and the clear text is overwritten rather than
    // left in the file's free space. Returns how many were replaced. Throws DbError.
    int protectClearPasswords();

    // Takes the user's slot out of the slot file (a deleted user). A slot file the user
    // copied before is not revoked by this: a change of the church's key does that.
    void removeSlot(const QString& name);

    static QString registeredMessage(const QString& name);

    // Registers the user typed into the fields txtnovousuario, txtsenhanovo and
    // txtconfirmasenhanovo of form: the checks in order with their messages, then the row
    // and the success message. False when a check refused the user.
    bool registerFromForm(Form& form, Prompt& prompt);

  private:
    // Gives the user a slot opened by password, once the church's key is open.
    void giveSlot(const QString& name, const QString& password);

    DataStore& store_;
};

// Lower-cases a field's text as it is typed, keeping the caret where it was.
struct ControlState;
void lowerCaseKeepingCaret(ControlState& field);

}  // namespace velorina
