/*
 * Stores which internal societies each member belongs to and each society's board per year. It
 * also answers questions over them: posts held, refusals to delete, active member counts and
 * departments. The posts() table drives all four board post columns; its member pointers let one
 * loop read, write, clear or search them. The readers open and close the database themselves.
 * writeSocietiesOf and forgetMember do neither and run on the store as the caller left it, as
 * deleteMemberWithTies does inside its WriteUnit. keepBoard writes through a WriteUnit and refuses
 * when the stored board differs from the one shown.
 */
#include "societies/society_roll.h"

#include "data/data_store.h"
#include "data/write_unit.h"

#include <vector>

namespace velorina {
namespace {

// The board's posts: the column that holds each and how the secretary reads it.
struct Post {
    const char16_t* column;
    const char16_t* title;
    // Pointer to the SocietyBoard field that this post fills, so board.*held reads or sets any
    // post.
    std::optional<qint64> SocietyBoard::*held;
};

const std::vector<Post>& posts() {
    // This order also sets the order of the entries that heldSocietyPosts gives for each board
    // record.
    static const std::vector<Post> all{
        {u"Presidente", u"presidente", &SocietyBoard::president},
        {u"VicePresidente", u"vice-presidente", &SocietyBoard::vicePresident},
        {u"Secretario", u"secretário(a)", &SocietyBoard::secretary},
        {u"Tesoureiro", u"tesoureiro(a)", &SocietyBoard::treasurer},
    };
    return all;
}

std::optional<qint64> codeOf(const QString& text) {
    bool number = false;
    // " 12 " gives 12. Blank, non-numeric, zero or negative text gives no code, so an empty post
    // column reads as vacant.
    const qint64 code = text.trimmed().toLongLong(&number);
    if (!number || code <= 0) {
        return std::nullopt;
    }
    return code;
}

}  // namespace

const QStringList& societyNames() {
    // The fixed order of societies used for the check boxes and for the result of societiesOf.
    static const QStringList names{QStringLiteral("UPH"), QStringLiteral("SAF"),
                                   QStringLiteral("UMP"), QStringLiteral("UPA"),
                                   QStringLiteral("UCP"), QStringLiteral("OUTROS")};
    return names;
}

QString societyInText(const QString& society) {
    return QStringLiteral("sociedade ") + society;
}

QString societyCheckBox(const QString& society) {
    return QStringLiteral("Chk") + society;
}

QStringList societiesOf(DataStore& store, qint64 member) {
    QStringList found;
    store.AbreDB();
    store.openRecordSet(QStringLiteral("Select * from TBSociedadeMembros where CodigoMembro = ?"),
                        CursorUse::List, {member});
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        found << rs.text(QStringLiteral("Sociedade")).trimmed();
    }
    store.FechaDB();
    QStringList ordered;
    // The result follows societyNames: stored names outside that list are dropped, and duplicates
    // count once.
    for (const QString& society : societyNames()) {
        if (found.contains(society)) {
            ordered << society;
        }
    }
    return ordered;
}

void writeSocietiesOf(DataStore& store, qint64 member, const QStringList& societies) {
    // Opens no connection of its own. Rows for a society not in the wanted list are deleted, and
    // missing ones are added. For example, stored UPH, UPH, SAF with wanted UPH, UMP keeps the
    // first UPH, deletes the second UPH and SAF, and adds UMP.
    store.openRecordSet(QStringLiteral("Select * from TBSociedadeMembros where CodigoMembro = ?"),
                        CursorUse::Lookup, {member});
    QStringList kept;
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        const QString society = rs.text(QStringLiteral("Sociedade")).trimmed();
        // A society named twice for the member keeps one row.
        if (societies.contains(society) && !kept.contains(society)) {
            kept << society;
        } else {
            rs.deleteCurrent();
        }
    }
    RecordSet& rs = store.rs();
    for (const QString& society : societies) {
        if (!kept.contains(society)) {
            rs.addNew();
            rs.setField(QStringLiteral("Sociedade"), society);
            rs.setField(QStringLiteral("CodigoMembro"), member);
            rs.update();
            // Marking the new society as kept stops a repeat in the wanted list from adding a
            // second row.
            kept << society;
        }
    }
}

void forgetMember(DataStore& store, qint64 member) {
    // The empty list removes every society row of the member.
    writeSocietiesOf(store, member, {});
    for (const Post& post : posts()) {
        const QString column = QString::fromUtf16(post.column);
        // The column name comes from posts(). Every board row of any year that holds the member in
        // this post has the post set to null.
        store.openRecordSet(
            QStringLiteral("Select * from TBSociedadeDiretoria where %1 = ?").arg(column),
            CursorUse::Lookup, {member});
        for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
            rs.setField(column, QVariant());
            rs.update();
        }
    }
}

namespace {

// The board of the record rs is on; none at the end.
std::optional<SocietyBoard> storedBoard(const RecordSet& rs) {
    std::optional<SocietyBoard> board;
    // Reads the current record only and never moves the cursor.
    if (!rs.eof()) {
        board.emplace();
        for (const Post& post : posts()) {
            (*board).*(post.held) = codeOf(rs.text(QString::fromUtf16(post.column)));
        }
        board->departments = rs.text(QStringLiteral("Departamentos")).trimmed();
    }
    return board;
}

}  // namespace

std::optional<SocietyBoard> boardOf(DataStore& store, const QString& society, const QString& year) {
    store.AbreDB();
    // trim(Ano) lets a year stored with spaces match. The record with the lowest Codigo is taken
    // as the board.
    store.openRecordSet(QStringLiteral("Select * from TBSociedadeDiretoria where Sociedade = ? "
                                       "and trim(Ano) = ? order by Codigo"),
                        CursorUse::List, {society, year.trimmed()});
    std::optional<SocietyBoard> board = storedBoard(store.rs());
    store.FechaDB();
    return board;
}

bool keepBoard(DataStore& store, const QString& society, const QString& year,
               const SocietyBoard& board, const std::optional<SocietyBoard>* shown) {
    const auto write = [&](RecordSet& rs) {
        for (const Post& post : posts()) {
            const std::optional<qint64>& held = board.*(post.held);
            rs.setField(QString::fromUtf16(post.column), held ? QVariant(*held) : QVariant());
        }
        rs.setField(QStringLiteral("Departamentos"), board.departments.trimmed());
        rs.update();
    };
    WriteUnit unit(store);
    store.openRecordSet(QStringLiteral("Select * from TBSociedadeDiretoria where Sociedade = ? "
                                       "and trim(Ano) = ? order by Codigo"),
                        CursorUse::Lookup, {society, year.trimmed()});
    RecordSet& rs = store.rs();
    // When shown is given, the first stored record, or the lack of one, must equal what the caller
    // displayed. Otherwise the unit is abandoned and false is returned with nothing written, and a
    // shown nullopt is refused if a board is now stored. Because storedBoard does not move rs, the
    // loop below starts at that same record.
    if (shown != nullptr && storedBoard(rs) != *shown) {
        unit.abandon();
        return false;
    }
    // One record per society and year: the first is rewritten, any later duplicate goes.
    bool written = false;
    for (; !rs.eof(); rs.moveNext()) {
        if (written) {
            rs.deleteCurrent();
        } else {
            write(rs);
            written = true;
        }
    }
    // With no record yet, one is added with the society and the trimmed year.
    if (!written) {
        rs.addNew();
        rs.setField(QStringLiteral("Sociedade"), society);
        rs.setField(QStringLiteral("Ano"), year.trimmed());
        write(rs);
    }
    unit.commit();
    return true;
}

QStringList heldSocietyPosts(DataStore& store, qint64 member, int currentYear,
                             const QString& society) {
    QStringList held;
    store.AbreDB();
    store.openRecordSet(QStringLiteral("Select * from TBSociedadeDiretoria where "
                                       "cast(Ano as integer) >= ? and (? = '' or Sociedade = ?) "
                                       "order by cast(Ano as integer), Codigo"),
                        CursorUse::List, {currentYear, society, society});
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        for (const Post& post : posts()) {
            // A member in two posts of one board gives two entries. Each is the post title, then
            // "da sociedade" with the society, then the year.
            if (codeOf(rs.text(QString::fromUtf16(post.column))) == member) {
                held << QStringLiteral("%1 %2 em %3")
                            .arg(QString::fromUtf16(post.title),
                                 QStringLiteral("da ") +
                                     societyInText(rs.text(QStringLiteral("Sociedade")).trimmed()),
                                 rs.text(QStringLiteral("Ano")).trimmed());
            }
        }
    }
    store.FechaDB();
    return held;
}

QString societyDeletionRefusal(DataStore& store, qint64 member, int currentYear) {
    const QStringList held = heldSocietyPosts(store, member, currentYear);
    if (held.isEmpty()) {
        return QString();
    }
    QString list = held.join(QStringLiteral(", "));
    // The last ", " becomes " e ". Three posts A, B, C read "A, B e C", two read "A e B", and one
    // stays as it is.
    if (held.size() > 1) {
        const qsizetype last = list.lastIndexOf(QStringLiteral(", "));
        list.replace(last, 2, QStringLiteral(" e "));
    }
    return QStringLiteral("Este membro não pode ser excluído: é ") + list +
           QStringLiteral(
               ". Escolha outra diretoria na tela Sociedades Internas antes de "
               "excluí-lo.");
}

std::map<QString, int> activeMemberCounts(DataStore& store) {
    std::map<QString, int> counts;
    store.AbreDB();
    store.openRecordSet(
        QStringLiteral("Select s.Sociedade as Sociedade, count(distinct s.CodigoMembro) as Total "
                       "from TBSociedadeMembros s join TBMembros m on m.Codigo = s.CodigoMembro "
                       "where m.Ativo = 'SIM' group by s.Sociedade"),
        CursorUse::List);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        counts[rs.text(QStringLiteral("Sociedade")).trimmed()] +=
            rs.text(QStringLiteral("Total")).toInt();
    }
    store.FechaDB();
    return counts;
}

std::map<QString, QString> departmentsOf(DataStore& store, int year) {
    std::map<QString, QString> departments;
    store.AbreDB();
    // Year by year up to the one asked, so the latest record of each society wins.
    store.openRecordSet(QStringLiteral("Select * from TBSociedadeDiretoria where "
                                       "cast(Ano as integer) <= ? "
                                       "order by cast(Ano as integer), Codigo"),
                        CursorUse::List, {year});
    // A blank Departamentos never erases an earlier value. Text stored for one year, with the next
    // year left blank, is still the result for that next year.
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        const QString typed = rs.text(QStringLiteral("Departamentos")).trimmed();
        if (!typed.isEmpty()) {
            departments[rs.text(QStringLiteral("Sociedade")).trimmed()] = typed;
        }
    }
    store.FechaDB();
    return departments;
}

}  // namespace velorina
