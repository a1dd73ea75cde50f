#pragma once

#include "data/database_export.h"

#include <QString>
#include <QStringList>

namespace velorina {

class ChurchKey;
class DataStore;
class RecoveryCode;
class SlotFile;

// What writing the database under a new church key came to: done, or why not in the
// secretary's words (nothing was changed then).
struct KeyChangeOutcome {
    bool done = false;
    QString message;
};

// Writes the database file, now enciphered with oldKeyText, afresh under newKey, and puts
// keySlots (which must hold newKey) in place as the file's slot file. The recovery code is
// kept in the new file sealed under newKey. Under the station lock held alone: refused
// while another copy of the program has the file open, or when the disk has no room.
//
// The steps keep a database whole at any kill:
//   1. the new file is written beside the database, synced and checked (database_export.h),
//      and the id of its key written beside it;
//   2. the slot file is replaced: from here on the change counts as made;
//   3. the new file is renamed over the database;
//   4. the copies in BKP/ and the kept ".anterior" file are written afresh under newKey.
// finishInterruptedKeyChange completes steps 3 and 4 at the next start, or removes a new
// file whose slot file was never written.
// From step 3 on the store opens the file with newKey.
KeyChangeOutcome writeUnderNewKey(DataStore& store, const QString& oldKeyText,
                                  const ChurchKey& newKey, const RecoveryCode& code,
                                  const SlotFile& keySlots, const ExportProgress& progress = {});

// At the start, before any key is known: a new file whose key the slot file names is put in
// the database's place (step 3 above); any other is removed.
void finishInterruptedKeyChange(const QString& databasePath);

// After a login opened the church key: the copies a change cut short left under the older
// key are written afresh under the church key (step 4 above). Nothing to do when no change
// was cut short.
void finishCopiesUnderOlderKey(DataStore& store);

// The file written beside the database during a change of key, and where the id of its key
// is kept meanwhile.
QString newKeyFilePath(const QString& databasePath);
QString newKeyIdPath(const QString& databasePath);
// The note a change leaves until its copies are written afresh: the older key, sealed under
// the new one.
QString olderKeyNotePath(const QString& databasePath);

}  // namespace velorina
