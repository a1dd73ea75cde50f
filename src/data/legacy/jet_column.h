#pragma once

#include <QString>

#include <vector>

namespace velorina {

// The kinds of column a Jet 4 table can hold.
enum class JetType {
    Boolean,
    Byte,
    Integer,      // 16 bits
    LongInteger,  // 32 bits
    Currency,     // 64-bit count of ten-thousandths
    Single,
    Double,
    DateTime,  // days since 30/12/1899, the fraction being the time of day
    Binary,
    Text,
    OleObject,
    Memo,
    ReplicationId,  // a GUID
    Numeric,        // exact decimal with a precision and a scale
    Other,          // anything else is carried over as raw bytes
};

struct JetColumn {
    QString name;
    JetType type = JetType::Other;
    int length = 0;     // characters for Text, bytes for Binary, 0 otherwise
    int precision = 0;  // Numeric only: total digits
    int scale = 0;      // Numeric only: digits after the decimal point
    bool autoNumber = false;
};

// A user table of an Access file, as its definition describes it.
struct JetTable {
    QString name;
    std::vector<JetColumn> columns;  // in the file's order
    qint64 rowCount = 0;             // the count the table definition records
    int catalogIndex = -1;           // where the file's catalog lists it (used by JetFile)
};

}  // namespace velorina
