/*
 * Rewrites SQL written for the file engine into the server's dialect. It first splits the text
 * into tokens whose texts, joined, give the input back exactly. Translator then walks those tokens
 * once and appends each translated piece to an output list. It also keeps a parameter counter, the
 * quoted row key and a flag for rows named without a key. LIKE is the one rewrite that reaches
 * back and takes pieces already output as its left operand. Column definitions map the register's
 * types to bigint, double precision, an identity key, or text under the collation that
 * serverCollationStatements creates.
 */
#include "data/server_sql.h"

#include <QRegularExpression>

#include <vector>

namespace velorina {
namespace {

// Space also covers comments, so both are skipped as insignificant. Quoted is a double-quoted or
// bracketed name, Text is a single-quoted text, and Other is any number or lone character.
enum class Kind { Space, Word, Quoted, Text, Parameter, Other };

struct Token {
    Kind kind;
    QString text;
};

bool isWordStart(QChar c) {
    return c.isLetter() || c == u'_';
}

// A word may contain '$' and digits after its first character, but never starts with them.
bool isWordPart(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Splits sql into tokens; the tokens' texts joined give sql back.
std::vector<Token> tokenize(const QString& sql) {
    std::vector<Token> tokens;
    const qsizetype size = sql.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar c = sql.at(i);
        qsizetype end = i + 1;
        Kind kind = Kind::Other;
        if (c.isSpace()) {
            while (end < size && sql.at(end).isSpace()) {
                ++end;
            }
            kind = Kind::Space;
        } else if (c == u'-' && end < size && sql.at(end) == u'-') {
            while (end < size && sql.at(end) != u'\n') {
                ++end;
            }
            kind = Kind::Space;
        } else if (c == u'/' && end < size && sql.at(end) == u'*') {
            // An unclosed block comment takes the rest of the text.
            const qsizetype close = sql.indexOf(QStringLiteral("*/"), end + 1);
            end = close < 0 ? size : close + 2;
            kind = Kind::Space;
        } else if (c == u'\'' || c == u'"' || c == u'[') {
            // An unterminated quote runs to the end of sql. For example, 'it''s' first closes
            // after "it", sees a second quote, continues, and ends as one Text token. Bracketed
            // names have no doubling.
            const QChar closing = c == u'[' ? QChar(u']') : c;
            for (;;) {
                while (end < size && sql.at(end) != closing) {
                    ++end;
                }
                end = std::min(end + 1, size);
                // A doubled quote inside a quoted text or name is one quote.
                if (closing != u']' && end < size && sql.at(end) == closing) {
                    ++end;
                    continue;
                }
                break;
            }
            kind = c == u'\'' ? Kind::Text : Kind::Quoted;
        } else if (isWordStart(c)) {
            while (end < size && isWordPart(sql.at(end))) {
                ++end;
            }
            kind = Kind::Word;
        } else if (c.isDigit()) {
            // Letters and dots are taken into the number, so 1.5e3 is one Other token.
            while (end < size && (sql.at(end).isLetterOrNumber() || sql.at(end) == u'.')) {
                ++end;
            }
        } else if (c == u'?') {
            kind = Kind::Parameter;
        }
        // Each token is the exact slice it covers, so nothing in sql is lost or reordered.
        tokens.push_back({kind, sql.mid(i, end - i)});
        i = end;
    }
    return tokens;
}

bool isWord(const Token& token, QStringView word) {
    return token.kind == Kind::Word && token.text.compare(word, Qt::CaseInsensitive) == 0;
}

bool isRowId(const Token& token) {
    return isWord(token, u"rowid") || isWord(token, u"_rowid_");
}

QString lowerCaseName(const Token& token) {
    // [Nome] loses its brackets and becomes nome; "Nome" keeps its quotes as "nome".
    if (token.text.startsWith(u'[')) {
        return token.text.mid(1, token.text.size() - 2).toLower();
    }
    return token.text.toLower();
}

QString foldedForLike(const QString& operand) {
    // Casting to text under the root ICU collation and lowering makes both sides of LIKE compare
    // in lower case with accents kept.
    return QStringLiteral("lower((%1)::text COLLATE \"und-x-icu\")").arg(operand);
}

class Translator {
  public:
    Translator(const QString& sql, const QString& rowKey)
        : tokens_(tokenize(sql)),
          rowKey_(rowKey.isEmpty() ? QString() : u'"' + rowKey.toLower() + u'"') {}

    ServerStatement run() {
        ServerStatement result;
        const int first = nextSignificant(-1);
        if (first < 0) {
            return result;
        }
        if (isWord(tokens_[first], u"PRAGMA")) {
            return result;
        }
        for (int i = 0; i < static_cast<int>(tokens_.size()); ++i) {
            // translate returns the last index it consumed, and ++i then moves past it, so LIKE's
            // right operand is not output a second time.
            i = translate(i);
        }
        QString text = output_.join(QString());
        // Trailing semicolons and spaces are cut so that RETURNING can follow the statement
        // directly.
        while (text.endsWith(u';') || (!text.isEmpty() && text.back().isSpace())) {
            text.chop(1);
        }
        const bool insert = isWord(tokens_[first], u"INSERT");
        // The key is only appended when the first significant word is INSERT and RETURNING appears
        // nowhere in the statement.
        if (insert && !rowKey_.isEmpty() && !hasWord(u"RETURNING")) {
            text += QStringLiteral(" RETURNING ") + rowKey_;
            result.returnsRowId = true;
        }
        result.text = text;
        result.namesRowWithoutKey = namesRowWithoutKey_;
        result.parameterCount = parameters_;
        return result;
    }

  private:
    int nextSignificant(int from) const {
        for (int i = from + 1; i < static_cast<int>(tokens_.size()); ++i) {
            if (tokens_[i].kind != Kind::Space) {
                return i;
            }
        }
        return -1;
    }
    bool hasWord(QStringView word) const {
        for (const Token& token : tokens_) {
            if (isWord(token, word)) {
                return true;
            }
        }
        return false;
    }
    // The output index where the last significant output piece starts.
    int lastSignificantOutput(int before) const {
        // Pieces that are only whitespace, from translated Space tokens, are skipped; -1 means no
        // significant piece was output.
        for (int i = before - 1; i >= 0; --i) {
            if (!output_[i].trimmed().isEmpty()) {
                return i;
            }
        }
        return -1;
    }
    // Numbers follow output order: the third '?' translated gives $3, including one taken as
    // LIKE's right operand.
    QString parameter() { return QStringLiteral("$%1").arg(++parameters_); }

    // One operand of LIKE as the server reads it, from the token at index.
    QString operand(int index) {
        const Token& token = tokens_[index];
        switch (token.kind) {
            case Kind::Parameter:
                return parameter();
            case Kind::Quoted:
                // "Nome" and [Nome] both become "nome", quoted, so the name keeps its place as one
                // operand inside the cast.
                return u'"' + lowerCaseName(token).remove(u'"') + u'"';
            default:
                return token.text;
        }
    }

    // Translates the token at i (and those it takes with it); returns the last index used.
    int translate(int i) {
        const Token& token = tokens_[i];
        if (isRowId(token)) {
            return translateRowId(i);
        }
        if (isWord(token, u"LIKE")) {
            return translateLike(i);
        }
        if (isWord(token, u"NOCASE") && previousWordIs(i, u"COLLATE")) {
            output_ << serverTextCollation();
            return i;
        }
        // Only the literal tokens 0 and 1 are rewritten, and only where they stand as a whole
        // condition.
        if ((token.text == u"0" || token.text == u"1") && isTruthCondition(i)) {
            output_ << (token.text == u"1" ? QStringLiteral("true") : QStringLiteral("false"));
            return i;
        }
        switch (token.kind) {
            case Kind::Parameter:
                output_ << parameter();
                break;
            case Kind::Quoted:
                // A collation's name is kept as written ("C"); other names are lower case.
                if (previousWordIs(i, u"COLLATE")) {
                    output_ << token.text;
                } else {
                    // Bracketed names end up unquoted and double-quoted names stay quoted, both in
                    // lower case. Text tokens fall to the default case and are never changed.
                    output_ << (token.text.startsWith(u'[') ? lowerCaseName(token)
                                                            : token.text.toLower());
                }
                break;
            default:
                output_ << token.text;
        }
        return i;
    }

    // "WHERE 0" (no rows, to add one) or "WHERE 1": a number standing as the whole condition
    // (or one side of AND/OR), which the server takes only as true or false.
    bool isTruthCondition(int i) const {
        // WHERE 1 ORDER BY x is rewritten to true, but in WHERE 1 = x the next token is '=', so
        // the 1 stays.
        const bool after =
            previousWordIs(i, u"WHERE") || previousWordIs(i, u"AND") || previousWordIs(i, u"OR");
        const int next = nextSignificant(i);
        return after && (next < 0 || tokens_[next].text == u";" || tokens_[next].text == u")" ||
                         isWord(tokens_[next], u"ORDER") || isWord(tokens_[next], u"AND") ||
                         isWord(tokens_[next], u"OR") || isWord(tokens_[next], u"LIMIT"));
    }

    bool previousWordIs(int i, QStringView word) const {
        // Only the nearest significant token is compared; anything earlier is not looked at.
        for (int j = i - 1; j >= 0; --j) {
            if (tokens_[j].kind != Kind::Space) {
                return isWord(tokens_[j], word);
            }
        }
        return false;
    }

    // The row identity is the table's auto-number key. A table without one has no identity
    // that lasts: its rows are only ordered by where they are stored, as read.
    int translateRowId(int i) {
        if (!rowKey_.isEmpty()) {
            output_ << rowKey_;
            return i;
        }
        const int next = nextSignificant(i);
        // ORDER BY rowid and rowid DESC only order rows, so ctid may stand for them. Any other use
        // sets the flag that keeps the statement from running.
        const bool ordering =
            previousWordIs(i, u"BY") ||
            (next >= 0 && (isWord(tokens_[next], u"ASC") || isWord(tokens_[next], u"DESC")));
        if (!ordering) {
            namesRowWithoutKey_ = true;
        }
        output_ << QStringLiteral("ctid");
        return i;
    }

    int translateLike(int i) {
        // The left operand is the name (or value) written just before LIKE, or before NOT.
        int left = lastSignificantOutput(static_cast<int>(output_.size()));
        QString negation;
        if (left >= 0 && output_[left].compare(u"NOT", Qt::CaseInsensitive) == 0) {
            negation = output_[left] + u' ';
            output_.erase(output_.begin() + left, output_.end());
            left = lastSignificantOutput(static_cast<int>(output_.size()));
        }
        const int right = nextSignificant(i);
        // A LIKE with nothing before or after it is output as written.
        if (left < 0 || right < 0) {
            output_ << tokens_[i].text;
            return i;
        }
        // A name qualified by its table (m.Membro) is one operand.
        while (left >= 2 && output_[left - 1] == u"." && !output_[left - 2].trimmed().isEmpty()) {
            left -= 2;
        }
        QString leftOperand;
        for (int piece = left; piece < static_cast<int>(output_.size()); ++piece) {
            leftOperand += output_[piece];
        }
        leftOperand = leftOperand.trimmed();
        output_.erase(output_.begin() + left, output_.end());
        output_ << foldedForLike(leftOperand) + u' ' + negation + tokens_[i].text + u' ' +
                       foldedForLike(operand(right));
        // Returning right marks the right operand as consumed.
        return right;
    }

    std::vector<Token> tokens_;
    QStringList output_;
    int parameters_ = 0;
    QString rowKey_;  // the key column, quoted, or empty
    bool namesRowWithoutKey_ = false;
};

QString normalisedType(const QString& type) {
    // "varchar (60)" becomes VARCHAR(60), so spacing and case do not affect the type comparisons.
    return type.simplified().remove(u' ').toUpper();
}

}  // namespace

ServerStatement translateForServer(const QString& sql, const QString& rowKey) {
    return Translator(sql, rowKey).run();
}

QString serverTextCollation() {
    return QStringLiteral("velorina_texto");
}

QStringList serverCollationStatements() {
    // Level 2 of the Unicode collation: letters and their accents count, case does not
    // ('não' = 'NÃO', 'NAO' <> 'NÃO'), and an accented letter sorts beside its plain one.
    return {
        QStringLiteral("CREATE COLLATION IF NOT EXISTS velorina_texto (provider = icu, "
                       "locale = 'und-u-ks-level2', deterministic = false)")};
}

QString serverColumnDefinition(const QString& name, const QString& type) {
    const QString quoted = u'"' + name.toLower() + u'"';
    const QString normal = normalisedType(type);
    // Any type that begins with COUNTER becomes the identity key.
    if (normal.startsWith(u"COUNTER")) {
        return quoted + QStringLiteral(" bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    }
    static const QStringList wholeNumbers = {QStringLiteral("INT"),     QStringLiteral("INTEGER"),
                                             QStringLiteral("LONG"),    QStringLiteral("SMALLINT"),
                                             QStringLiteral("BIGINT"),  QStringLiteral("BYTE"),
                                             QStringLiteral("TINYINT"), QStringLiteral("BIT")};
    static const QStringList reals = {QStringLiteral("DOUBLE"),   QStringLiteral("FLOAT"),
                                      QStringLiteral("REAL"),     QStringLiteral("SINGLE"),
                                      QStringLiteral("CURRENCY"), QStringLiteral("NUMERIC"),
                                      QStringLiteral("DECIMAL")};
    // The lists are matched against the whole normalised type, so "long" matches LONG and becomes
    // bigint.
    if (wholeNumbers.contains(normal)) {
        return quoted + QStringLiteral(" bigint");
    }
    if (reals.contains(normal)) {
        return quoted + QStringLiteral(" double precision");
    }
    // Every type matched by neither list, dates included, becomes text under the server's
    // case-insensitive collation.
    return quoted + QStringLiteral(" text COLLATE ") + serverTextCollation();
}

}  // namespace velorina
