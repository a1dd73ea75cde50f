#pragma once

#include "app/error_report.h"
#include "app/program_context.h"
#include "data/data_store.h"
#include "data/record_set.h"
#include "data/sqlite_connection.h"
#include "data/write_unit.h"
#include "support/quiet_navigator.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace velorina {

// A fresh register with the minutes book's context, a day fixed in January 2026,
// and ways to write and read rows around the screens.
class MinutesFixture {
  protected:
    testing::TemporaryProgramFolder folder;
    testing::ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    ErrorReport report{store, prompt};
    testing::QuietNavigator navigator;
    ProgramContext context{store, prompt, report, navigator, [] { return QDate(2026, 1, 15); }};

    void run(const QString& statements) {
        SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
        for (const QString& statement : statements.split(u';', Qt::SkipEmptyParts)) {
            if (!statement.trimmed().isEmpty()) {
                connection.execute(statement);
            }
        }
    }

    // Every row select returns, its columns joined by '|' and the rows by ';'.
    std::string query(const QString& select) {
        SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
        RecordSet rs;
        rs.open(&connection, select, CursorUse::Lookup);
        QStringList rows;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                cells << rs.text(i);
            }
            rows << cells.join(u'|');
        }
        return rows.join(u';').toStdString();
    }

    // Every message shown since the last call, joined by '\n'.
    std::string messages() {
        QStringList texts;
        while (!prompt.pending().empty()) {
            texts << prompt.takeOldest().text;
        }
        return texts.join(u'\n').toStdString();
    }
};

}  // namespace velorina
