/*
 * Reads members from TBMembros and turns them into the labels a member combo lists, marking
 * namesakes so that each entry can be told apart. It also maps the text of a combo back to the
 * entries it names. readMemberFacts runs one select and fills a MemberFacts per row through
 * FactsReader, and readMemberFactsByName reorders the result by a text order key of the name.
 * memberEntries labels the members, using alikeCounts to find labels equal case aside, and
 * entriesNamed resolves a typed or chosen text. Each read opens the store and closes it again.
 */
#include "registers/member_choice.h"

#include "data/connection.h"
#include "data/data_store.h"
#include "data/record_set.h"
#include "data/text_compare.h"
#include "data/value_text.h"

#include <QChar>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>

namespace velorina {
namespace {

// Trims and then case-folds the name, so " Ana " and "ANA" give one key.
QString nameKey(const QString& name) {
    return name.trimmed().toCaseFolded();
}

// A hash of the text as case folding leaves it, letter by letter: texts that fold alike
// hash alike, without a folded copy of either.
size_t foldedHash(QStringView text) {
    // Each folded unit is mixed into the running value by XOR and then a multiplication, so the
    // order of the letters changes the hash.
    size_t hash = 14695981039346656037ull;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t unit = text[i].unicode();
        // ASCII is folded inline by moving A–Z up by 32 ('A' 65 becomes 'a' 97), without calling
        // QChar::toCaseFolded.
        if (unit < 0x80) {
            hash = (hash ^ (unit >= u'A' && unit <= u'Z' ? unit + 32 : unit)) * 1099511628211ull;
            continue;
        }
        // A well-formed surrogate pair is folded as one code point and both of its units are
        // consumed; a lone surrogate is folded by itself.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            unit = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        hash = (hash ^ QChar::toCaseFolded(unit)) * 1099511628211ull;
    }
    return hash;
}

// For each of count texts (textAt(i)), how many of them are alike to it, case aside.
template <typename TextAt>
std::vector<int> alikeCounts(size_t count, TextAt textAt) {
    // Pairs each text's hash with its index, so sorting groups equal hashes while the counts still
    // land at the original positions.
    struct Entry {
        size_t hash;
        size_t index;
    };
    std::vector<Entry> sorted;
    sorted.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        sorted.push_back({foldedHash(textAt(i)), i});
    }
    // Ties are broken by index, so within a run the texts keep their input order whatever
    // std::sort does with equal elements.
    std::sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
        return a.hash != b.hash ? a.hash < b.hash : a.index < b.index;
    });
    // Every text counts itself, so a text alone in its hash keeps 1 without being visited.
    std::vector<int> counts(count, 1);
    std::vector<size_t> group;  // the members of one run's text, by their first
    for (size_t run = 0; run < sorted.size();) {
        size_t end = run + 1;
        while (end < sorted.size() && sorted[end].hash == sorted[run].hash) {
            ++end;
        }
        // A run of one hash cannot hold two alike texts, so it is passed over with no comparison.
        if (end - run == 1) {
            run = end;
            continue;
        }
        // Within one hash, texts are told apart by comparing them (almost always one text).
        std::vector<bool> done(end - run, false);
        // Texts whose hashes collide but differ form separate groups. For example, a run holding
        // "ana", "ANA" and "bob" under one hash gives the counts 2, 2 and 1.
        for (size_t first = run; first < end; ++first) {
            if (done[first - run]) {
                continue;
            }
            group.clear();
            const QStringView text = textAt(sorted[first].index);
            for (size_t other = first; other < end; ++other) {
                if (!done[other - run] &&
                    text.compare(textAt(sorted[other].index), Qt::CaseInsensitive) == 0) {
                    done[other - run] = true;
                    group.push_back(sorted[other].index);
                }
            }
            for (const size_t index : group) {
                counts[index] = static_cast<int>(group.size());
            }
        }
        run = end;
    }
    return counts;
}

// The few texts a column repeats all over the roll (days, months, years), each made once
// and shared by every member that has it; a column of many different texts is read as it is.
class RepeatedTexts {
  public:
    // Returns the text made earlier for the same kind and bytes, so members with the same birth
    // day share one QString; the lookup scans at most 64 kept values.
    QString text(int kind, const void* bytes, size_t length) {
        // Null and real values are converted on every call and never kept.
        if (kind == kNullValue || kind == kRealValue) {
            return valueText(kind, bytes, length);
        }
        const QByteArrayView key(static_cast<const char*>(bytes), static_cast<qsizetype>(length));
        for (const auto& [seen, text] : seen_) {
            if (seen.first == kind && QByteArrayView(seen.second) == key) {
                return text;
            }
        }
        QString text = valueText(kind, bytes, length);
        // Once 64 distinct values are kept, the list stops growing and further values are
        // converted fresh each time.
        if (seen_.size() < kMostKept) {
            seen_.push_back({{kind, key.toByteArray()}, text});
        }
        return text;
    }

  private:
    static constexpr size_t kMostKept = 64;
    std::vector<std::pair<std::pair<int, QByteArray>, QString>> seen_;
};

// Fills members' facts from the values of rows of readMemberFacts's select, in its column
// order, each text made once from the engine's bytes.
class FactsReader final : public ValueSink {
  public:
    // Resets the column counter for each row, because take is called once per column in select
    // order.
    void readInto(MemberFacts& facts, const RecordSet& rs) {
        facts_ = &facts;
        column_ = 0;
        rs.readRow(*this);
    }
    void take(int kind, const void* bytes, size_t length) override {
        // Columns are matched by position: 0 Codigo, 1 Membro, 2 registro, 3 Dia1, 4 Mes1, and any
        // later one Ano1. A change to the select's columns needs the same change here.
        switch (column_++) {
            case 0:
                // An integer code is copied from the engine's bytes; any other kind goes through
                // its text, and a text that is not a number gives 0.
                facts_->code = kind == kIntegerValue ? wholeNumber(bytes)
                                                     : valueText(kind, bytes, length).toLongLong();
                break;
            case 1:
                facts_->name = valueText(kind, bytes, length);
                break;
            case 2:
                facts_->roll = valueText(kind, bytes, length);
                break;
            case 3:
                facts_->birthDay = days_.text(kind, bytes, length);
                break;
            case 4:
                facts_->birthMonth = months_.text(kind, bytes, length);
                break;
            default:
                facts_->birthYear = years_.text(kind, bytes, length);
        }
    }

  private:
    // Copies eight bytes, the width of qint64, whatever their alignment in the engine's buffer.
    static qint64 wholeNumber(const void* bytes) {
        qint64 number = 0;
        std::memcpy(&number, bytes, sizeof number);
        return number;
    }

    MemberFacts* facts_ = nullptr;
    int column_ = 0;
    // Each date column has its own cache, so each can keep up to 64 of its own values.
    RepeatedTexts days_;
    RepeatedTexts months_;
    RepeatedTexts years_;
};

}  // namespace

std::vector<MemberFacts> readMemberFacts(DataStore& store, const QString& condition,
                                         const QVariantList& params) {
    std::vector<MemberFacts> members;
    // The condition is appended after "where" and the params are passed with it, so the caller
    // supplies the clause without the keyword.
    store.AbreDB();
    store.openRecordSet(QStringLiteral("Select Codigo, Membro, registro, Dia1, Mes1, Ano1 "
                                       "from TBMembros where ") +
                            condition,
                        CursorUse::List, params);
    FactsReader reader;
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        // emplace_back makes a fresh MemberFacts for each row, and the reader fills it in place.
        reader.readInto(members.emplace_back(), rs);
    }
    store.FechaDB();
    return members;
}

std::vector<MemberFacts> readMemberFactsByName(DataStore& store, const QString& condition,
                                               const QVariantList& params) {
    std::vector<MemberFacts> stored = readMemberFacts(store, condition, params);
    std::vector<TextOrderKey> keys;
    keys.reserve(stored.size());
    for (const MemberFacts& member : stored) {
        // Builds one key per member from the trimmed name, instead of building keys in every
        // comparison.
        keys.push_back(textOrderKey(QStringView(member.name).trimmed()));
    }
    std::vector<size_t> order(stored.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Equal names are ordered by code, so namesakes appear in the same order on every load.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int byName = compareOrderKeys(keys[a], keys[b]);
        return byName != 0 ? byName < 0 : stored[a].code < stored[b].code;
    });
    keys = {};
    std::vector<MemberFacts> members;
    members.reserve(stored.size());
    for (const size_t index : order) {
        // Members are moved out of stored rather than copied.
        members.push_back(std::move(stored[index]));
    }
    return members;
}

bool sameName(const QString& a, const QString& b) {
    return nameKey(a) == nameKey(b);
}

// Example: roll "12" with day "3", month "5" and an empty year appends "Nº 12, 3/5"; an empty roll
// with code 7 appends "CÓD. 7".
void appendNamesakeMarks(QString& to, QStringView roll, QStringView day, QStringView month,
                         QStringView year, qint64 code) {
    roll = roll.trimmed();
    if (roll.isEmpty()) {
        to += QStringLiteral("CÓD. ");
        to += QString::number(code);
    } else {
        to += QStringLiteral("Nº ");
        to += roll;
    }
    bool first = true;
    for (const QStringView part : {day.trimmed(), month.trimmed(), year.trimmed()}) {
        if (part.isEmpty()) {
            continue;
        }
        // A comma goes before the first part present and a slash between the rest, so a missing
        // part leaves no stray separator.
        to += first ? QStringLiteral(", ") : QStringLiteral("/");
        to += part;
        first = false;
    }
}

std::vector<MemberEntry> memberEntries(const std::vector<MemberFacts>& members) {
    // Each name is trimmed once (a copy only when it has blanks around it) and the names
    // alike are found by sorting, not by folded copies in hash tables: a roll of 100,000
    // members is labelled with one string made per namesake.
    std::vector<MemberEntry> entries;
    entries.reserve(members.size());
    for (const MemberFacts& member : members) {
        // The label starts as the trimmed name, while name keeps the stored text for entriesNamed
        // to match.
        entries.push_back({member.code, member.name, member.name.trimmed()});
    }
    const auto labelAt = [&entries](size_t i) { return QStringView(entries[i].label); };
    // The first pass counts trimmed names that are alike, case aside.
    const std::vector<int> bearers = alikeCounts(entries.size(), labelAt);
    bool labelled = false;
    for (size_t i = 0; i < members.size(); ++i) {
        // Only namesakes get marks: two "ANA SILVA" entries become, for example, "ANA SILVA (Nº
        // 12, 3/5)" and "ANA SILVA (CÓD. 40)".
        if (bearers[i] > 1) {
            const MemberFacts& member = members[i];
            QString& label = entries[i].label;
            label += QStringLiteral(" (");
            appendNamesakeMarks(label, member.roll, member.birthDay, member.birthMonth,
                                member.birthYear, member.code);
            label += u')';
            labelled = true;
        }
    }
    // With no namesake, no label has changed, so the second pass is skipped.
    if (!labelled) {
        return entries;
    }
    // Two members of one roll number and birth date: the code tells them apart.
    const std::vector<int> alike = alikeCounts(entries.size(), labelAt);
    for (size_t i = 0; i < entries.size(); ++i) {
        // A member with no roll number already shows its code, so only members that have a roll
        // number get it added.
        if (alike[i] > 1 && !members[i].roll.trimmed().isEmpty()) {
            // Inserts the code before the closing parenthesis: "ANA (Nº 12, 3/5)" with code 40
            // becomes "ANA (Nº 12, 3/5, CÓD. 40)".
            entries[i].label.insert(entries[i].label.size() - 1,
                                    QStringLiteral(", CÓD. %1").arg(members[i].code));
        }
    }
    return entries;
}

// Keeps entry order, so a combo index built from these labels is also an index into entries.
QStringList entryLabels(const std::vector<MemberEntry>& entries) {
    QStringList labels;
    for (const MemberEntry& entry : entries) {
        labels << entry.label;
    }
    return labels;
}

std::vector<size_t> entriesNamed(const std::vector<MemberEntry>& entries, int currentIndex,
                                 const QString& text) {
    // The current index wins when its label is exactly the text, so a chosen namesake resolves to
    // that one entry.
    if (currentIndex >= 0 && static_cast<size_t>(currentIndex) < entries.size() &&
        entries[static_cast<size_t>(currentIndex)].label == text) {
        return {static_cast<size_t>(currentIndex)};
    }
    std::vector<size_t> named;
    for (size_t i = 0; i < entries.size(); ++i) {
        // A label equal to the text, case aside, names one entry outright. Otherwise every entry
        // with a matching stored name is collected, so a bare namesake name returns all its
        // bearers, and an unknown text returns none.
        if (sameName(entries[i].label, text)) {
            return {i};
        }
        if (sameName(entries[i].name, text)) {
            named.push_back(i);
        }
    }
    return named;
}

}  // namespace velorina
