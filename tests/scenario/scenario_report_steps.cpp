// Scenario steps about printed reports: the staged rows of a report table, the preview
// window, and the text of a PDF saved from it.
//
// The rows of a report table are those the running program staged for it, in the order
// they were added, laid out in the table's columns (see stagedLines).
//
//   expect report TABLE N "cell|cell|..."   row N (from 1) of the table, in insertion order
//   expect reportrows TABLE N               the table holds N rows
//   expect reportholds TABLE "text" N       N rows of the table hold the text
//   expect preview NAME                     the preview of designer NAME is open
//   expect nopreview                        no preview is open
//   expect pdf "FILE" "text" "text"...      the PDF (in the program folder) holds the texts,
//                                           in that order (read with pdftotext)
//   previewshot FILE.png                    a picture of the open preview
#include "scenario_runner.h"

#include "data/data_store.h"
#include "support/staged_report.h"
#include "ui/program_session.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

namespace velorina::testing {
namespace {

QDialog* openPreview() {
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (auto* dialog = qobject_cast<QDialog*>(window);
            dialog && dialog->isVisible() && dialog->objectName().startsWith(u"DR")) {
            return dialog;
        }
    }
    return nullptr;
}

}  // namespace

void ScenarioRunner::addReportSteps() {
    // The rows the running program (this station) staged for a report table.
    const auto tableRows = [this](const QString& table) {
        if (!session_) {
            fail(QStringLiteral("the program is not running"));
        }
        const std::optional<QStringList> rows = stagedLines(session_->store(), table);
        if (!rows) {
            fail(QStringLiteral("%1 is not a table of the register").arg(table));
        }
        return *rows;
    };
    expectations_[QStringLiteral("report")] = [tableRows](const QStringList& args) {
        requireCount(args, 3, QStringLiteral("expect report TABLE N \"cell|cell\""));
        const QStringList rows = tableRows(args.at(0));
        const int row = args.at(1).toInt();
        if (row < 1 || row > rows.size()) {
            fail(QStringLiteral("%1 has %2 rows, no row %3")
                     .arg(args.at(0))
                     .arg(rows.size())
                     .arg(row));
        }
        if (rows.at(row - 1) != args.at(2)) {
            fail(QStringLiteral("%1 row %2 is \"%3\", expected \"%4\"")
                     .arg(args.at(0))
                     .arg(row)
                     .arg(rows.at(row - 1), args.at(2)));
        }
    };
    expectations_[QStringLiteral("reportrows")] = [tableRows](const QStringList& args) {
        requireCount(args, 2, QStringLiteral("expect reportrows TABLE N"));
        const QStringList rows = tableRows(args.at(0));
        if (rows.size() != args.at(1).toInt()) {
            fail(QStringLiteral("%1 has %2 rows, expected %3")
                     .arg(args.at(0))
                     .arg(rows.size())
                     .arg(args.at(1)));
        }
    };
    expectations_[QStringLiteral("reportholds")] = [tableRows](const QStringList& args) {
        requireCount(args, 3, QStringLiteral("expect reportholds TABLE \"text\" N"));
        const QStringList rows = tableRows(args.at(0));
        const qsizetype holding = rows.filter(args.at(1)).size();
        if (holding != args.at(2).toInt()) {
            fail(QStringLiteral("%1 holds \"%2\" in %3 rows, expected %4")
                     .arg(args.at(0), args.at(1))
                     .arg(holding)
                     .arg(args.at(2)));
        }
    };
    expectations_[QStringLiteral("preview")] = [](const QStringList& args) {
        requireCount(args, 1, QStringLiteral("expect preview NAME"));
        QDialog* preview = openPreview();
        if (preview == nullptr) {
            fail(QStringLiteral("no report preview is open"));
        }
        if (preview->objectName() != args.at(0)) {
            fail(QStringLiteral("the open preview is %1, expected %2")
                     .arg(preview->objectName(), args.at(0)));
        }
        if (!preview->isModal() && preview->windowModality() == Qt::NonModal) {
            fail(QStringLiteral("the preview %1 is not modal").arg(args.at(0)));
        }
    };
    expectations_[QStringLiteral("nopreview")] = [](const QStringList&) {
        if (QDialog* preview = openPreview()) {
            fail(QStringLiteral("the preview %1 is still open").arg(preview->objectName()));
        }
    };
    expectations_[QStringLiteral("pdf")] = [this](const QStringList& args) {
        requireCount(args, 1, QStringLiteral("expect pdf \"FILE\" \"text\"..."));
        const QString path = programPath(args.at(0));
        if (!QFileInfo::exists(path)) {
            fail(QStringLiteral("expected the PDF %1, but there is none").arg(args.at(0)));
        }
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (tool.isEmpty()) {
            fail(QStringLiteral("pdftotext is missing (package poppler-utils)"));
        }
        QProcess process;
        process.start(tool, {QStringLiteral("-layout"), QStringLiteral("-enc"),
                             QStringLiteral("UTF-8"), path, QStringLiteral("-")});
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            fail(QStringLiteral("pdftotext could not read %1").arg(args.at(0)));
        }
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        qsizetype at = 0;
        for (qsizetype i = 1; i < args.size(); ++i) {
            const qsizetype found = text.indexOf(args.at(i), at);
            if (found < 0) {
                fail(QStringLiteral("%1 does not hold \"%2\" (after what came before)")
                         .arg(args.at(0), args.at(i)));
            }
            at = found + args.at(i).size();
        }
    };
    handlers_[QStringLiteral("previewshot")] = [this](const QStringList& args) {
        requireCount(args, 1, QStringLiteral("previewshot FILE.png"));
        QDialog* preview = openPreview();
        if (preview == nullptr) {
            fail(QStringLiteral("no report preview is open"));
        }
        QDir().mkpath(shotsFolder_);
        if (!preview->grab().save(QDir(shotsFolder_).filePath(args.at(0)))) {
            fail(QStringLiteral("cannot save the picture ") + args.at(0));
        }
    };
}

}  // namespace velorina::testing
