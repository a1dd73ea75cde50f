/*
 * Implements the register's text order and LIKE twice over. A fast path walks two texts through a
 * table of one-unit folds for characters up to U+00FF, and a full path builds accentless and
 * case-folded keys with Qt's normalisation and case folding. compareCovered gives up on any
 * character the table lacks, and the caller then falls back to the full keys; since the table is
 * worked out by the full functions, both paths order alike. installTextComparison hands SQLite a
 * UTF-8 collation and a like() function that end in the same comparison and matching used by
 * Qt-side callers.
 */
#include "data/text_compare.h"

#include <sqlite3.h>

#include <array>
#include <optional>

namespace velorina {
namespace {

// NFD splits an accented letter into its base and nonspacing marks, which are dropped before case
// folding: 'Á' becomes 'A' plus U+0301, then 'A', then 'a'.
QString withoutAccents(QStringView text) {
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_D);
    QString base;
    base.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing) {
            base.append(c);
        }
    }
    return base.toCaseFolded();
}

int sign(int value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// What one character contributes to each half of the order key: the character without its
// accent and case, and the character without its case. Every character of ISO 8859-1 that
// gives exactly one unit to each half is in the table, worked out by the full Unicode
// functions themselves, so the table orders exactly as they do.
struct Fold {
    char16_t base = 0;
    char16_t folded = 0;
    bool known = false;
};

// Built once on first use as a function-local static. A character whose accentless or case-folded
// form is not exactly one unit stays unknown, which sends any text holding it to the full path.
const std::array<Fold, 256>& latinFolds() {
    static const std::array<Fold, 256> table = [] {
        std::array<Fold, 256> folds;
        for (char16_t c = 0; c < 256; ++c) {
            const QChar character(c);
            const QString base = withoutAccents(QStringView(&character, 1));
            const QString folded = QString(character).toCaseFolded();
            if (base.size() == 1 && folded.size() == 1) {
                folds[c] = {base.at(0).unicode(), folded.at(0).unicode(), true};
            }
        }
        return folds;
    }();
    return table;
}

constexpr int kEnd = -1;
constexpr int kOther = -2;  // a character the table does not cover

// Reads the characters of UTF-16 text one at a time.
class Utf16Reader {
  public:
    explicit Utf16Reader(QStringView text) : next_(text.utf16()), end_(next_ + text.size()) {}
    int next() {
        if (next_ == end_) {
            return kEnd;
        }
        const char16_t unit = *next_++;
        return unit < 256 ? unit : kOther;
    }

  private:
    const char16_t* next_;
    const char16_t* end_;
};

// Reads the characters of UTF-8 text one at a time; U+0080 to U+00FF take two bytes.
class Utf8Reader {
  public:
    Utf8Reader(const void* text, int length)
        : next_(static_cast<const unsigned char*>(text)), end_(next_ + length) {}
    int next() {
        if (next_ == end_) {
            return kEnd;
        }
        const unsigned char lead = *next_++;
        if (lead < 0x80) {
            return lead;
        }
        // Only leads 0xC2 and 0xC3 with a continuation byte reach U+0080..U+00FF: for 0xC3 0xA9,
        // (0x03 << 6) | 0x29 gives 0xE9 ('é'). Longer sequences, other leads and a lead cut off at
        // the end give kOther.
        if ((lead == 0xC2 || lead == 0xC3) && next_ != end_ && (*next_ & 0xC0) == 0x80) {
            return ((lead & 0x1F) << 6) | (*next_++ & 0x3F);
        }
        return kOther;
    }

  private:
    const unsigned char* next_;
    const unsigned char* end_;
};

// The order of two texts made only of characters the table covers, or nullopt when either
// holds another character (then the full comparison decides).
template <typename Reader>
std::optional<int> compareCovered(Reader a, Reader b) {
    const std::array<Fold, 256>& folds = latinFolds();
    int byCase = 0;
    for (;;) {
        const int ca = a.next();
        const int cb = b.next();
        if (ca == kOther || cb == kOther || (ca >= 0 && !folds[ca].known) ||
            (cb >= 0 && !folds[cb].known)) {
            return std::nullopt;
        }
        if (ca == kEnd || cb == kEnd) {
            if (ca == kEnd && cb == kEnd) {
                return byCase;
            }
            // The shorter text comes first, once the rest of the longer one is known to
            // add to its key.
            Reader& rest = ca == kEnd ? b : a;
            // An uncovered character in the tail could add nothing to the accentless key (a lone
            // combining mark is dropped), so length alone decides only once the whole tail is
            // shown covered.
            for (int c = rest.next(); c != kEnd; c = rest.next()) {
                if (c == kOther || !folds[c].known) {
                    return std::nullopt;
                }
            }
            return ca == kEnd ? -1 : 1;
        }
        const Fold& fa = folds[ca];
        const Fold& fb = folds[cb];
        // The accentless halves decide first, unit by unit, as compareOrderKeys does. With 'ação'
        // and 'acao' the bases agree, and byCase records 'ç' (0xE7) above 'c' (0x63), so the
        // result is 1.
        if (fa.base != fb.base) {
            return fa.base < fb.base ? -1 : 1;
        }
        if (byCase == 0 && fa.folded != fb.folded) {
            byCase = fa.folded < fb.folded ? -1 : 1;
        }
    }
}

// The order key by the full Unicode functions.
TextOrderKey fullOrderKey(QStringView text) {
    // Accents are removed only from the first half; the second keeps them, which is what makes
    // 'NAO' and 'NÃO' unequal.
    return {withoutAccents(text), text.toString().toCaseFolded()};
}

// The SQLite collation callback gets UTF-8 bytes without a terminating zero. When the fast path
// gives up, both texts are decoded and compareText decides.
int collate(void*, int lengthA, const void* a, int lengthB, const void* b) {
    if (const std::optional<int> order =
            compareCovered(Utf8Reader(a, lengthA), Utf8Reader(b, lengthB))) {
        return *order;
    }
    return compareText(QString::fromUtf8(static_cast<const char*>(a), lengthA),
                       QString::fromUtf8(static_cast<const char*>(b), lengthB));
}

// sqlite3_value_bytes is called after sqlite3_value_text, so it gives the UTF-8 length. storage
// keeps the decoded text alive so the returned view stays valid.
QStringView argumentText(sqlite3_value* value, QString& storage) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
    storage = QString::fromUtf8(bytes, sqlite3_value_bytes(value));
    return storage;
}

// SQLite evaluates 'value LIKE pattern' as like(pattern, value[, escape]), so argv[0] is the
// pattern. Any NULL argument gives NULL, as SQL's LIKE does.
void likeFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    QString patternStorage;
    QString valueStorage;
    QString escapeStorage;
    QChar escape;
    if (argc == 3) {
        argumentText(argv[2], escapeStorage);
        if (escapeStorage.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = escapeStorage.at(0);
    }
    const bool matches = likeMatches(argumentText(argv[0], patternStorage),
                                     argumentText(argv[1], valueStorage), escape);
    sqlite3_result_int(context, matches ? 1 : 0);
}

// Matches folded pattern against folded value; classic backtracking over '%'.
bool matchFolded(const QString& pattern, const QString& value, QChar escape) {
    // starPattern is the last '%' met and starValue the value position it has absorbed up to, so a
    // mismatch retries with that '%' taking one more character. For 'a%c' against 'abc': '%' is
    // met at p=1, 'c' fails on 'b', the '%' absorbs 'b', then 'c' matches and both texts end.
    qsizetype p = 0;
    qsizetype v = 0;
    qsizetype starPattern = -1;
    qsizetype starValue = 0;
    while (v < value.size()) {
        if (p < pattern.size()) {
            const QChar pc = pattern.at(p);
            // An escape followed by a character matches that character literally, even '%' or '_'.
            // An escape that is the pattern's last character falls through and is compared as
            // itself.
            if (!escape.isNull() && pc == escape && p + 1 < pattern.size()) {
                if (pattern.at(p + 1) == value.at(v)) {
                    p += 2;
                    ++v;
                    continue;
                }
            } else if (pc == u'%') {
                starPattern = p++;
                starValue = v;
                continue;
            } else if (pc == u'_' || pc == value.at(v)) {
                ++p;
                ++v;
                continue;
            }
        }
        if (starPattern < 0) {
            return false;
        }
        p = starPattern + 1;
        v = ++starValue;
    }
    // Once the value is used up, only trailing '%' may remain, so an empty value matches only an
    // empty pattern or one made of '%'.
    while (p < pattern.size() && pattern.at(p) == u'%') {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace

int compareText(QStringView a, QStringView b) {
    if (const std::optional<int> order = compareCovered(Utf16Reader(a), Utf16Reader(b))) {
        return *order;
    }
    return compareOrderKeys(fullOrderKey(a), fullOrderKey(b));
}

TextOrderKey textOrderKey(QStringView text) {
    const std::array<Fold, 256>& folds = latinFolds();
    TextOrderKey key;
    // Filled through raw pointers one unit per character, since each covered character gives
    // exactly one unit to each half. The first uncovered character discards this and builds the
    // full keys instead.
    key.base.resize(text.size());
    key.folded.resize(text.size());
    char16_t* base = reinterpret_cast<char16_t*>(key.base.data());
    char16_t* folded = reinterpret_cast<char16_t*>(key.folded.data());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit >= 256 || !folds[unit].known) {
            return fullOrderKey(text);
        }
        *base++ = folds[unit].base;
        *folded++ = folds[unit].folded;
    }
    return key;
}

int compareOrderKeys(const TextOrderKey& a, const TextOrderKey& b) {
    const int byBase = sign(a.base.compare(b.base));
    return byBase != 0 ? byBase : sign(a.folded.compare(b.folded));
}

bool likeMatches(QStringView pattern, QStringView value, QChar escape) {
    const QString foldedEscape = escape.isNull() ? QString() : QString(escape).toCaseFolded();
    return matchFolded(pattern.toString().toCaseFolded(), value.toString().toCaseFolded(),
                       foldedEscape.isEmpty() ? QChar() : foldedEscape.at(0));
}

QString likePrefixPattern(const QString& prefix) {
    QString pattern;
    pattern.reserve(prefix.size() + 2);
    for (const QChar c : prefix) {
        // Each backslash, '%' and '_' gets a backslash before it, so '50%' becomes '50\%%'. The
        // reserve is only a hint and is exceeded when characters are escaped.
        if (c == u'\\' || c == u'%' || c == u'_') {
            pattern.append(u'\\');
        }
        pattern.append(c);
    }
    pattern.append(u'%');
    return pattern;
}

void installTextComparison(sqlite3* db) {
    // Registered under the name NOCASE, it takes the built-in collation's place on this
    // connection. Both like() arities go to likeFunction, which tells them apart by argc.
    sqlite3_create_collation(db, "NOCASE", SQLITE_UTF8, nullptr, &collate);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "like", 2, flags, nullptr, &likeFunction, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, flags, nullptr, &likeFunction, nullptr, nullptr);
}

}  // namespace velorina
