#include "app/usr_copia_seguranca.h"

#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/prompt.h"

#include <QDir>
#include <QFileInfo>

namespace velorina {
namespace {

const QString kList = QStringLiteral("LstCopias");

QString quoted(const QString& path) {
    return u'"' + QDir::toNativeSeparators(path) + u'"';
}

QString sizeText(qint64 bytes) {
    const QLocale locale = brazilianLocale();
    if (bytes < 1024 * 1024) {
        return locale.toString((bytes + 1023) / 1024) + QStringLiteral(" KB");
    }
    return locale.toString(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 1) +
           QStringLiteral(" MB");
}

QString membersText(const DatabaseInspection& inspection) {
    switch (inspection.condition) {
        case DatabaseCondition::Sound:
            return formatRollNumber(inspection.members);
        case DatabaseCondition::InUse:
            return QStringLiteral("em uso");
        case DatabaseCondition::Empty:
        case DatabaseCondition::NotDatabase:
            return QStringLiteral("não é cópia do Velorina");
        case DatabaseCondition::Unreadable:
        case DatabaseCondition::Missing:
            return QStringLiteral("não pode ser lida");
        case DatabaseCondition::Damaged:
            break;
    }
    return QStringLiteral("danificada");
}

}  // namespace

UsrCopiaSeguranca::UsrCopiaSeguranca(ProgramContext& context)
    : Screen(QStringLiteral("UsrCopiaSeguranca"), context) {
    form_.setText(QStringLiteral("Caption"), QStringLiteral("Cópia de segurança"));
    form_[kList].headers = {QStringLiteral("Data"), QStringLiteral("Tamanho"),
                            QStringLiteral("Membros"), QStringLiteral("Arquivo")};
}

void UsrCopiaSeguranca::Form_Load() {
    loadCopies();
}

void UsrCopiaSeguranca::loadCopies() {
    copies_ = knownCopies(context_.store);
    std::vector<QStringList> rows;
    for (const KnownCopy& copy : copies_) {
        rows.push_back({formatShortDate(copy.inspection.modified.date()) + u' ' +
                            copy.inspection.modified.toString(QStringLiteral("HH:mm")),
                        sizeText(copy.inspection.size), membersText(copy.inspection),
                        QDir::toNativeSeparators(copy.path)});
    }
    form_[kList].setRows(std::move(rows));
    form_[kList].selectedRow = -1;
    form_.setEnabled(QStringLiteral("cmdRestaurar"), false);
}

void UsrCopiaSeguranca::LstCopias_Click() {
    const int row = form_[kList].selectedRow;
    form_.setEnabled(QStringLiteral("cmdRestaurar"),
                     row >= 0 && row < static_cast<int>(copies_.size()));
}

QString UsrCopiaSeguranca::churchName() {
    DataStore& store = context_.store;
    QString church;
    store.AbreDB();
    store.openRecordSet(QStringLiteral("SELECT * FROM TbIgrejas"), CursorUse::List);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        church = rs.text(QStringLiteral("Igreja"));
    }
    store.FechaDB();
    return church;
}

void UsrCopiaSeguranca::cmdCopiarAgora_Click() {
    trap(QStringLiteral("cmdCopiarAgora_Click"), [this] {
        FileDialogRequest request;
        request.title = QStringLiteral("Escolha a pasta da cópia de segurança");
        request.startFolder = removableDriveFolder();
        const QString folder = context_.prompt.chooseFolder(request);
        if (folder.isEmpty()) {
            return;
        }
        const CopyOutcome made =
            copyDatabaseTo(context_.store, folder, churchName(), context_.today());
        if (!made.done) {
            context_.prompt.tell(made.message, MessageIcon::Exclamation);
            return;
        }
        context_.prompt.tell(QStringLiteral("Cópia de segurança feita em %1, %2. A cópia abre "
                                            "com a mesma senha do banco de dados.")
                                 .arg(quoted(made.path), describeCopy(made.when, made.members)),
                             MessageIcon::Information);
        loadCopies();
    });
}

void UsrCopiaSeguranca::cmdRestaurar_Click() {
    const int row = form_[kList].selectedRow;
    if (row < 0 || row >= static_cast<int>(copies_.size())) {
        return;
    }
    const KnownCopy copy = copies_[row];
    restore(copy.path, copy.inspection);
}

void UsrCopiaSeguranca::cmdRestaurarArquivo_Click() {
    FileDialogRequest request;
    request.title = QStringLiteral("Escolha a cópia de segurança a restaurar");
    request.startFolder = removableDriveFolder();
    request.filters = DataStore::databaseFileFilters();
    const QString chosen = context_.prompt.openFile(request);
    if (chosen.isEmpty()) {
        return;
    }
    restore(chosen, inspectDatabase(chosen, context_.store.password(), 0, true));
}

void UsrCopiaSeguranca::restore(const QString& copy, const DatabaseInspection& inspection) {
    trap(QStringLiteral("cmdRestaurar_Click"), [&] {
        if (inspection.condition == DatabaseCondition::Sound &&
            !context_.prompt.ask(
                QStringLiteral("Restaurar a cópia %1, %2? Os dados atuais serão substituídos "
                               "pelos da cópia; o banco de dados atual fica guardado como "
                               "BDAROLVASTRA.mdb.anterior.")
                    .arg(quoted(copy), describeCopy(inspection.modified, inspection.members)),
                MessageIcon::Exclamation)) {
            return;
        }
        const CopyOutcome restored = restoreDatabaseFrom(context_.store, copy);
        if (!restored.done) {
            context_.prompt.tell(restored.message, MessageIcon::Exclamation);
            loadCopies();
            return;
        }
        context_.prompt.tell(
            QStringLiteral("Cópia restaurada: %1, %2. O Velorina volta à tela de entrada.")
                .arg(quoted(copy), describeCopy(restored.when, restored.members)),
            MessageIcon::Information);
        context_.navigator.returnToLogin();
    });
}

void UsrCopiaSeguranca::cmdFechar_Click() {
    context_.navigator.closeScreen(name());
}

}  // namespace velorina
