/*
 * Serves the member register's name box straight from the member list's rows, and adds namesake
 * marks only to names borne by more than one entry. An entry's index maps to a row through order_,
 * or is the row itself when order_ is empty. The first eight shared() lookups each scan all
 * entries. The ninth runs group, which sorts every name by hash once and keeps the answers in
 * shared_ for all later calls.
 */
#include "members/name_box_entries.h"

#include "registers/member_choice.h"

#include <algorithm>

namespace velorina {
namespace {

// Entries looked up one by one before every name is grouped at once.
constexpr int kLookupsAlone = 8;

}  // namespace

NameBoxEntries::NameBoxEntries(ListRows rows, std::vector<quint32> order, Columns columns)
    : rows_(std::move(rows)), order_(std::move(order)), columns_(columns) {}

qsizetype NameBoxEntries::size() const {
    return static_cast<qsizetype>(order_.empty() ? rows_.size() : order_.size());
}

size_t NameBoxEntries::rowOf(qsizetype index) const {
    // at() checks the index against order_; without an order the index is the row.
    return order_.empty() ? static_cast<size_t>(index) : order_.at(static_cast<size_t>(index));
}

QString NameBoxEntries::name(qsizetype index) const {
    return rows_.cell(rowOf(index), columns_.name);
}

qint64 NameBoxEntries::code(qsizetype index) const {
    return rows_.cell(rowOf(index), columns_.code).toLongLong();
}

QString NameBoxEntries::text(qsizetype index) const {
    const size_t row = rowOf(index);
    QString entry = rows_.cell(row, columns_.name);
    if (!shared(index)) {
        return entry;
    }
    std::array<QString, 4> marks;
    for (size_t i = 0; i < marks.size(); ++i) {
        rows_.cellInto(row, columns_.marks[i], marks[i]);
    }
    // Room for the marks is reserved once, so the appends below do not regrow the string.
    entry.reserve(entry.size() + 40);
    entry += QStringLiteral(" (");
    appendMemberMarks(entry, marks, code(index));
    entry += u')';
    return entry;
}

bool NameBoxEntries::shared(qsizetype index) const {
    // lookups_ counts only the calls made before grouping; the ninth such call (8 + 1) groups.
    if (shared_.empty() && ++lookups_ > kLookupsAlone) {
        group();
    }
    if (!shared_.empty()) {
        return shared_[static_cast<size_t>(index)];
    }
    const size_t row = rowOf(index);
    for (qsizetype other = 0; other < size(); ++other) {
        const size_t otherRow = rowOf(other);
        // Cells are compared in place, so a scan builds no string per row.
        if (otherRow != row && rows_.cellsEqual(row, otherRow, columns_.name)) {
            return true;
        }
    }
    return false;
}

// Sorts the entries on their names' hashes, so that only names of one hash are compared.
void NameBoxEntries::group() const {
    struct Keyed {
        size_t hash;
        qsizetype index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<size_t>(size()));
    for (qsizetype i = 0; i < size(); ++i) {
        keyed.push_back({rows_.cellHash(rowOf(i), columns_.name), i});
    }
    // Equal hashes are ordered by index, so the first entry met of each name in a run is its
    // lowest-indexed bearer.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.hash != b.hash ? a.hash < b.hash : a.index < b.index;
    });
    shared_.assign(static_cast<size_t>(size()), false);
    // Within a run of one hash, each entry is compared with the first entry of each
    // different name met so far in the run (almost always one).
    std::vector<qsizetype> firsts;
    for (size_t run = 0; run < keyed.size();) {
        size_t end = run + 1;
        while (end < keyed.size() && keyed[end].hash == keyed[run].hash) {
            ++end;
        }
        firsts.clear();
        for (size_t i = run; i < end; ++i) {
            const qsizetype index = keyed[i].index;
            // A different name of the same hash finds no match and becomes another first, so a
            // hash collision alone never marks an entry shared.
            const auto same = std::find_if(firsts.begin(), firsts.end(), [&](qsizetype first) {
                return rows_.cellsEqual(rowOf(first), rowOf(index), columns_.name);
            });
            if (same == firsts.end()) {
                firsts.push_back(index);
                continue;
            }
            // Both the later entry and the first of its name are marked: with "Ana" at 0 and 3 and
            // "Rui" at 5 in one run, 0 and 3 are shared and 5 is not.
            shared_[static_cast<size_t>(index)] = true;
            shared_[static_cast<size_t>(*same)] = true;
        }
        run = end;
    }
}

void appendMemberMarks(QString& to, const std::array<QString, 4>& marks, qint64 code) {
    appendNamesakeMarks(to, marks[0], marks[1], marks[2], marks[3], code);
}

}  // namespace velorina
