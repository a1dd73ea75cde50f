/*
 * Lays out minutes as one-column text rows for the "DRAtas" report: a heading with the church and
 * the body's book, then each minute's header lines, its text wrapped to 92 characters, the
 * approval line and the signature blocks. minuteRows gives a single minute; bookRows gives a whole
 * book with an opening term, each minute after a page break, an index of the members cited and a
 * closing term. Page breaks are rows holding a form feed, and the page count is left in the text
 * as a mark; both are the values minutesDesigner declares as pageBreak and pageCountMark.
 */
#include "minutes/minute_printing.h"

#include "data/brazilian_format.h"

namespace velorina {
namespace {

// The width in characters that addLines wraps every text to.
constexpr int kLineWidth = 92;
const QString kPageBreak = QStringLiteral("\f");
const QString kPageCount = QStringLiteral("{PÁGINAS}");
const QString kSignatureLine = QStringLiteral("____________________________________________");

// Each wrapped line becomes a row of its own.
void addLines(std::vector<StagingRow>& rows, const QString& text) {
    for (const QString& line : bookLines(text, kLineWidth)) {
        rows.push_back({line});
    }
}

QString bookOf(MinuteBody body) {
    switch (body) {
        case MinuteBody::Council:
            return QStringLiteral("LIVRO DE ATAS DO CONSELHO");
        case MinuteBody::DeaconBoard:
            return QStringLiteral("LIVRO DE ATAS DA JUNTA DIACONAL");
        case MinuteBody::Assembly:
            return QStringLiteral("LIVRO DE ATAS DA ASSEMBLEIA GERAL");
    }
    return {};
}

void addHeading(std::vector<StagingRow>& rows, MinuteBody body,
                const MinutesPrintContext& context) {
    // The heading is three rows: the church upper-cased, the book's title and a blank row.
    rows.push_back({context.church.trimmed().toUpper()});
    rows.push_back({bookOf(body)});
    rows.push_back({QString()});
}

void addSignatures(std::vector<StagingRow>& rows, const QString& president,
                   const QString& secretary) {
    // President's block first, then the secretary's: two blank rows, the signature line, then
    // "NAME — Presidente", or the role alone when the name is blank.
    for (const auto& [name, role] : {std::pair{president, QStringLiteral("Presidente")},
                                     std::pair{secretary, QStringLiteral("Secretário")}}) {
        rows.push_back({QString()});
        rows.push_back({QString()});
        rows.push_back({kSignatureLine});
        rows.push_back(
            {name.trimmed().isEmpty() ? role : name.trimmed() + QStringLiteral(" — ") + role});
    }
}

void addMinute(std::vector<StagingRow>& rows, const Minute& minute, const QString& quorumLine) {
    // Reads like "ATA Nº 12 — REUNIÃO ORDINÁRIA — " followed by the date as formatShortDate writes
    // it.
    rows.push_back({QStringLiteral("ATA Nº %1 — REUNIÃO %2 — %3")
                        .arg(minute.number)
                        .arg(minute.kind.trimmed().toUpper(), formatShortDate(minute.date))});
    if (!minute.place.trimmed().isEmpty()) {
        addLines(rows, QStringLiteral("Local: ") + minute.place.trimmed());
    }
    addLines(rows, QStringLiteral("Presidente: ") + minute.president.trimmed());
    addLines(rows, QStringLiteral("Secretário: ") + minute.secretary.trimmed());
    // The assembly shows a count of communicants present against the roll; the council and the
    // board list the presence names in stored order, those without a member code included.
    if (minute.body == MinuteBody::Assembly) {
        addLines(rows, QStringLiteral("Membros comungantes presentes: %1 de %2 no rol.")
                           .arg(minute.assemblyPresent)
                           .arg(minute.communicantRoll));
    } else {
        QStringList names;
        for (const MinutePresence& present : minute.presence) {
            names << present.name.trimmed();
        }
        addLines(rows, QStringLiteral("Presentes: ") + names.join(QStringLiteral(", ")) +
                           QStringLiteral("."));
    }
    // bookRows always passes an empty quorum line, so only minuteRows can print one.
    if (!quorumLine.isEmpty()) {
        addLines(rows, quorumLine);
    }
    if (!minute.corrects.trimmed().isEmpty()) {
        addLines(rows, QStringLiteral("Esta ata corrige a ata nº ") + minute.corrects.trimmed() +
                           QStringLiteral("."));
    }
    rows.push_back({QString()});
    addLines(rows, minute.text);
    rows.push_back({QString()});
    // An approved minute reads "Ata aprovada na ata nº 5." or just "Ata aprovada." when approvedBy
    // is blank; any other status prints the draft line.
    addLines(rows, minute.approved()
                       ? QStringLiteral("Ata aprovada") +
                             (minute.approvedBy.trimmed().isEmpty()
                                  ? QString()
                                  : QStringLiteral(" na ata nº ") + minute.approvedBy.trimmed()) +
                             QStringLiteral(".")
                       : QStringLiteral("Rascunho: ata ainda não aprovada."));
    addSignatures(rows, minute.president, minute.secretary);
}

QString periodWords(const QDate& from, const QDate& to) {
    return QStringLiteral("de %1 a %2").arg(formatShortDate(from), formatShortDate(to));
}

QString bodyWords(MinuteBody body) {
    switch (body) {
        case MinuteBody::Council:
            return QStringLiteral("do Conselho");
        case MinuteBody::DeaconBoard:
            return QStringLiteral("da Junta Diaconal");
        case MinuteBody::Assembly:
            return QStringLiteral("da Assembleia Geral");
    }
    return {};
}

void addTerm(std::vector<StagingRow>& rows, const QString& title, const QString& text,
             const MinutesPrintContext& context) {
    rows.push_back({QString()});
    rows.push_back({title});
    rows.push_back({QString()});
    addLines(rows, text);
    rows.push_back({QString()});
    // The town prefixes the date only when set: "Recife, " plus the print date, else the date
    // alone.
    const QString place = context.town.trimmed().isEmpty()
                              ? QString()
                              : context.town.trimmed() + QStringLiteral(", ");
    rows.push_back({place + formatShortDate(context.printDate) + QStringLiteral(".")});
    // The terms' signature blocks get blank names, so each shows only its role.
    addSignatures(rows, QString(), QString());
}

}  // namespace

const ReportDesigner& minutesDesigner() {
    static const ReportDesigner designer{.name = QStringLiteral("DRAtas"),
                                         .table = QStringLiteral("TBRelAta"),
                                         .caption = QStringLiteral("LIVRO DE ATAS"),
                                         .columns = {{QStringLiteral("Texto"), 180.0}},
                                         .repeatCaptions = false,
                                         .fileName = QStringLiteral("atas"),
                                         .pageBreak = kPageBreak,
                                         .pageCountMark = kPageCount};
    return designer;
}

QStringList bookLines(const QString& text, int width) {
    QStringList lines;
    // Turning CRLF into LF makes every line break start a paragraph; an empty or blank paragraph
    // yields one empty line, so gaps between paragraphs survive.
    const QString normalised = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& paragraph : normalised.split(u'\n')) {
        const QStringList words = paragraph.simplified().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty()) {
            lines << QString();
            continue;
        }
        QString line;
        for (QString word : words) {
            // An over-long word first flushes the pending line, then is cut into width-sized
            // pieces: a 200-character word at width 92 gives 92, 92 and a 16-character rest that
            // starts the next line.
            while (word.size() > width) {
                if (!line.isEmpty()) {
                    lines << line;
                    line.clear();
                }
                lines << word.left(width);
                word = word.mid(width);
            }
            if (line.isEmpty()) {
                line = word;
            } else if (line.size() + 1 + word.size() <= width) {
                line += u' ' + word;
            } else {
                lines << line;
                line = word;
            }
        }
        if (!line.isEmpty()) {
            lines << line;
        }
    }
    return lines;
}

std::vector<StagingRow> minuteRows(const Minute& minute, const QString& quorumLine,
                                   const MinutesPrintContext& context) {
    std::vector<StagingRow> rows;
    addHeading(rows, minute.body, context);
    addMinute(rows, minute, quorumLine);
    return rows;
}

std::vector<StagingRow> bookRows(MinuteBody body, const std::vector<Minute>& minutes,
                                 const std::map<int, std::set<qint64>>& cited, const QDate& from,
                                 const QDate& to, const MinutesPrintContext& context) {
    // The terms carry the mark text where the page count belongs, since the count is not known
    // while rows are built.
    const QString pages = minutesDesigner().pageCountMark;
    std::vector<StagingRow> rows;
    const QString church = context.church.trimmed();
    addHeading(rows, body, context);
    // %1 appears twice and both take the page mark; %2, %3 and %4 take the body's words, the
    // church and the period.
    addTerm(rows, QStringLiteral("TERMO DE ABERTURA"),
            QStringLiteral("Este livro contém %1 páginas, numeradas de 1 a %1, e destina-se ao "
                           "registro das atas %2 da %3, no período %4.")
                .arg(pages)
                .arg(bodyWords(body), church, periodWords(from, to)),
            context);
    // Trimmed name mapped to minute numbers; the map orders names by QString comparison and the
    // set lists each number once, ascending.
    std::map<QString, std::set<int>> index;
    for (const Minute& minute : minutes) {
        rows.push_back({kPageBreak});
        addMinute(rows, minute, QString());
        // The members cited under this minute's number are named through context.memberNames; a
        // code with no name there is left out of the index.
        if (const auto found = cited.find(minute.number); found != cited.end()) {
            for (const qint64 member : found->second) {
                if (const auto name = context.memberNames.find(member);
                    name != context.memberNames.end()) {
                    index[name->second.trimmed()].insert(minute.number);
                }
            }
        }
        // Only those present with a member code join the index; names with code 0 do not.
        for (const MinutePresence& present : minute.presence) {
            if (present.member != 0) {
                index[present.name.trimmed()].insert(minute.number);
            }
        }
    }
    rows.push_back({kPageBreak});
    rows.push_back({QStringLiteral("ÍNDICE DE MEMBROS CITADOS")});
    rows.push_back({QString()});
    // With no one indexed, a single line says no member was cited in the period.
    if (index.empty()) {
        rows.push_back({QStringLiteral("Nenhum membro citado no período.")});
    }
    for (const auto& [name, numbers] : index) {
        QStringList list;
        for (const int number : numbers) {
            list << QString::number(number);
        }
        addLines(rows, name + QStringLiteral(" — atas nº ") + list.join(QStringLiteral(", ")));
    }
    rows.push_back({kPageBreak});
    // %2 takes the count of minutes passed in, and %1 again takes the page mark twice.
    addTerm(rows, QStringLiteral("TERMO DE ENCERRAMENTO"),
            QStringLiteral("Este livro contém %1 páginas, numeradas de 1 a %1, com %2 atas %3 da "
                           "%4, no período %5, e é encerrado nesta data.")
                .arg(pages)
                .arg(minutes.size())
                .arg(bodyWords(body), church, periodWords(from, to)),
            context);
    return rows;
}

}  // namespace velorina
