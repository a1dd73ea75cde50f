/*
 * Exercises the record set a DataStore opens over a fresh program folder: writing through it,
 * reading back by name and position, nulls, edits and deletes, list and lookup cursors, identifier
 * spelling, text comparison and ordering, and bound LIKE values. Every fixture starts a write unit
 * in SetUp, so a test writes at once. Each phase ends with keep(), which commits, and the next
 * phase calls write() to begin a new unit. Parameterised suites derive from the fixture, so each
 * case gets its own folder, store and unit. Ordering is checked three ways (SQL ORDER BY,
 * compareText and textOrderKey), and all three must agree.
 */
#include "data/record_set.h"
#include "data/connection.h"
#include "data/data_store.h"
#include "data/db_error.h"
#include "data/sqlite_connection.h"
#include "data/text_compare.h"
#include "data/write_unit.h"
#include "database_probe.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace velorina {
namespace {

using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;
using namespace Qt::StringLiterals;

// The texts readRow hands over, made the way text() makes them.
class RowTexts final : public ValueSink {
  public:
    // Integers and reals arrive as raw bytes, copied into a local of the right type. They are then
    // formatted with QString::number or valueText, so they match what text() gives. A null becomes
    // a null QString, which later checks tell apart from an empty one. Every other kind is read as
    // UTF-8 of exactly length bytes.
    void take(int kind, const void* bytes, size_t length) override {
        if (kind == kIntegerValue || kind == kRealValue) {
            qint64 integer = 0;
            double real = 0;
            std::memcpy(kind == kIntegerValue ? static_cast<void*>(&integer) : &real, bytes,
                        length);
            texts << (kind == kIntegerValue ? QString::number(integer) : valueText(real));
        } else if (kind == kNullValue) {
            texts << QString();
        } else {
            texts << QString::fromUtf8(static_cast<const char*>(bytes),
                                       static_cast<qsizetype>(length));
        }
    }
    // One entry per column, in the order readRow hands the values over.
    QStringList texts;
};

class RecordSetTest : public ::testing::Test {
  protected:
    // Each test writes in write units: write() begins one, keep() commits it.
    void SetUp() override { write(); }
    // emplace destroys any unit the optional already holds before building the new one over the
    // same store.
    void write() { writing.emplace(store); }
    // Needs a unit begun by write(); tests call write() again after keep() before touching the
    // store.
    void keep() { writing->commit(); }

    RecordSet& rs() { return store.rs(); }

    // Appends one row to table, setting column to each value in turn, as the screens do.
    void addRows(const QString& table, const QString& column, const QStringList& values) {
        // A lookup cursor, because the rows are added through it; each value is staged by setField
        // and written by update.
        store.openRecordSet(QStringLiteral("Select * from ") + table, CursorUse::Lookup);
        for (const QString& value : values) {
            rs().addNew();
            rs().setField(column, value);
            rs().update();
        }
    }

    // The given column of every row the query returns, in order.
    QStringList read(const QString& sql, const QString& column, const QVariantList& params = {}) {
        store.openRecordSet(sql, CursorUse::List, params);
        QStringList values;
        // The loop stops at eof because text() and moveNext() throw once past the last row, as
        // ListSetsReadCountAndWriteAsLookupSetsDo checks.
        for (; !rs().eof(); rs().moveNext()) {
            values << rs().text(column);
        }
        return values;
    }

    // Declaration order matters: store is initialised from folder and prompt, so both must be
    // declared, and so built, before it.
    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    // Empty until SetUp calls write(); holds the unit that keep() commits.
    std::optional<WriteUnit> writing;
};

// Positions 1 and 2 are set and position 0 is left alone. The reads below show position 0 is the
// Codigo key and that the engine fills it.
TEST_F(RecordSetTest, WritesByPositionAfterTheKeyAndReadsBackByNameAndPosition) {
    store.openRecordSet(QStringLiteral("Select * from TBSenha"), CursorUse::Lookup);
    rs().addNew();
    rs().setField(1, QStringLiteral("maria"));
    rs().setField(2, QStringLiteral("segredo"));
    rs().update();
    // The key is read after update, from the row just added, and used to find that row in the next
    // unit.
    const QString code = rs().text(QStringLiteral("Codigo"));
    ASSERT_FALSE(code.isEmpty()) << "the new key is readable once the row is added";
    keep();

    write();
    // A fresh unit and cursor, so the row is read back from the committed table rather than from
    // the staged row.
    store.openRecordSet(QStringLiteral("Select * from TBSenha where Codigo = ?"), CursorUse::Lookup,
                        {code});
    ASSERT_FALSE(rs().eof());
    EXPECT_EQ(rs().fieldName(1), u"Usuario");
    EXPECT_EQ(rs().text(QStringLiteral("Usuario")), u"maria");
    EXPECT_EQ(rs().text(1), u"maria");
    EXPECT_EQ(rs().text(QStringLiteral("senha")), u"segredo");
    EXPECT_EQ(rs().text(2), u"segredo");
    // Position 0 is the key column, so it reads back the code taken after update.
    EXPECT_EQ(rs().text(0), code);
}

// The row is inserted through the connection, not the record set, so every column other than
// Codigo and Membro stays null.
TEST_F(RecordSetTest, NullReadsAsEmptyTextWhateverTheColumnType) {
    store.connection().execute(QStringLiteral("INSERT INTO TBMembros (Membro) VALUES (?)"),
                               {QStringLiteral("ANA")});
    store.openRecordSet(QStringLiteral("Select * from TBMembros"), CursorUse::Lookup);
    ASSERT_FALSE(rs().eof());
    for (int position = 0; position < rs().fieldCount(); ++position) {
        const QString name = rs().fieldName(position);
        // Codigo and Membro hold values, so they are skipped; every other column must read as a
        // null QString, both by position and by name.
        if (name != u"Codigo" && name != u"Membro") {
            EXPECT_EQ(rs().text(position), QString()) << name.toStdString();
            EXPECT_EQ(rs().text(name), QString()) << name.toStdString();
        }
    }
}

TEST_F(RecordSetTest, EditsTheCurrentRowAndDeletesAnother) {
    addRows(QStringLiteral("TBSenha"), QStringLiteral("Usuario"),
            {QStringLiteral("ana"), QStringLiteral("bia"), QStringLiteral("caio")});
    keep();

    write();
    store.openRecordSet(QStringLiteral("Select * from TBSenha"), CursorUse::Lookup);
    // The column names here (SENHA, senha, usuario, Usuario) are spelled in different cases, and
    // all reach the same columns.
    rs().setField(QStringLiteral("SENHA"), QStringLiteral("nova"));
    rs().update();
    rs().moveNext();
    // The cursor is on bia, the second row; after the delete, moveNext lands on caio, the row that
    // followed it.
    rs().deleteCurrent();
    rs().moveNext();
    EXPECT_EQ(rs().text(QStringLiteral("usuario")), u"caio");
    keep();

    write();
    EXPECT_EQ(read(QStringLiteral("Select * from TBSenha"), QStringLiteral("Usuario")),
              QStringList({QStringLiteral("ana"), QStringLiteral("caio")}));
    EXPECT_EQ(read(QStringLiteral("Select * from TBSenha where Usuario = ?"),
                   QStringLiteral("senha"), {QStringLiteral("ana")}),
              QStringList{QStringLiteral("nova")});
}

TEST_F(RecordSetTest, ListSetsReadCountAndWriteAsLookupSetsDo) {
    // Dia1 gets an integer, a real and a null, so every value kind passes through readRow and
    // text().
    store.connection().execute(
        QStringLiteral("INSERT INTO TBMembros (Membro, Dia1) VALUES (?, ?), (?, ?), (?, ?)"),
        {QStringLiteral("ANA"), 7, QStringLiteral("BIA"), 2.5, QStringLiteral("CAIO"), QVariant()});
    keep();
    // In its own unit, collects every value and every text (by position and by name) for one
    // cursor use, so the two uses can be compared whole.
    const auto everyValue = [this](CursorUse use) {
        write();
        store.openRecordSet(QStringLiteral("Select * from TBMembros"), use);
        QVariantList values;
        QStringList texts;
        for (; !rs().eof(); rs().moveNext()) {
            RowTexts row;
            rs().readRow(row);
            EXPECT_EQ(row.texts.size(), rs().fieldCount());
            for (int position = 0; position < rs().fieldCount(); ++position) {
                values << rs().value(position);
                texts << rs().text(position) << rs().text(rs().fieldName(position));
                EXPECT_EQ(row.texts.value(position), rs().text(position));
                // Checked apart from the equality above, because a null QString compares equal to
                // an empty one.
                EXPECT_EQ(row.texts.value(position).isNull(), rs().text(position).isNull());
            }
        }
        // Past the last row, both reading and moving on throw.
        EXPECT_THROW(rs().text(0), DbError);
        EXPECT_THROW(rs().moveNext(), DbError);
        keep();
        return std::make_pair(values, texts);
    };
    EXPECT_EQ(everyValue(CursorUse::List), everyValue(CursorUse::Lookup));

    for (const CursorUse use : {CursorUse::List, CursorUse::Lookup}) {
        write();
        // Ordered by Membro, so the rows are ANA, BIA, CAIO. After one moveNext the cursor is on
        // BIA, and one more after update reaches CAIO.
        store.openRecordSet(QStringLiteral("Select * from TBMembros order by Membro"), use);
        rs().moveNext();
        EXPECT_EQ(rs().recordCount(), 3) << "rows moved past still count";
        EXPECT_EQ(rs().text(QStringLiteral("Membro")), u"BIA");
        // Staged but not yet written; readRow below must already show it, with the untouched
        // fields as they were.
        rs().setField(QStringLiteral("Mes1"), use == CursorUse::List ? u"LISTA"_s : u"CONSULTA"_s);
        RowTexts staged;  // a row being written reads as its fields do
        rs().readRow(staged);
        EXPECT_EQ(staged.texts.value(rs().fieldPosition(QStringLiteral("Mes1"))),
                  use == CursorUse::List ? u"LISTA"_s : u"CONSULTA"_s);
        EXPECT_EQ(staged.texts.value(rs().fieldPosition(QStringLiteral("Membro"))), u"BIA");
        rs().update();
        rs().moveNext();
        EXPECT_EQ(rs().text(QStringLiteral("Membro")), u"CAIO");
        keep();
        write();
        // A new unit reads the committed row, so the value written through either cursor use is
        // stored.
        EXPECT_EQ(read(QStringLiteral("Select * from TBMembros where Membro = 'BIA'"),
                       QStringLiteral("Mes1")),
                  QStringList{use == CursorUse::List ? u"LISTA"_s : u"CONSULTA"_s});
        keep();
    }
    write();
    store.openRecordSet(QStringLiteral("Select * from TBMembros"), CursorUse::List);
    // Without ORDER BY the first row is ANA as inserted; deleting it through a list cursor and
    // moving on reaches BIA.
    rs().deleteCurrent();
    rs().moveNext();
    EXPECT_EQ(rs().text(QStringLiteral("Membro")), u"BIA");
    keep();
    write();
    EXPECT_EQ(read(QStringLiteral("Select * from TBMembros"), QStringLiteral("Membro")),
              QStringList({u"BIA"_s, u"CAIO"_s}));
}

TEST_F(RecordSetTest, StagingRowsComeBackInTheOrderTheyWereAdded) {
    // A previous report's rows, emptied the way the report console does before refilling (a
    // staging table has no key: its rows are never changed one by one).
    addRows(QStringLiteral("TBRelMembros"), QStringLiteral("Membro"),
            {QStringLiteral("VELHA 1"), QStringLiteral("VELHA 2")});
    // Deleted through the connection, so the record set never sees these rows removed one by one.
    store.connection().execute(QStringLiteral("DELETE FROM TBRelMembros"));
    // Not in any sorted order, with a null and a rule line, so only insertion order can bring it
    // back unchanged.
    const QStringList report{QStringLiteral("IGREJA PRESBITERIANA"),
                             QStringLiteral("ZULMIRA"),
                             QStringLiteral("______________"),
                             QString(),
                             QStringLiteral("ANA"),
                             QStringLiteral("ÂNGELA")};
    addRows(QStringLiteral("TBRelMembros"), QStringLiteral("Membro"), report);
    keep();

    write();
    // No ORDER BY here, so the rows must come back in the order they were added.
    EXPECT_EQ(read(QStringLiteral("select * from TBRelMembros"), QStringLiteral("Membro")), report);
}

struct SpellingCase {
    const char16_t* sql;
    const char16_t* field;
};

class IdentifierCaseTest : public RecordSetTest,
                           public ::testing::WithParamInterface<SpellingCase> {};

// The row is added through one spelling of table and columns, then read back through the spelling
// the case gives.
TEST_P(IdentifierCaseTest, EverySpellingReachesTheSameTableAndColumns) {
    store.openRecordSet(QStringLiteral("select * from TBIGREJAS"), CursorUse::Lookup);
    rs().addNew();
    rs().setField(QStringLiteral("IGREJA"), QStringLiteral("IGREJA PRESBITERIANA CENTRAL"));
    rs().update();
    const QString code = rs().text(QStringLiteral("CODIGO"));

    const QString sql = QString::fromUtf16(GetParam().sql);
    // Only spellings whose SQL has a placeholder get the new code bound.
    const QVariantList params = sql.contains(u'?') ? QVariantList{code} : QVariantList{};
    EXPECT_EQ(read(sql, QString::fromUtf16(GetParam().field), params),
              QStringList{QStringLiteral("IGREJA PRESBITERIANA CENTRAL")});
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, IdentifierCaseTest,
    ::testing::Values(SpellingCase{u"select * from TbIgrejas", u"Igreja"},
                      SpellingCase{u"Select * from TBIgrejas", u"IGREJA"},
                      SpellingCase{u"SELECT * FROM tbigrejas WHERE codigo = ?", u"igreja"},
                      SpellingCase{u"select * from TBIGREJAS where CODIGO = ?", u"iGREJA"},
                      SpellingCase{u"select Igreja from TbIgrejas where Codigo = ?", u"IGREJA"}));

struct ComparisonCase {
    const char16_t* stored;
    const char16_t* condition;
    const char16_t* value;
    bool matches;
};

// Lets gtest print a failing case as its stored text, condition and value instead of raw pointers.
void PrintTo(const ComparisonCase& c, std::ostream* out) {
    *out << QString::fromUtf16(c.stored).toStdString() << ' '
         << QString::fromUtf16(c.condition).toStdString() << ' '
         << QString::fromUtf16(c.value).toStdString();
}

class TextComparisonTest : public RecordSetTest,
                           public ::testing::WithParamInterface<ComparisonCase> {};

// One row per case: the case's stored text. The condition matches it or does not.
TEST_P(TextComparisonTest, IgnoresCaseButNotAccents) {
    addRows(QStringLiteral("TBMembros"), QStringLiteral("Membro"),
            {QString::fromUtf16(GetParam().stored)});
    const QStringList found =
        read(QStringLiteral("Select * from TBMembros where Membro ") +
                 QString::fromUtf16(GetParam().condition),
             QStringLiteral("Membro"), {QString::fromUtf16(GetParam().value)});
    EXPECT_EQ(found.size(), GetParam().matches ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextComparisonTest,
    ::testing::Values(ComparisonCase{u"não", u"LIKE ?", u"NÃO%", true},
                      ComparisonCase{u"NÃO", u"= ?", u"não", true},
                      ComparisonCase{u"NAO", u"= ?", u"NÃO", false},
                      ComparisonCase{u"NÃO", u"= ?", u"NAO", false},
                      ComparisonCase{u"NÃO", u"<> ?", u"não", false},
                      ComparisonCase{u"JOSÉ DA SILVA", u"like ?", u"josé%", true},
                      ComparisonCase{u"JOSE DA SILVA", u"like ?", u"JOSÉ%", false},
                      ComparisonCase{u"CONCEIÇÃO", u"like ?", u"%ção", true},
                      ComparisonCase{u"MARIA", u"like ?", u"m_ria", true},
                      ComparisonCase{u"MARIA", u"like ?", u"mari", false}));

// Accents are ignored at first and break ties after: "Éder" sorts before "EDUARDO" because E-D-E
// precedes E-D-U, while "AGUA" comes before "ÁGUA" only because the plain letter wins the tie.
TEST_F(RecordSetTest, OrdersTextIgnoringCaseWithAccentedLettersBesideTheirPlainOnes) {
    addRows(QStringLiteral("TBMembros"), QStringLiteral("Membro"),
            {QStringLiteral("ZEBRA"), QStringLiteral("ÁGUAS"), QStringLiteral("maria"),
             QStringLiteral("ÁGUA"), QStringLiteral("EDUARDO"), QStringLiteral("abacate"),
             QStringLiteral("MARIO"), QStringLiteral("Éder"), QStringLiteral("AGUA")});
    EXPECT_EQ(
        read(QStringLiteral("Select * from TBMembros order by Membro"), QStringLiteral("Membro")),
        QStringList({QStringLiteral("abacate"), QStringLiteral("AGUA"), QStringLiteral("ÁGUA"),
                     QStringLiteral("ÁGUAS"), QStringLiteral("Éder"), QStringLiteral("EDUARDO"),
                     QStringLiteral("maria"), QStringLiteral("MARIO"), QStringLiteral("ZEBRA")}));
}

// Names with the letters a Brazilian register holds, letters of other Latin alphabets, a
// letter written as a plain letter and a combining accent, and near ties; in the order the
// register sorts them.
QStringList namesInRegisterOrder() {
    // The expected order across SQL, compareText and order keys, from digits through Latin letters
    // to ligatures and µ at the end.
    return {u"123"_s,       u"A"_s,       u"Ä"_s,      u"abacate"_s,
            u"AEGIR"_s,     u"AGUA"_s,    u"ÁGUA"_s,   u"A\u0301GUA LIMPA"_s,
            u"ÁGUAS"_s,     u"ANA"_s,     u"ANÁ"_s,    u"ANA MARIA"_s,
            u"ANA-MARIA"_s, u"CAVA"_s,    u"ÇAVA"_s,   u"CONCEICAO"_s,
            u"CONCEIÇÃO"_s, u"D'ÁVILA"_s, u"DAVILA"_s, u"Éder"_s,
            u"EDUARDO"_s,   u"JOSE"_s,    u"josé"_s,   u"JOSÉ DA SILVA"_s,
            u"JOSEFA"_s,    u"maria"_s,   u"MARIO"_s,  u"MU"_s,
            u"NANDU"_s,     u"ÑANDU"_s,   u"NAO"_s,    u"NÃO"_s,
            u"OEUVRE"_s,    u"ORSTED"_s,  u"STEFAN"_s, u"ŞTEFAN"_s,
            u"STRASSE"_s,   u"STRAßE"_s,  u"YVONNE"_s, u"ÿVONNE"_s,
            u"ZEBRA"_s,     u"ÆGIR"_s,    u"ØRSTED"_s, u"ŒUVRE"_s,
            u"µ"_s};
}

TEST_F(RecordSetTest, OrdersAccentedNamesTheSameInSqlAndInListSorts) {
    const QStringList expected = namesInRegisterOrder();
    QStringList shuffled = expected;
    std::reverse(shuffled.begin(), shuffled.end());
    // Reversing and then rotating by 17 leaves an order far from the expected one, so no sort can
    // pass by leaving the rows in place.
    std::rotate(shuffled.begin(), shuffled.begin() + 17, shuffled.end());
    addRows(QStringLiteral("TBMembros"), QStringLiteral("Membro"), shuffled);

    EXPECT_EQ(
        read(QStringLiteral("Select * from TBMembros order by Membro"), QStringLiteral("Membro")),
        expected);

    QStringList byText = shuffled;
    // A stable sort keeps any pair that compareText calls equal in shuffled order, which the
    // expected list would then have to match.
    std::stable_sort(byText.begin(), byText.end(),
                     [](const QString& a, const QString& b) { return compareText(a, b) < 0; });
    EXPECT_EQ(byText, expected);

    QStringList byKey = shuffled;
    std::stable_sort(byKey.begin(), byKey.end(), [](const QString& a, const QString& b) {
        // Compares precomputed keys rather than the texts; the result must agree with compareText
        // and with the SQL collation.
        return compareOrderKeys(textOrderKey(a), textOrderKey(b)) < 0;
    });
    EXPECT_EQ(byKey, expected);
}

struct BoundValueCase {
    const char16_t* condition;
    QString value;
    QStringList found;
};

void PrintTo(const BoundValueCase& c, std::ostream* out) {
    *out << QString::fromUtf16(c.condition).toStdString() << " [" << c.value.toStdString() << ']';
}

// Each case starts from these eight rows, which pair a text holding a quote, %, _ or a backslash
// with a near neighbour that a wildcard would also match.
class BoundValueTest : public RecordSetTest, public ::testing::WithParamInterface<BoundValueCase> {
  protected:
    void SetUp() override {
        RecordSetTest::SetUp();
        addRows(QStringLiteral("TBMembros"), QStringLiteral("Membro"),
                {QStringLiteral("D'ÁVILA"), QStringLiteral("D'AVILA SANTOS"),
                 QStringLiteral("50% DESCONTO"), QStringLiteral("505 SILVA"), QStringLiteral("A_B"),
                 QStringLiteral("AXB"), QStringLiteral("C:\\DADOS"), QStringLiteral("C:DADOS")});
    }
};

TEST_P(BoundValueTest, SelectsExactlyWhatTheLiteralTextMeans) {
    EXPECT_EQ(read(QStringLiteral("Select * from TBMembros where Membro ") +
                       QString::fromUtf16(GetParam().condition),
                   QStringLiteral("Membro"), {GetParam().value}),
              GetParam().found);
}

// The C++ '\\' is a single backslash in SQL, so a backslash escapes the next character in the
// pattern.
const char16_t* const kPrefix = u"like ? ESCAPE '\\'";

// The cases require that likePrefixPattern("50%") finds "50% DESCONTO" but not "505 SILVA", and
// that "A_" finds "A_B" but not "AXB": the bound text is taken literally. "d'a" finds only
// "D'AVILA SANTOS", so case is ignored but accents are not.
INSTANTIATE_TEST_SUITE_P(
    Values, BoundValueTest,
    ::testing::Values(
        BoundValueCase{u"= ?", QStringLiteral("D'ÁVILA"), {QStringLiteral("D'ÁVILA")}},
        BoundValueCase{u"= ?", QStringLiteral("A_B"), {QStringLiteral("A_B")}},
        BoundValueCase{u"= ?", QStringLiteral("50%"), {}},
        BoundValueCase{
            kPrefix, likePrefixPattern(QStringLiteral("D'Á")), {QStringLiteral("D'ÁVILA")}},
        BoundValueCase{
            kPrefix, likePrefixPattern(QStringLiteral("d'a")), {QStringLiteral("D'AVILA SANTOS")}},
        BoundValueCase{
            kPrefix, likePrefixPattern(QStringLiteral("50%")), {QStringLiteral("50% DESCONTO")}},
        BoundValueCase{kPrefix, likePrefixPattern(QStringLiteral("A_")), {QStringLiteral("A_B")}},
        BoundValueCase{
            kPrefix, likePrefixPattern(QStringLiteral("C:\\")), {QStringLiteral("C:\\DADOS")}}));

}  // namespace
}  // namespace velorina
