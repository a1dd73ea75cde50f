#pragma once

#include "data/legacy/jet_column.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace velorina {

// A table of a front end whose rows live in another file (a split database's back end).
struct JetLink {
    QString table;
    QString file;  // the back end's path as the front end records it; empty when unknown
};

// An Access file read through libmdb. Values are decoded from the stored bytes, never from
// libmdb's text forms, which follow the process locale, cut long memos and lose dates
// before 1900.
//
// The database password of a Jet 4 file does not encrypt its pages, and libmdb decodes the
// RC4 page encoding of "encrypted" Access 2000 files itself, so no secret is needed.
class JetFile {
  public:
    enum class Format { Unreadable, NotAccess, Jet3, Jet4, Accdb };

    // What the file's header says it is, without handing the file to libmdb.
    static Format probe(const QString& path);

    explicit JetFile(const QString& path);
    ~JetFile();
    JetFile(const JetFile&) = delete;
    JetFile& operator=(const JetFile&) = delete;

    // True when libmdb opened the file and read its catalog.
    bool isOpen() const;
    // The format libmdb found (Unreadable when the file is not open).
    Format format() const;

    // The user tables, in catalog order. Throws ImportError naming a table whose definition
    // cannot be read.
    std::vector<JetTable> userTables() const;
    // The tables whose rows are in another file (Access or ODBC links).
    std::vector<JetLink> linkedTables() const;

    // Hands every row of table to sink, as one value per column in the table's order (NULL,
    // or the value decodeJetValue gives; booleans as 1 or 0). Returns the number of rows
    // read, which is less than table.rowCount when the file is cut short. Throws
    // ImportError naming the table when a row or a long value cannot be read.
    qint64 readRows(const JetTable& table,
                    const std::function<void(const QVariantList&)>& sink) const;

  private:
    struct Library;
    std::unique_ptr<Library> library_;
};

}  // namespace velorina
