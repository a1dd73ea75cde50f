#include "app/database_startup.h"

#include "app/database_copies.h"
#include "app/database_whole_check.h"
#include "app/program_context.h"
#include "app/start_condition_text.h"
#include "data/data_store.h"
#include "data/database_check.h"
#include "data/prompt.h"
#include "data/station_lock.h"

#include <chrono>
#include <thread>

#include <QDir>

namespace velorina {
namespace {

// A file that looks unusable is looked at again after this pause.
constexpr std::chrono::milliseconds kSecondLookPause{300};

QString quoted(const QString& path) {
    return u'"' + QDir::toNativeSeparators(path) + u'"';
}

enum class Choice { Restored, TryAgain, Leave };

// Lets the user choose a copy as a file and restores it. TryAgain when nothing was
// restored (cancelled, or the copy refused: the user has read why).
Choice restoreChosenCopy(ProgramContext& context) {
    FileDialogRequest request;
    request.title = QStringLiteral("Escolha a cópia de segurança a restaurar");
    request.startFolder = QDir(context.store.programFolder()).filePath(QStringLiteral("BKP"));
    request.filters = DataStore::databaseFileFilters();
    const QString chosen = context.prompt.openFile(request);
    if (chosen.isEmpty()) {
        return Choice::TryAgain;
    }
    const CopyOutcome restored = restoreDatabaseFrom(context.store, chosen);
    if (!restored.done) {
        context.prompt.tell(restored.message, MessageIcon::Exclamation);
        return Choice::TryAgain;
    }
    context.prompt.tell(QStringLiteral("Cópia restaurada: %1, %2.")
                            .arg(quoted(chosen), describeCopy(restored.when, restored.members)),
                        MessageIcon::Information);
    return Choice::Restored;
}

// The database cannot be used as it is: offers the newest good copy, or another one.
Choice offerRestore(ProgramContext& context, const QString& what) {
    Prompt& prompt = context.prompt;
    const std::optional<KnownCopy> newest = newestSoundCopy(context.store);
    if (!newest) {
        const QString question =
            what + QStringLiteral(
                       "\r\n\r\nNenhuma cópia de segurança em bom estado foi "
                       "encontrada. Deseja escolher uma cópia (por exemplo, num pen "
                       "drive)? Não: sair do Velorina.");
        if (!prompt.ask(question, MessageIcon::Critical)) {
            return Choice::Leave;
        }
        return restoreChosenCopy(context);
    }
    const QString question =
        what + QStringLiteral(
                   "\r\n\r\nA cópia de segurança mais recente em bom estado é %1, "
                   "%2. Deseja restaurá-la? O arquivo atual fica guardado como "
                   "BDAROLVASTRA.mdb.anterior.")
                   .arg(quoted(newest->path),
                        describeCopy(newest->inspection.modified, newest->inspection.members));
    if (prompt.ask(question, MessageIcon::Critical)) {
        const CopyOutcome restored = restoreDatabaseFrom(context.store, newest->path);
        if (restored.done) {
            prompt.tell(
                QStringLiteral("Cópia restaurada: %1, %2.")
                    .arg(quoted(newest->path), describeCopy(restored.when, restored.members)),
                MessageIcon::Information);
            return Choice::Restored;
        }
        prompt.tell(restored.message, MessageIcon::Exclamation);
        return Choice::TryAgain;
    }
    if (!prompt.ask(QStringLiteral("Deseja escolher outra cópia de segurança? Não: sair do "
                                   "Velorina."),
                    MessageIcon::Exclamation)) {
        return Choice::Leave;
    }
    return restoreChosenCopy(context);
}

struct StartCheck {
    DatabaseCondition condition = DatabaseCondition::Missing;
    bool othersOpen = false;  // the file looked unusable while another copy had it open
};

bool looksUnusable(DatabaseCondition condition) {
    return condition == DatabaseCondition::Damaged || condition == DatabaseCondition::Empty ||
           condition == DatabaseCondition::NotDatabase;
}

// Joins the copies of the program that have the file open, then checks the file. A file that
// looks unusable is looked at once more before it is called so; and while another copy of
// the program has it open it is never offered for a restore, which would throw away what
// that copy saves: the user is told to close the other copy.
StartCheck checkAtStart(DataStore& store, Prompt& prompt) {
    StartCheck found;
    StationLock& lock = store.stationLock();
    if (!lock.holdShared(kStartLockWaitMilliseconds)) {
        // Another copy is restoring a copy over the file.
        found.condition = DatabaseCondition::InUse;
        return found;
    }
    // A restore cut short left its copy; no restore is under way now (it would hold the
    // lock alone).
    removeUnfinishedRestore(store.databasePath());
    // After a clean close the header and the schema are enough; otherwise (a copy killed, the
    // system gone down) every page is checked, however long that takes, and the check is
    // owed until it passes.
    const bool whole = lock.wholeCheckOwed();
    const auto inspect = [&store, &prompt, whole] {
        if (!whole) {
            return inspectDatabaseHeader(store.databasePath(), store.password()).condition;
        }
        const QString text = QStringLiteral("Conferindo o banco de dados página por página…");
        return inspectDatabaseAside(store.databasePath(), store.password(),
                                    [&prompt, &text](qint64 done, qint64 total) {
                                        prompt.progress(text, progressPermille(done, total),
                                                        kProgressScale);
                                    })
            .condition;
    };
    found.condition = inspect();
    if (looksUnusable(found.condition)) {
        std::this_thread::sleep_for(kSecondLookPause);
        found.condition = inspect();
    }
    if (looksUnusable(found.condition) && lock.othersHoldIt()) {
        found.condition = DatabaseCondition::InUse;
        found.othersOpen = true;
    }
    if (whole && found.condition == DatabaseCondition::Sound) {
        lock.wholeCheckDone();
    }
    return found;
}

QString otherCopyOpenText(const QString& path) {
    return QStringLiteral(
               "O banco de dados %1 não pôde ser conferido, e está aberto em outra janela do "
               "Velorina neste computador. Nada foi alterado. Feche as outras janelas do "
               "Velorina e tente novamente.")
        .arg(quoted(path));
}

}  // namespace

bool databaseReadyAtStart(ProgramContext& context) {
    DataStore& store = context.store;
    // A [banco] setting that cannot be used is named before anything is opened: neither the
    // file nor a server is taken on a guess.
    if (!store.settingProblem().isEmpty()) {
        context.prompt.tell(store.settingProblem(), MessageIcon::Critical);
        return false;
    }
    for (;;) {
        const StartCheck found = checkAtStart(store, context.prompt);
        const QString what = found.othersOpen
                                 ? otherCopyOpenText(store.databasePath())
                                 : startConditionText(found.condition, store.databasePath());
        Choice choice = Choice::Leave;
        switch (found.condition) {
            case DatabaseCondition::Sound:
            case DatabaseCondition::Missing:
                return true;
            case DatabaseCondition::InUse:
            case DatabaseCondition::Unreadable:
                choice = context.prompt.ask(what + QStringLiteral("\r\n\r\nDeseja tentar de novo? "
                                                                  "Não: sair do Velorina."),
                                            MessageIcon::Exclamation)
                             ? Choice::TryAgain
                             : Choice::Leave;
                break;
            case DatabaseCondition::Empty:
            case DatabaseCondition::NotDatabase:
            case DatabaseCondition::Damaged:
            case DatabaseCondition::OtherKey:
                choice = offerRestore(context, what);
                break;
        }
        if (choice == Choice::Leave) {
            return false;
        }
        // A restored copy is checked again, as any database at start.
    }
}

}  // namespace velorina
