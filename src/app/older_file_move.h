#pragma once

#include "data/database_export.h"
#include "keys/recovery_code.h"
#include "keys/slot_file.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velorina {

class DataStore;

// What moving an older file to the church's own key came to.
struct OlderFileMove {
    bool done = false;
    QString message;                   // why not, in the secretary's words
    std::optional<RecoveryCode> code;  // the new recovery code, shown once and printed
    QStringList awaitingUsers;         // users who must ask for a new password
};

// Moves the database file, opened now with an older key (see older_file_keys.h), to a new
// church key drawn at random (see church_key_change.h for the steps). Every user in
// passwords gets a slot opened by that password (the user who logged in, and those whose
// password the file still holds in clear); the other users of allUsers wait for a new
// password.
OlderFileMove moveToChurchKey(DataStore& store, const QString& churchName,
                              const QList<NewPassword>& passwords, const QStringList& allUsers,
                              const ExportProgress& progress = {});

}  // namespace velorina
