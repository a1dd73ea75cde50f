/*
 * Reads an Access file through libmdb. probe looks at the header bytes directly, while the
 * constructor opens the file with libmdb and reads its catalog, from which userTables and
 * linkedTables describe the tables and readRows walks their rows. The private Library owns the
 * libmdb handle and catalog, turns a catalog index into a table definition, and decodes each field
 * from the raw page bytes, following memo and OLE headers to rows stored elsewhere. Failures
 * inside Library are thrown as std::runtime_error, and readRows turns them into ImportError naming
 * the table.
 */
#include "data/legacy/jet_file.h"

#include "data/legacy/import_error.h"
#include "data/legacy/import_messages.h"
#include "data/legacy/jet_value.h"

#include <QFile>
#include <QSet>
#include <QtEndian>

#include <mdbtools.h>

#include <algorithm>
#include <array>

namespace velorina {
namespace {

// Row offsets on a page carry flags in their top bits.
constexpr int kRowOffsetMask = 0x1FFF;
// A memo or OLE value in a row is a 12-byte header: the length with two flag bits, and
// where the rest is stored when it is not in the row itself.
constexpr quint32 kLongValueInRow = 0x80000000;
// The two flag bits sit above a 30-bit length: a header word of 0x80000010 means a 16-byte value
// kept in the row right after the header.
constexpr quint32 kLongValueOnOnePage = 0x40000000;
constexpr quint32 kLongValueLengthMask = 0x3FFFFFFF;
// MSysObjects types of linked tables: another Access file, or an ODBC source.
constexpr qlonglong kAccessLinkType = 6;
// Compared with the Type column of MSysObjects rows in linkedTables; other types are skipped
// there.
constexpr qlonglong kOdbcLinkType = 4;

// Frees a definition on every return and throw of the functions that read one.
struct TableDefinitionDeleter {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
using TableDefinition = std::unique_ptr<MdbTableDef, TableDefinitionDeleter>;

// Any libmdb column type not listed here becomes Other.
JetType typeOf(const MdbColumn& column) {
    switch (column.col_type) {
        case MDB_BOOL:
            return JetType::Boolean;
        case MDB_BYTE:
            return JetType::Byte;
        case MDB_INT:
            return JetType::Integer;
        case MDB_LONGINT:
            return JetType::LongInteger;
        case MDB_MONEY:
            return JetType::Currency;
        case MDB_FLOAT:
            return JetType::Single;
        case MDB_DOUBLE:
            return JetType::Double;
        case MDB_DATETIME:
            return JetType::DateTime;
        case MDB_BINARY:
            return JetType::Binary;
        case MDB_TEXT:
            return JetType::Text;
        case MDB_OLE:
            return JetType::OleObject;
        case MDB_MEMO:
            return JetType::Memo;
        case MDB_REPID:
            return JetType::ReplicationId;
        case MDB_NUMERIC:
            return JetType::Numeric;
        default:
            return JetType::Other;
    }
}

JetColumn describe(const MdbColumn& column) {
    JetColumn result;
    result.name = QString::fromUtf8(column.name);
    result.type = typeOf(column);
    if (result.type == JetType::Text) {
        // A col_size of 100 bytes gives a Text length of 50 characters.
        result.length = column.col_size / 2;  // Jet 4 gives the width in bytes of UTF-16
    } else if (result.type == JetType::Binary) {
        result.length = column.col_size;
    } else if (result.type == JetType::Numeric) {
        // The definition stores the precision before the scale; libmdb names the two
        // bytes the other way round.
        result.precision = column.col_scale;
        result.scale = column.col_prec;
    }
    // Only libmdb's long auto-number flag marks a column as auto-numbered.
    result.autoNumber = column.is_long_auto != 0;
    return result;
}

MdbColumn& columnAt(MdbTableDef& table, unsigned int index) {
    // The caller keeps index below num_cols; definition() has already checked that the column
    // array holds exactly num_cols entries.
    return *static_cast<MdbColumn*>(g_ptr_array_index(table.columns, index));
}

}  // namespace

// Owns libmdb's handle and catalog; closing the handle in the destructor also frees the catalog,
// so the catalog is not freed on its own.
struct JetFile::Library {
    MdbHandle* handle = nullptr;
    GPtrArray* catalog = nullptr;

    ~Library() {
        if (handle != nullptr) {
            mdb_close(handle);  // frees the catalog too
        }
    }

    MdbCatalogEntry* entry(int index) const {
        // A negative or too large index gives null, as with the -1 catalogIndex linkedTables
        // passes when MSysObjects is not found.
        if (catalog == nullptr || index < 0 || static_cast<guint>(index) >= catalog->len) {
            return nullptr;
        }
        return static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, index));
    }

    // The table definition with its columns read, or null.
    TableDefinition definition(int index) const {
        MdbCatalogEntry* found = entry(index);
        if (found == nullptr) {
            return nullptr;
        }
        // Rejects a definition with more than MDB_MAX_COLS columns, since readRows cracks rows
        // into an array of that size, and one whose column array length disagrees with num_cols.
        TableDefinition table(mdb_read_table(found));
        if (!table || mdb_read_columns(table.get()) == nullptr || table->num_cols > MDB_MAX_COLS ||
            table->columns->len != table->num_cols) {
            return nullptr;
        }
        return table;
    }

    // The bytes of one row stored elsewhere (a long value's page and row number).
    QByteArray storedRow(qint32 pageRow) const {
        void* page = nullptr;
        int offset = 0;
        size_t length = 0;
        // mdb_find_pg_row loads the page holding the row; its offset still carries flag bits, so
        // it is masked before use, e.g. 0x9F00 becomes 0x1F00.
        if (mdb_find_pg_row(handle, pageRow, &page, &offset, &length) != 0) {
            throw std::runtime_error("long value page");
        }
        offset &= kRowOffsetMask;
        // The row must end within one page, or the copy below would read past the page buffer.
        if (offset + length > static_cast<size_t>(handle->fmt->pg_size)) {
            throw std::runtime_error("long value row");
        }
        return QByteArray(static_cast<const char*>(page) + offset, static_cast<qsizetype>(length));
    }

    // The whole memo or OLE value whose header is in the row.
    QByteArray longValue(QByteArrayView header) const {
        // The header must hold MDB_MEMO_OVERHEAD bytes before its length word and page/row number
        // are read.
        if (header.size() < MDB_MEMO_OVERHEAD) {
            throw std::runtime_error("long value header");
        }
        const auto word = qFromLittleEndian<quint32>(header.data());
        const qsizetype length = word & kLongValueLengthMask;
        if ((word & kLongValueInRow) != 0) {
            // An in-row value follows the header and must fit in what remains of the field.
            if (header.size() - MDB_MEMO_OVERHEAD < length) {
                throw std::runtime_error("long value in row");
            }
            return header.sliced(MDB_MEMO_OVERHEAD, length).toByteArray();
        }
        // Bytes 4 to 7 give the page and row where the value, or its first part, is stored.
        auto pageRow = qFromLittleEndian<qint32>(header.data() + 4);
        if ((word & kLongValueOnOnePage) != 0) {
            // A single stored row may be longer than the value; it is cut to the recorded length.
            QByteArray value = storedRow(pageRow);
            if (value.size() < length) {
                throw std::runtime_error("long value on one page");
            }
            value.truncate(length);
            return value;
        }
        // A chain of pages: each row starts with where the next part is. In a damaged file
        // the chain may end early or lead back into itself.
        QByteArray value;
        QSet<qint32> visited;
        // Each part adds its bytes after the first four; the loop stops once the length is
        // reached, so the last part's next pointer is not followed, and the surplus is cut off
        // below.
        while (value.size() < length) {
            if (pageRow == 0 || visited.contains(pageRow)) {
                throw std::runtime_error("long value chain");
            }
            visited.insert(pageRow);
            const QByteArray part = storedRow(pageRow);
            if (part.size() <= 4) {
                throw std::runtime_error("long value part");
            }
            pageRow = qFromLittleEndian<qint32>(part.constData());
            value.append(part.sliced(4));
        }
        value.truncate(length);
        return value;
    }

    QVariant valueOf(const JetColumn& column, const MdbField& field) const {
        if (column.type == JetType::Boolean) {
            return qlonglong{field.is_null ? 0 : 1};  // a boolean is its null-mask bit
        }
        if (field.is_null) {
            return {};
        }
        // The field must lie within the page buffer before a view of it is taken.
        if (field.start < 0 || field.siz < 0 || field.start + field.siz > handle->fmt->pg_size) {
            throw std::runtime_error("value outside the page");
        }
        const QByteArrayView raw(reinterpret_cast<const char*>(handle->pg_buf) + field.start,
                                 field.siz);
        std::optional<QVariant> value;
        if (column.type == JetType::Memo || column.type == JetType::OleObject) {
            const QByteArray header = raw.toByteArray();  // the page buffer is reused below
            value = decodeJetValue(column, longValue(header));
        } else {
            value = decodeJetValue(column, raw);
        }
        // An empty result from decodeJetValue is treated as a value whose size does not fit;
        // readRows reports it as an unreadable table.
        if (!value) {
            throw std::runtime_error("value size");
        }
        return *value;
    }
};

// Reads 0x15 bytes; a shorter file is NotAccess. An ACE engine name gives Accdb whatever the
// version byte, and a Jet engine name with a version byte that is neither Jet 3 nor Jet 4 also
// gives Accdb.
JetFile::Format JetFile::probe(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Format::Unreadable;
    }
    // Bytes 4 to 18 name the engine; byte 0x14 is its version.
    const QByteArray header = file.read(0x15);
    if (header.size() < 0x15) {
        return Format::NotAccess;
    }
    const QByteArrayView engine = QByteArrayView(header).sliced(4, 15);
    if (engine == QByteArrayView("Standard ACE DB")) {
        return Format::Accdb;
    }
    if (engine != QByteArrayView("Standard Jet DB")) {
        return Format::NotAccess;
    }
    switch (static_cast<uchar>(header[0x14])) {
        case MDB_VER_JET3:
            return Format::Jet3;
        case MDB_VER_JET4:
            return Format::Jet4;
        default:
            return Format::Accdb;
    }
}

// Does not throw when libmdb fails: the catalog stays null and isOpen reports it; the catalog is
// read only once a handle exists.
JetFile::JetFile(const QString& path) : library_(std::make_unique<Library>()) {
    library_->handle = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (library_->handle != nullptr) {
        library_->catalog = mdb_read_catalog(library_->handle, MDB_ANY);
    }
}

JetFile::~JetFile() = default;

// A file libmdb opens but whose catalog it cannot read counts as not open.
bool JetFile::isOpen() const {
    return library_->catalog != nullptr;
}

JetFile::Format JetFile::format() const {
    if (!isOpen()) {
        return Format::Unreadable;
    }
    // Uses the version libmdb found, not the header bytes probe reads.
    switch (library_->handle->f->jet_version) {
        case MDB_VER_JET3:
            return Format::Jet3;
        case MDB_VER_JET4:
            return Format::Jet4;
        default:
            return Format::Accdb;
    }
}

std::vector<JetTable> JetFile::userTables() const {
    std::vector<JetTable> tables;
    // isOpen in the condition makes a closed file give an empty list.
    for (guint i = 0; isOpen() && i < library_->catalog->len; ++i) {
        MdbCatalogEntry* entry = library_->entry(static_cast<int>(i));
        if (!mdb_is_user_table(entry)) {
            continue;
        }
        JetTable table;
        table.name = QString::fromUtf8(entry->object_name);
        table.catalogIndex = static_cast<int>(i);
        const TableDefinition definition = library_->definition(table.catalogIndex);
        // One unreadable definition stops the whole listing rather than skipping the table.
        if (!definition) {
            throw ImportError(unreadableTableMessage(table.name));
        }
        for (guint c = 0; c < definition->num_cols; ++c) {
            table.columns.push_back(describe(columnAt(*definition, c)));
        }
        // The recorded count, which can exceed the rows readRows actually delivers.
        table.rowCount = definition->num_rows;
        tables.push_back(std::move(table));
    }
    return tables;
}

std::vector<JetLink> JetFile::linkedTables() const {
    std::vector<JetLink> links;
    if (!isOpen()) {
        return links;
    }
    // Stays -1 when no MSysObjects table is listed; the definition lookup below then fails and
    // only the catalog's link names are returned.
    int objectsIndex = -1;
    for (guint i = 0; i < library_->catalog->len; ++i) {
        MdbCatalogEntry* entry = library_->entry(static_cast<int>(i));
        // Links libmdb lists start with an empty file path, filled in from MSysObjects below when
        // a row with the same name is found.
        if (entry->object_type == MDB_LINKED_TABLE) {
            links.push_back({QString::fromUtf8(entry->object_name), {}});
        } else if (entry->object_type == MDB_TABLE &&
                   qstrcmp(entry->object_name, "MSysObjects") == 0) {
            objectsIndex = static_cast<int>(i);
        }
    }
    // The catalog table itself says which file each link points at, and also lists ODBC
    // links, which libmdb's catalog files under another object type.
    JetTable objects;
    objects.name = QStringLiteral("MSysObjects");
    objects.catalogIndex = objectsIndex;
    const TableDefinition definition = library_->definition(objectsIndex);
    if (!definition) {
        return links;
    }
    int nameColumn = -1;
    int typeColumn = -1;
    int databaseColumn = -1;
    for (guint c = 0; c < definition->num_cols; ++c) {
        objects.columns.push_back(describe(columnAt(*definition, c)));
        const QString& name = objects.columns.back().name;
        if (name == u"Name") {
            nameColumn = static_cast<int>(c);
        } else if (name == u"Type") {
            typeColumn = static_cast<int>(c);
        } else if (name == u"Database") {
            databaseColumn = static_cast<int>(c);
        }
    }
    // Without Name and Type columns the rows cannot be matched, so only the catalog's names are
    // returned.
    if (nameColumn < 0 || typeColumn < 0) {
        return links;
    }
    // Links gathered before a failing row are kept.
    try {
        readRows(objects, [&](const QVariantList& row) {
            const qlonglong type = row.at(typeColumn).toLongLong();
            if (type != kAccessLinkType && type != kOdbcLinkType) {
                return;
            }
            const QString name = row.at(nameColumn).toString();
            const QString file =
                databaseColumn >= 0 ? row.at(databaseColumn).toString() : QString();
            // A name already listed gets its file set; a new name, such as an ODBC link, is
            // appended. A later row with the same name overwrites the file of an earlier one.
            auto known = std::find_if(links.begin(), links.end(),
                                      [&name](const JetLink& link) { return link.table == name; });
            if (known == links.end()) {
                links.push_back({name, file});
            } else {
                known->file = file;
            }
        });
    } catch (const ImportError&) {
        // The names from the catalog are enough to refuse the file.
    }
    return links;
}

qint64 JetFile::readRows(const JetTable& table,
                         const std::function<void(const QVariantList&)>& sink) const {
    // The definition is read anew on each call and must have as many columns as table describes,
    // so each field index lines up with its JetColumn.
    const TableDefinition definition = library_->definition(table.catalogIndex);
    if (!definition || definition->num_cols != table.columns.size()) {
        throw ImportError(unreadableTableMessage(table.name));
    }
    MdbHandle* handle = library_->handle;
    // Sized for the largest column count definition() accepts.
    std::array<MdbField, MDB_MAX_COLS> fields{};
    qint64 read = 0;
    // Starts from the first row whatever an earlier fetch left behind.
    mdb_rewind_table(definition.get());
    while (mdb_fetch_row(definition.get())) {
        // libmdb has just read the row at cur_row - 1 of the page in pg_buf; cracking it
        // again gives each value's null flag, which libmdb's own binding does not keep
        // apart from an empty text.
        int start = 0;
        size_t length = 0;
        // The row start is masked of its flag bits, as storedRow does, before cracking.
        if (mdb_find_row(handle, static_cast<int>(definition->cur_row) - 1, &start, &length) != 0 ||
            mdb_crack_row(definition.get(), start & kRowOffsetMask, length, fields.data()) < 0) {
            throw ImportError(unreadableTableMessage(table.name));
        }
        QVariantList values;
        values.reserve(static_cast<qsizetype>(table.columns.size()));
        // Any field that fails to decode makes the whole table unreadable, not just the row.
        try {
            for (size_t c = 0; c < table.columns.size(); ++c) {
                values << library_->valueOf(table.columns[c], fields[c]);
            }
        } catch (const std::runtime_error&) {
            throw ImportError(unreadableTableMessage(table.name));
        }
        // The row is counted only after sink returns; an exception from sink leaves readRows
        // uncounted and propagates.
        sink(values);
        ++read;
    }
    return read;
}

}  // namespace velorina
