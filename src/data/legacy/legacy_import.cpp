/*
 * Imports an Access file into the application's database, first checking the file here and then
 * running a separate reader program that builds a temporary database. importLegacyDatabase wraps
 * runImport, turning ImportError and other exceptions into a failed result, and logs every
 * attempt. runImport checks the format and the pages, then readInReader starts the reader under
 * resource limits, sends the password on its input and parses its JSON lines through ReaderReport.
 * replaceDatabase then moves the temporary file onto the target, and only a successful reader
 * result gets that far. installLegacyImport connects this to DataStore, with progress shown on a
 * Prompt.
 */
#include "data/legacy/legacy_import.h"

#include "data/data_store.h"
#include "data/db_error.h"
#include "data/legacy/import_error.h"
#include "data/legacy/import_messages.h"
#include "data/legacy/import_report.h"
#include "data/legacy/jet_file.h"
#include "data/legacy/jet_page_check.h"
#include "data/legacy/legacy_reading.h"
#include "data/private_files.h"
#include "data/prompt.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <sys/resource.h>
#include <filesystem>
#include <optional>
#include <system_error>

namespace velorina {
namespace {

// The page size handed to checkJetPages, which rejects any file whose length is not a multiple of
// it.
constexpr int kJet4PageSize = 4096;
constexpr qint64 kMiB = 1024 * 1024;

// Puts the finished database in place in one step, keeping a database it replaces.
void replaceDatabase(const QString& temporary, const QString& targetPath) {
    // The current database is copied to ".anterior" before the rename. If the copy fails, the
    // temporary file is removed and the target is left as it was.
    if (QFileInfo::exists(targetPath)) {
        const QString kept = targetPath + QStringLiteral(".anterior");
        // QFile::copy will not overwrite an existing file, so an older kept copy is removed first.
        QFile::remove(kept);
        const bool keptCopy = QFile::copy(targetPath, kept);
        makePrivate(kept);
        if (!keptCopy) {
            removeDatabaseFiles(temporary);
            throw ImportError(databaseNotWrittenMessage(
                targetPath, QStringLiteral("não foi possível guardar uma cópia do banco de "
                                           "dados atual em ") +
                                kept));
        }
    }
    std::error_code error;
    // With the error_code overload a failed rename is reported here instead of throwing. On POSIX
    // it replaces an existing target in a single step.
    std::filesystem::rename(std::filesystem::path(temporary.toStdU16String()),
                            std::filesystem::path(targetPath.toStdU16String()), error);
    if (error) {
        removeDatabaseFiles(temporary);
        throw ImportError(
            databaseNotWrittenMessage(targetPath, QString::fromStdString(error.message())));
    }
    makePrivate(targetPath);
}

// One line of the reader's report, handled as it arrives.
class ReaderReport {
  public:
    explicit ReaderReport(const ImportProgress& progress) : progress_(progress) {}

    // Each line is a JSON array whose first element names its kind. A malformed line parses to an
    // empty array with an empty kind and is ignored, as are unknown kinds.
    void take(const QByteArray& line) {
        const QJsonArray fields = QJsonDocument::fromJson(line).array();
        const QString kind = fields.at(0).toString();
        if (kind == u"progress" && progress_) {
            progress_(fields.at(1).toString(), fields.at(2).toInt(), fields.at(3).toInt());
        } else if (kind == u"table") {
            tables_.push_back({fields.at(1).toString(), fields.at(2).toString(),
                               static_cast<qint64>(fields.at(3).toDouble())});
        } else if (kind == u"done") {
            done_ = true;
        } else if (kind == u"refused") {
            refusal_ = fields.at(1).toString();
        }
    }

    // What the reader said, or nothing when it ended without saying (it was stopped).
    std::optional<ImportResult> result() const {
        // A "done" line wins even if a refusal was also seen.
        if (done_) {
            return ImportResult{true, QString(), tables_};
        }
        if (!refusal_.isEmpty()) {
            return ImportResult{false, refusal_, {}};
        }
        return std::nullopt;
    }

  private:
    // A reference only: the report must not outlive the progress callback it was given.
    const ImportProgress& progress_;
    std::vector<ImportedTable> tables_;
    QString refusal_;
    bool done_ = false;
};

// Runs the reader process on source under its limits, passing its progress on. A reader
// that runs out of time or memory, or ends without a result, is stopped and the file is
// taken for damaged; what it wrote is removed.
ImportResult readInReader(const LegacyReader& reader, const QString& source,
                          const QString& temporary, const QString& targetPath,
                          const QString& password, const ImportProgress& progress) {
    const qint64 size = QFileInfo(source).size();
    const qint64 timeLimit = reader.timeLimitMs(size);
    const rlim_t memory = static_cast<rlim_t>(reader.memoryLimit(size));
    // CPU seconds are rounded up, so 2500 ms gives 3 s. The hard limit is one second higher, so
    // the soft limit's SIGXCPU comes before SIGKILL.
    const rlim_t seconds = static_cast<rlim_t>(timeLimit / 1000 + 1);
    QProcess process;
    process.setProgram(reader.program);
    process.setArguments({source, temporary, targetPath});
    process.setStandardErrorFile(QProcess::nullDevice());
    // The modifier runs in the child before exec, so the limits bind only the reader, not this
    // process.
    process.setChildProcessModifier([memory, seconds] {
        const rlimit space{memory, memory};
        const rlimit cpu{seconds, seconds + 1};
        ::setrlimit(RLIMIT_AS, &space);
        ::setrlimit(RLIMIT_CPU, &cpu);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
    });
    // The reader may write only the database it builds, so the file is made here for it.
    removeDatabaseFiles(temporary);
    // Creates the empty file; the temporary QFile closes it at the end of the statement.
    QFile(temporary).open(QIODevice::WriteOnly);
    process.start();
    if (!process.waitForStarted()) {
        removeDatabaseFiles(temporary);
        return {false, readerNotStartedMessage(reader.program), {}};
    }
    // The password goes over standard input instead of the argument list. Closing the channel
    // gives the reader end of input after the newline.
    process.write(password.toUtf8() + '\n');
    process.closeWriteChannel();
    ReaderReport report(progress);
    const auto takeLines = [&] {
        while (process.canReadLine()) {
            report.take(process.readLine());
        }
    };
    QElapsedTimer clock;
    clock.start();
    bool stopped = false;
    // Polls every 100 ms, draining output so progress arrives while the reader works. The
    // wall-clock limit here is separate from the CPU limit set in the child.
    while (!process.waitForFinished(100)) {
        takeLines();
        if (clock.elapsed() > timeLimit) {
            process.kill();
            process.waitForFinished();
            stopped = true;
            break;
        }
    }
    // Collects lines written just before the process ended.
    takeLines();
    const std::optional<ImportResult> result = report.result();
    // Any abnormal end discards the report, even one that said "done".
    if (stopped || !result || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        removeDatabaseFiles(temporary);
        return {false, stoppedReadingMessage(), {}};
    }
    // A refusal keeps the reader's own message but still removes the partial database.
    if (!result->ok) {
        removeDatabaseFiles(temporary);
    }
    return *result;
}

ImportResult runImport(const QString& source, const QString& targetPath, const QString& password,
                       const ImportProgress& progress, const LegacyReader& reader) {
    requireJet4(JetFile::probe(source), source);
    switch (checkJetPages(source, kJet4PageSize)) {
        case JetPages::Whole:
            break;
        case JetPages::CutShort:
            throw ImportError(cutShortMessage());
        case JetPages::BadCatalog:
            throw ImportError(damagedCatalogMessage());
        case JetPages::Unreadable:
            throw ImportError(unreadableFileMessage(source));
    }
    // The temporary file sits beside the target, so the final rename stays in one directory.
    const QString temporary = targetPath + QStringLiteral(".importando");
    ImportResult result = readInReader(reader, source, temporary, targetPath, password, progress);
    if (!result.ok) {
        return result;
    }
    replaceDatabase(temporary, targetPath);
    // On success, the message is always the summary of imported tables.
    result.message = importSummary(result.tables);
    return result;
}

}  // namespace

LegacyReader LegacyReader::besideProgram() {
    // Without a QCoreApplication, the folder comes from /proc/self/exe, which Linux provides.
    const QString folder = QCoreApplication::instance() != nullptr
                               ? QCoreApplication::applicationDirPath()
                               : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return {QDir(folder).filePath(programName())};
}

qint64 LegacyReader::timeLimitMs(qint64 fileSize) const {
    // Partial mebibytes count as whole ones: 1.5 MiB adds two steps, and an empty file gets only
    // the base time.
    return baseTimeMs + timePerMiBMs * ((fileSize + kMiB - 1) / kMiB);
}

qint64 LegacyReader::memoryLimit(qint64 fileSize) const {
    return baseMemory + memoryPerFileByte * fileSize;
}

ImportResult importLegacyDatabase(const QString& source, const QString& targetPath,
                                  const QString& password, const ImportProgress& progress,
                                  const LegacyReader& reader) {
    ImportResult result;
    try {
        result = runImport(source, targetPath, password, progress, reader);
    } catch (const ImportError& error) {
        result = {false, error.message(), {}};
    } catch (const std::exception& error) {
        result = {
            false, databaseNotWrittenMessage(targetPath, QString::fromUtf8(error.what())), {}};
    }
    // Failures are logged as well as successes.
    appendImportLog(source, targetPath, result, QDateTime::currentDateTime());
    return result;
}

ImportProgress importProgressOn(Prompt& prompt) {
    return [&prompt](const QString& table, int done, int total) {
        // The table shown is counted from one: done 0 of total 3 reads "tabela 1 de 3". Once done
        // reaches total, the finished text is shown.
        const QString text = done < total ? QStringLiteral("Importando %1 (tabela %2 de %3)…")
                                                .arg(table)
                                                .arg(done + 1)
                                                .arg(total)
                                          : QStringLiteral("Importação concluída.");
        prompt.progress(text, done, total);
    };
}

void installLegacyImport(DataStore& store, Prompt& prompt, const LegacyReader& reader) {
    store.setLegacyImporter(
        [&prompt, reader](const QString& source, const QString& target, const QString& password) {
            const ImportResult result =
                importLegacyDatabase(source, target, password, importProgressOn(prompt), reader);
            return DataStore::LegacyImportOutcome{result.ok, result.message};
        });
}

}  // namespace velorina
