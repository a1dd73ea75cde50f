/*
 * Gives each console test a temporary database seeded from register.sql, plus helpers that act on
 * it. runSql and tableText open their own SqliteConnection on the folder's database for each call,
 * apart from the store the console uses, while stagedText reads through the store. openConsole
 * must run before choose, which edits the console's form state directly.
 */
#include "report_console_fixture.h"

#include "data/record_set.h"
#include "data/sqlite_connection.h"
#include "support/staged_report.h"

#include <QFile>

namespace velorina::testing {

void ReportConsoleTest::SetUp() {
    loadFixture(QStringLiteral("register.sql"));
}

void ReportConsoleTest::runSql(const QString& sql) {
    SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
    connection.execute(sql);
}

void ReportConsoleTest::loadFixture(const QString& name) {
    QFile file(QStringLiteral(VELORINA_FIXTURES_DIR "/reports/") + name);
    // Being fatal inside a void helper, a failed open only returns from loadFixture; SetUp and the
    // test go on without the fixture rows.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    runSql(QString::fromUtf8(file.readAll()));
}

void ReportConsoleTest::openConsole() {
    console = std::make_unique<UsrRelAniversarioSede>(context, viewer);
    console->Form_Load();
}

void ReportConsoleTest::choose(const QString& combo, const QString& text) {
    ControlState& state = console->form()[combo];
    state.text = text;
    // indexOf gives -1 for text that is not among the items, so a name such as "NINGUÉM" is set as
    // text with no entry selected.
    state.currentIndex = static_cast<int>(state.items.indexOf(text));
}

QString ReportConsoleTest::tableText(const QString& table) {
    SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
    // No ORDER BY: the rows must come back in the order they were added.
    Statement select = connection.prepare(QStringLiteral("SELECT * FROM ") + table);
    select.bind({});
    QStringList lines;
    while (select.step()) {
        QStringList cells;
        for (int i = 0; i < select.columnCount(); ++i) {
            cells << valueText(select.value(i));
        }
        lines << cells.join(u'|');
    }
    // Each row's line ends in "\n", the last one too; a table with no rows gives "\n" alone.
    return lines.join(u'\n') + u'\n';
}

QString ReportConsoleTest::stagedText(const QString& table) {
    const std::optional<QStringList> lines = stagedLines(store, table);
    EXPECT_TRUE(lines.has_value()) << "no table " << table.toStdString();
    return lines.value_or(QStringList()).join(u'\n') + u'\n';
}

QString ReportConsoleTest::reference(const QString& name) {
    QFile file(QStringLiteral(VELORINA_TESTS_DIR "/references/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing reference " << name.toStdString();
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

}  // namespace velorina::testing
