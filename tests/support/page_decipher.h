#pragma once

#include "keys/secret_bytes.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace velorina::testing {

// One page of a database file as the engine wrote it before enciphering it.
struct PlainPage {
    quint32 number = 0;  // 1 for the file's first page
    QByteArray bytes;    // the deciphered part of the page (all but the reserve, the salt)
};

// Every page of a database file enciphered with a raw church key (x'…'), deciphered with
// the key's bytes as the engine's AES-256-CBC key, each with the IV kept in its reserve:
// every page, free pages and pages the engine no longer uses included. The page size and
// reserve are read from the first page. Empty when the file is missing or the key does not
// decipher it.
std::vector<PlainPage> decipherDatabasePages(const QString& path, const SecretBytes& key);

// Every page image kept in a rollback journal of that file (path-journal), deciphered the
// same way; pageSize and reserve are the file's. Empty when there is no journal.
std::vector<PlainPage> decipherJournalPages(const QString& journalPath, const SecretBytes& key,
                                            int pageSize, int reserve);

// The page size and reserve of a file enciphered with key; {0, 0} when they cannot be read.
struct PageLayout {
    int pageSize = 0;
    int reserve = 0;
};
PageLayout pageLayoutOf(const QString& path, const SecretBytes& key);

}  // namespace velorina::testing
