#pragma once

#include "data/database_export.h"
#include "keys/recovery_code.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velorina {

class DataStore;

// What giving the church a new key came to.
struct ChurchKeyRenewal {
    bool done = false;
    QString message;                   // why not, in the secretary's words
    std::optional<RecoveryCode> code;  // the new recovery code, shown once
    QStringList damagedUsers;          // users whose slot could not take the new key
};

// Gives the church a new key and recovery code in place of the ones in use, for when the
// code was lost or seen by someone who should not have it. Needs the church key open (a
// user logged in). The new key is sealed to every user's public key, so no password is
// asked; the database and its copies in BKP/ are written afresh under it
// (church_key_change.h). A copy kept elsewhere still opens only with the older code.
ChurchKeyRenewal renewChurchKey(DataStore& store, const ExportProgress& progress = {});

}  // namespace velorina
