#pragma once

#include <QString>
#include <QStringList>

namespace velorina {

// A name as a search compares it: letter case and accents aside ("João" and "JOAO" alike).
QString searchKey(const QString& name);

// Whether a name holds the typed text anywhere in it, case and accents aside. Empty typed
// text is in every name.
bool nameHolds(const QString& name, const QString& typed);

// The entry a short list's typed text stands for: the entry it is, else the first entry it
// begins, case and accents aside ("abr" is "ABRIL"); -1 when it is neither (and for an empty
// text).
int entryTypedAs(const QStringList& entries, const QString& typed);

}  // namespace velorina
