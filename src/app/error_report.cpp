/*
 * Builds and shows the standard error report, and sends exceptions from screen events to it. A
 * failure first drops the open unit of work, then briefly reopens the database to read the church
 * name, then closes it and shows the box. Engine conditions the user can act on skip the report
 * and get a plain message instead. The reporting_ flag stops an error raised along this path from
 * starting a second report.
 */
#include "app/error_report.h"

#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/db_error.h"
#include "data/engine_condition.h"

namespace velorina {
namespace {

MessageIcon iconOfStyle(qint16 style) {
    // Bits 0x70 of the style pick the icon: 16 is critical, 48 exclamation and 64 information; any
    // other value shows none. Style 20 masks to 16, so it is critical.
    switch (style & 0x70) {
        case 16:
            return MessageIcon::Critical;
        case 48:
            return MessageIcon::Exclamation;
        case 64:
            return MessageIcon::Information;
        default:
            return MessageIcon::None;
    }
}

MessageButtons buttonsOfStyle(qint16 style) {
    // Only low three bits equal to 4 give Yes/No: style 20 has 20 & 7 = 4, so Yes/No, while the
    // default 16 gives OK.
    return (style & 0x07) == 4 ? MessageButtons::YesNo : MessageButtons::Ok;
}

}  // namespace

ErrorReport::ErrorReport(DataStore& store, Prompt& prompt, Clock clock)
    : store_(store), prompt_(prompt), clock_(std::move(clock)) {}

QString ErrorReport::reportText(const QString& churchName, const QDateTime& now,
                                const QString& moduleLabel, const QString& procedure, qint32 number,
                                const QString& description, qint16 line) {
    const QString moment = formatGeneralDateTime(now);
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("!!! ATENÇÃO !!!") + crlf + crlf +                 //
           QStringLiteral("Usuário:\t") + churchName + crlf +                //
           QStringLiteral("Estação:\t") + crlf +                             //
           QStringLiteral("Data:\t") + moment + crlf +                       //
           QStringLiteral("Hora:\t") + moment + crlf +                       //
           QStringLiteral("Projeto:\t") + programTitle() + crlf + crlf +     //
           QStringLiteral("Módulo:\t\t") + moduleLabel + crlf +              //
           QStringLiteral("Procedimento:\t") + procedure + crlf +            //
           QStringLiteral("Linha:\t\t") + QString::number(line) + crlf +     //
           QStringLiteral("Número:\t\t") + QString::number(number) + crlf +  //
           QStringLiteral("Descrição:\t") + description + crlf;
}

QString ErrorReport::readChurchName() {
    QString church;
    try {
        store_.AbreDB();
        store_.openRecordSet(QStringLiteral("select * from TBIgrejas"), CursorUse::List);
        // Each row overwrites church, so the last row of TBIgrejas wins; an empty table leaves the
        // name empty.
        for (RecordSet& rs = store_.rs(); !rs.eof(); rs.moveNext()) {
            church = rs.text(QStringLiteral("Igreja"));
        }
        store_.FechaDB();
    } catch (const DbError&) {
        // The database itself may be what failed; the report goes on without the church.
        store_.abandonUnitOfWork();
    }
    return church;
}

void ErrorReport::MostraErro(const QString& moduleLabel, const QString& procedure, qint32 number,
                             const QString& description, qint16 line, qint16 style, bool show) {
    if (reporting_) {
        return;  // an error while reporting an error is not reported again
    }
    // Set before anything can fail, so a nested report from the calls below returns at once.
    reporting_ = true;
    try {
        // The failing procedure's unit of work is unfinished: its writes are dropped so the
        // data stays as it was before it, instead of being committed by the reopen below.
        store_.abandonUnitOfWork();
        const QString church = readChurchName();
        if (show) {
            Mensagem(
                reportText(church, clock_(), moduleLabel, procedure, number, description, line),
                style);
        }
    } catch (...) {
        // Cleared before rethrowing, so a later, unrelated error is still reported.
        reporting_ = false;
        throw;
    }
    reporting_ = false;
}

MessageAnswer ErrorReport::Mensagem(const QString& text, qint16 style) {
    MouseOff();
    try {
        // Closing may itself fail when the database is what went wrong; the box is shown anyway.
        store_.FechaDB();
    } catch (const DbError&) {
        store_.abandonUnitOfWork();
    }
    return prompt_.message(text, errorReportTitle(), iconOfStyle(style), buttonsOfStyle(style));
}

void ErrorReport::tellCondition(const QString& text) {
    // A condition raised while a report is being made is not shown on top of it.
    if (reporting_) {
        return;
    }
    store_.abandonUnitOfWork();
    MouseOff();
    prompt_.message(text, messageTitle(), MessageIcon::Exclamation, MessageButtons::Ok);
}

void ErrorReport::MouseOff() {
    prompt_.restoreMousePointer();
}

void ErrorReport::reportFailure(const QString& moduleLabel, const QString& procedure,
                                const std::exception& error) {
    if (const auto* dbError = dynamic_cast<const DbError*>(&error)) {
        // What the secretary can act on (a file in use, a full disk...) is told in plain
        // words; the technical report is kept for the program's own faults.
        if (const QString plain = engineConditionMessage(*dbError, store_.place());
            !plain.isEmpty()) {
            tellCondition(plain);
            return;
        }
        MostraErro(moduleLabel, procedure, dbError->number(), dbError->description());
    } else {
        // An exception that is not a DbError carries no engine number, so the report shows 0 and
        // what() read as UTF-8.
        MostraErro(moduleLabel, procedure, 0, QString::fromUtf8(error.what()));
    }
}

bool runEvent(ErrorReport& report, const QString& moduleLabel, const QString& procedure,
              const std::function<void()>& event) {
    try {
        // Only exceptions derived from std::exception are caught here; anything else leaves
        // runEvent uncaught.
        event();
        return true;
    } catch (const std::exception& error) {
        report.reportFailure(moduleLabel, procedure, error);
        return false;
    }
}

}  // namespace velorina
