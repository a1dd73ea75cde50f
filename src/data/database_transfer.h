#pragma once

#include <QString>

#include <vector>

namespace velorina {

class Connection;

// How many rows one table holds, on both sides after a copy.
struct TableCount {
    QString table;
    qint64 rows = 0;
};

// What copying a church's database came to: done, with the rows of each table, or the
// plain reason why nothing was written.
struct TransferOutcome {
    bool done = false;
    bool targetNotEmpty = false;  // refused: the target already held tables
    // Why not, when not done, to be put in the caller's sentence: "a tabela TBMembros não
    // pôde ser criada no destino: ...".
    QString reason;
    std::vector<TableCount> tables;
    qint64 rows() const;
};

// Copies every table of from into to, which must hold no table at all: the same columns in
// the same order and of the same kinds (each in to's own column definition), the search
// indexes, and every row with all its values, keys included; each auto-number then
// continues after the highest key copied. Everything is written in one transaction on to,
// and the rows of each table are counted on both sides before it is kept: any failure, or
// a count that differs, leaves to as it was. from is read in one transaction of its own
// unless a unit of work is already open on it, so that a station writing meanwhile cannot
// make the copy half old, half new.
//
// Table and column names are matched without regard to case. A server gives them back in
// lower case and its own column types; read from a server, the register's tables and
// columns take the register's own spelling and types again, so that a file made from the
// server is like every other file.
TransferOutcome copyEveryTable(Connection& from, Connection& to);

// Writes a new encrypted database file at path, keyed with password, holding everything
// from has (see copyEveryTable), readable only by its owner. Refuses when a file is already
// there; a copy that fails leaves no file behind. The file is only written: callers check
// it before it takes the place of another.
TransferOutcome writeDatabaseFile(Connection& from, const QString& path, const QString& password);

}  // namespace velorina
