#pragma once

#include <QString>
#include <QStringList>

namespace velorina {

// The program's SQL as the server takes it. The program writes SQL for the database file
// (identifiers in any case, '?' parameters, the file's row identity, LIKE that ignores case);
// the server needs:
//  - identifiers in lower case ("Nome" and [Nome] become nome, as unquoted names fold);
//  - numbered parameters: the n-th '?' becomes $n;
//  - the row identity: _rowid_ (or rowid) is the table's auto-number key (rowKey), as it is
//    on the file, where the key is the engine's row number;
//  - LIKE compared on both sides in lower case, accents kept, as the file compares;
//  - COLLATE NOCASE named as the server's case-insensitive collation;
//  - INSERT into a table with a key, returning the key the row was given.
// Texts in single quotes are never changed. PRAGMA statements mean nothing on the server
// and translate to an empty text.
struct ServerStatement {
    QString text;
    int parameterCount = 0;
    bool returnsRowId = false;  // the statement was given "RETURNING" the row's key
    // The statement names one row by its identity in a table without a key, which the
    // server cannot do lastingly: the statement must not run.
    bool namesRowWithoutKey = false;
};
// rowKey: the auto-number key of the table the statement reads or writes, or empty.
ServerStatement translateForServer(const QString& sql, const QString& rowKey = {});

// The server's column definition for a column of the register's schema (COUNTER, TEXT,
// VARCHAR(n), INT, DATE...): whole numbers as bigint, reals as double precision, the
// auto-number key as an identity key, and every other type as text compared without
// regard to case (dates are kept as the texts the program writes).
QString serverColumnDefinition(const QString& name, const QString& type);

// The case-insensitive collation text columns take on the server, and the statements that
// make it (run once when the program creates its schema in an empty database).
QString serverTextCollation();
QStringList serverCollationStatements();

}  // namespace velorina
