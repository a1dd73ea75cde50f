#pragma once

#include "keys/recovery_code.h"
#include "keys/slot_file.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace velorina {

class DataStore;

// What using the recovery code came to: done, or why not in the secretary's words
// (nothing was changed then).
struct CodeUse {
    bool done = false;
    QString message;
};

// Puts a copy of the church's database, enciphered with the key of code, in this
// computer's database's place (see restoreDatabaseWithKey): written afresh under the
// station's church key, or under the code's key on a computer that has none yet. With a
// user given, the slot file is made anew from the code: that user gets a slot opened by
// the password (and a hash of it in TBSenha, added when the copy has no such user), and
// the copy's other users wait for a new password. Without one, the station keeps its slot
// file. On success the store opens the file with the church key.
CodeUse restoreCopyWithCode(DataStore& store, const QString& copy, const RecoveryCode& code,
                            const NewPassword& user = {});

// A new slot file for this computer's database, made from the recovery code alone when the
// slot file was lost or damaged: refused when the code does not open the database. The
// user gets a slot opened by the password, the other users wait for a new password. On
// success the store opens the file with the church key.
CodeUse rebuildSlotsWithCode(DataStore& store, const RecoveryCode& code, const NewPassword& user);

// Whether the database at start looks enciphered with a church key whose slot file was
// lost: the file is there, in whole pages, with no slot file beside it, and no older key
// opens it. Only the recovery code opens it then.
bool slotFileLost(const QString& databasePath, const QString& programFolder);

// The recovery code kept sealed in the database (TBChaveIgreja), for a logged-in user who
// retyped their password: the slot file must open the church key with it, and that key
// must be the one the store has open. Nothing when the password is wrong or no code is
// kept; why, in the secretary's words, in refusal.
std::optional<RecoveryCode> keptRecoveryCode(const DataStore& store, const QString& userName,
                                             QStringView password, QString* refusal);

}  // namespace velorina
