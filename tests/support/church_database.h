#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace velorina {
class Connection;
}

namespace velorina::testing {

// Puts in a program folder a database file (over any there) with a record of every kind: every
// table the upgrades make, the report fixtures (church, congregations, members in every standing,
// movements, pastors, officers), the awkward values of transfer/every_record.sql, and rows
// made from the column types in every table still empty (one with values, one all NULL,
// one of empty texts). The database is made once per test program and copied; the folder
// names no server, so a store on it works on that file.
void fillWithEveryKindOfRecord(const QString& programFolder);

// One table as stored: its name, its columns with their types, and its rows in the order
// the table keeps them (by auto-number key where it has one), each value with its kind.
struct TableContents {
    QString name;
    std::vector<std::string> columns;  // "Name TYPE"
    std::vector<std::string> rows;     // values joined by " | ", e.g. "I:1 | T:ANA | N"
};

// Every table of a database, in the order of their names without regard to case.
std::vector<TableContents> databaseContents(Connection& connection);

}  // namespace velorina::testing
