#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace velorina {

// The keys a database file was enciphered with before each church had its own: the key
// velorina.ini names, the key every copy of the program shipped with, and no key at all
// (the fresh database a build or a package ships holds no one's data and is not
// enciphered). Such a file is moved to the church's own key at the first login.
QStringList olderFileKeys(const QString& programFolder);

// The older key that opens the file at path, or nothing when none does (the file has its
// church's key, is damaged, or is missing).
std::optional<QString> olderKeyOpening(const QString& path, const QString& programFolder);

}  // namespace velorina
