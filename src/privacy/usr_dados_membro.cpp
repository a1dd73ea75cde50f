/*
 * Lets the user pick any member of the register by name, see the member's standing, and then print
 * the member's stored data, save it as a JSON file with the photo beside it, or erase the member's
 * personal data. Loading the screen first brings the affected tables up to date and then fills the
 * member list. The list (entries_) and the combo's index and typed text are shared by every
 * button: chosenMember turns them into one member code. chosenDossier then reads that member's
 * data afresh, so each action works on what the store holds at that moment, not on what was
 * loaded.
 */
#include "privacy/usr_dados_membro.h"

#include "data/data_store.h"
#include "data/prompt.h"
#include "data/schema_upgrade.h"
#include "data/text_compare.h"
#include "privacy/member_privacy.h"
#include "reports/export_file_choice.h"
#include "reports/member_roll.h"
#include "reports/report_designer.h"
#include "reports/report_viewer.h"
#include "reports/staging_table.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace velorina {
namespace {

// Matches the column name case-insensitively and returns the value trimmed. A column missing from
// the row and a blank value both give empty text.
QString valueOf(const MemberDossier& dossier, const QString& column) {
    for (const StoredValue& value : dossier.member) {
        if (value.column.compare(column, Qt::CaseInsensitive) == 0) {
            return value.value.trimmed();
        }
    }
    return {};
}

// Builds the standing text from six status columns of the member's row through standingOf. A
// column the row lacks is passed as empty text.
QString standingOfDossier(const MemberDossier& dossier) {
    return standingOf(valueOf(dossier, QStringLiteral("Ativo")),
                      valueOf(dossier, QStringLiteral("falecido")),
                      valueOf(dossier, QStringLiteral("excluido")),
                      valueOf(dossier, QStringLiteral("Transferido")),
                      valueOf(dossier, QStringLiteral("RolSeparado")),
                      valueOf(dossier, QStringLiteral("disciplina")));
}

}  // namespace

UsrDadosMembro::UsrDadosMembro(ProgramContext& context, ReportViewer& viewer)
    : Screen(QStringLiteral("UsrDadosMembro"), context), viewer_(viewer) {}

void UsrDadosMembro::Form_Load() {
    // The schema upgrades run before loadMembers, so the tables that the dossier and the
    // anonymising read and write are brought up to date before any member is read.
    trap(QStringLiteral("Form_Load"), [this] {
        SchemaUpgrade upgrade(context_.store);
        upgrade.AtualizaAnonimizacoes();
        upgrade.AtualizaSociedades();
        upgrade.AtualizaEscolaDominical();
        upgrade.AtualizaComunicacao();
        upgrade.AtualizaAtas();
        loadMembers();
    });
}

// Every member, whatever the standing, in name order.
void UsrDadosMembro::loadMembers() {
    // The filter "1 = 1" selects every row, so former, deceased and already anonymised members are
    // listed as well as active ones. Only members who left the active roll may be anonymised.
    const std::vector<MemberFacts> members =
        readMemberFactsByName(context_.store, QStringLiteral("1 = 1"));
    entries_ = memberEntries(members);
    ControlState& combo = form_[kMember];
    combo.items = entryLabels(entries_);
    // With no index and no text, no member is chosen and the standing line is blank. This also
    // clears a stale choice after the list is reloaded.
    combo.currentIndex = -1;
    form_.setText(kMember, QString());
    form_.setText(kStanding, QString());
}

std::optional<qint64> UsrDadosMembro::chosenMember() {
    const ControlState& combo = form_[kMember];
    // Exactly one entry must match the chosen index and the typed text. With no match or with
    // several namesakes, the user is told why and focus returns to the combo.
    const std::vector<size_t> named = entriesNamed(entries_, combo.currentIndex, combo.text);
    if (named.size() == 1) {
        return entries_[named.front()].code;
    }
    context_.prompt.tell(named.empty() ? QStringLiteral("Escolha o membro na lista.")
                                       : QStringLiteral("Há mais de um membro com este nome. "
                                                        "Escolha na lista o membro certo."),
                         MessageIcon::Exclamation);
    form_.setFocus(kMember);
    return std::nullopt;
}

std::optional<MemberDossier> UsrDadosMembro::chosenDossier() {
    const std::optional<qint64> code = chosenMember();
    if (!code) {
        return std::nullopt;
    }
    // The member may have been removed since the list was loaded. In that case the list is
    // reloaded so the stale entry goes away.
    std::optional<MemberDossier> dossier = readMemberDossier(context_.store, *code);
    if (!dossier) {
        context_.prompt.tell(QStringLiteral("Este membro não está mais cadastrado."),
                             MessageIcon::Exclamation);
        loadMembers();
    }
    return dossier;
}

void UsrDadosMembro::CBMembroLgpd_Click() {
    // Only refreshes the standing line and shows no prompt, since it runs on each pick. For
    // example, standing "Ativo", roll 12 and a place give "Situação: … — rol nº 12 — <place>", and
    // empty parts are left out.
    trap(QStringLiteral("CBMembroLgpd_Click"), [this] {
        const ControlState& combo = form_[kMember];
        const std::vector<size_t> named = entriesNamed(entries_, combo.currentIndex, combo.text);
        if (named.size() != 1) {
            form_.setText(kStanding, QString());
            return;
        }
        const std::optional<MemberDossier> dossier =
            readMemberDossier(context_.store, entries_[named.front()].code);
        if (!dossier) {
            return;
        }
        QString text = QStringLiteral("Situação: ") + standingOfDossier(*dossier);
        const QString roll = valueOf(*dossier, QStringLiteral("registro"));
        if (!roll.isEmpty()) {
            text += QStringLiteral(" — rol nº ") + roll;
        }
        const QString place = valueOf(*dossier, QStringLiteral("OndeCongrega"));
        if (!place.isEmpty()) {
            text += QStringLiteral(" — ") + place;
        }
        form_.setText(kStanding, text);
    });
}

void UsrDadosMembro::cmdImprimirDados_Click() {
    trap(QStringLiteral("cmdImprimirDados_Click"), [this] {
        const std::optional<MemberDossier> dossier = chosenDossier();
        if (!dossier) {
            return;
        }
        const ReportDesigner& designer = designerDRDadosMembro();
        // The staging table is filled with the dossier's rows and then read back, and the viewer
        // shows what was read back.
        replaceStagingRows(context_.store, designer.table, designer.fields(),
                           dossierReportRows(readChurchHeader(context_.store), *dossier));
        viewer_.showReport(designer,
                           readStagingRows(context_.store, designer.table, designer.fields()));
    });
}

void UsrDadosMembro::cmdSalvarJson_Click() {
    trap(QStringLiteral("cmdSalvarJson_Click"), [this] {
        const std::optional<MemberDossier> dossier = chosenDossier();
        if (!dossier) {
            return;
        }
        const QString path = chooseExportPath(
            context_, QStringLiteral("Salvar dados do membro"), QStringLiteral("dados-do-membro"),
            QStringLiteral("json"), QStringLiteral("Arquivo JSON"));
        if (path.isEmpty()) {
            return;
        }
        // The photo goes beside the JSON file, which names it.
        const QString photoPath = dossierPhotoPath(path);
        const QByteArray bytes =
            dossierJson(*dossier, context_.today(), QFileInfo(photoPath).fileName()).toJson();
        QSaveFile photo(photoPath);
        // With no photo this is true and no photo file is made. Otherwise the photo is written
        // first, and the JSON is not written unless the photo's commit succeeded. QSaveFile leaves
        // no half-written file under either name.
        const bool photoWritten =
            dossier->photo.isEmpty() ||
            (photo.open(QIODevice::WriteOnly) &&
             photo.write(dossier->photo) == dossier->photo.size() && photo.commit());
        QSaveFile file(path);
        const bool written = photoWritten && file.open(QIODevice::WriteOnly) &&
                             file.write(bytes) == bytes.size() && file.commit();
        tellExportOutcome(context_, path, written, file.errorString(),
                          QStringLiteral("Dados do membro salvos em "));
    });
}

void UsrDadosMembro::cmdAnonimizar_Click() {
    trap(QStringLiteral("cmdAnonimizar_Click"), [this] {
        const std::optional<MemberDossier> dossier = chosenDossier();
        if (!dossier) {
            return;
        }
        const QString name = dossier->name().trimmed();
        // Refused here before any question is asked. anonymiseMember checks the standing again and
        // returns Active if it has changed.
        if (valueOf(*dossier, QStringLiteral("Ativo")).compare(u"SIM", Qt::CaseInsensitive) == 0) {
            context_.prompt.tell(
                name + QStringLiteral(" é membro ativo e não pode ser anonimizado. Só os dados "
                                      "de quem deixou o rol de membros ativos (transferido, "
                                      "excluído ou falecido) podem ser apagados."),
                MessageIcon::Exclamation);
            return;
        }
        // The trimmed name is compared with the exact text an anonymised member is left with.
        if (name == kAnonymisedName) {
            context_.prompt.tell(QStringLiteral("Os dados deste membro já foram anonimizados."),
                                 MessageIcon::Information);
            return;
        }
        const QString roll = valueOf(*dossier, QStringLiteral("registro"));
        const QString who =
            roll.isEmpty() ? name : name + QStringLiteral(" (rol nº ") + roll + u')';
        // Two confirmations are needed. The second is asked only after a yes to the first, and a
        // no to either stops before anything is changed.
        if (!context_.prompt.ask(
                QStringLiteral("Anonimizar ") + who +
                    QStringLiteral("? O nome, o endereço, os contatos, os pais, o cônjuge, as "
                                   "datas de nascimento e de casamento e os demais dados "
                                   "pessoais serão apagados. Ficam o número do rol, o sexo, a "
                                   "situação, a congregação, a admissão e as movimentações."),
                MessageIcon::Exclamation) ||
            !context_.prompt.ask(QStringLiteral("Esta operação não pode ser desfeita. Confirma a "
                                                "anonimização de ") +
                                     who + QStringLiteral("?"),
                                 MessageIcon::Exclamation)) {
            return;
        }
        // When this throws, nothing has been kept, and the list below is not reloaded.
        const AnonymiseResult result =
            anonymiseMember(context_.store, dossier->code, context_.user, context_.today());
        switch (result.outcome) {
            case AnonymiseOutcome::Done: {
                QString text = QStringLiteral("Os dados pessoais de ") + who +
                               QStringLiteral(" foram apagados.");
                if (result.namesakePositionsLeft) {
                    text += QStringLiteral(
                        " Os cargos do Conselho e da Junta Diaconal com este "
                        "nome ficaram como estavam, porque outro membro tem "
                        "o mesmo nome.");
                }
                // Adds the compaction's own note, for example that former values still wait for
                // other copies, only when it has one.
                if (!result.leftovers.message.isEmpty()) {
                    text += u' ' + result.leftovers.message;
                }
                context_.prompt.tell(text, MessageIcon::Information);
                break;
            }
            case AnonymiseOutcome::Active:
                context_.prompt.tell(name + QStringLiteral(" é membro ativo e não pode ser "
                                                           "anonimizado."),
                                     MessageIcon::Exclamation);
                break;
            case AnonymiseOutcome::AlreadyAnonymised:
            // These need no message here: the list below is reloaded, which drops a vanished
            // member or shows the anonymised name.
            case AnonymiseOutcome::NotFound:
                break;
        }
        // Reloading clears the selection and shows the member under the anonymised name.
        loadMembers();
    });
}

void UsrDadosMembro::cmdFecharDados_Click() {
    context_.navigator.closeScreen(name());
}

}  // namespace velorina
