/*
 * Reads and binds values of prepared statements, whatever the engine. Each value is read by its
 * kind and either turned into a QVariant or handed to a ValueSink. Texts holding NUL are refused
 * before they are bound. Also quotes identifiers for SQL.
 */
#include "data/connection.h"

#include "data/db_error.h"

namespace velorina {

void PreparedStatement::readValues(int first, int end, ValueSink& sink) const {
    for (int column = first; column < end; ++column) {
        // Any kind other than integer, real or NULL, including blob, is handed on as text bytes.
        switch (columnKind(column)) {
            case kIntegerValue: {
                const qint64 integer = columnInt64(column);
                sink.take(kIntegerValue, &integer, sizeof integer);
                break;
            }
            case kRealValue: {
                const double real = columnDouble(column);
                sink.take(kRealValue, &real, sizeof real);
                break;
            }
            case kNullValue:
                sink.take(kNullValue, nullptr, 0);
                break;
            default: {
                const QByteArrayView text = columnText(column);
                sink.take(kTextValue, text.data(), static_cast<size_t>(text.size()));
            }
        }
    }
}

void Statement::bind(const QVariantList& params) {
    for (const QVariant& param : params) {
        // Every parameter is checked before any is bound, so a refusal leaves the engine's
        // statement untouched.
        if (param.typeId() == QMetaType::QString && param.toString().contains(QChar(u'\0'))) {
            throw DbError(DbError::kTextNotStorable,
                          QStringLiteral("Um texto a gravar tem o caractere nulo, que o banco de "
                                         "dados não guarda. Nada foi gravado."));
        }
    }
    prepared_->bind(params);
}

QVariant Statement::value(int column) const {
    switch (columnType(column)) {
        case kNullValue:
            return {};
        case kIntegerValue:
            return QVariant(static_cast<qlonglong>(columnInt64(column)));
        case kRealValue:
            return QVariant(columnDouble(column));
        default: {
            const QByteArrayView text = columnText(column);
            // The view is valid only until the next step, so it is decoded from UTF-8 into a
            // QString of its own here.
            return QVariant(QString::fromUtf8(text.data(), text.size()));
        }
    }
}

// Doubles each inner quote: a"b gives "a""b".
QString quoteIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

}  // namespace velorina
