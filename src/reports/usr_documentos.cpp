/*
 * Screen for printing a member's letters and certificates and for editing the wording of each
 * document. The constructor fills the field legend and the list of document kinds; Form_Load loads
 * the members and shows the first document's text in the editor. The print buttons all go through
 * print, which needs exactly one member entry matching the combo, and the editor buttons all act
 * on the document chosenDocument finds by its title. members_ holds the member combo's entries in
 * the same order as its items.
 */
#include "reports/usr_documentos.h"

#include "data/data_store.h"
#include "data/prompt.h"
#include "data/schema_upgrade.h"

namespace velorina {
namespace {

// Names of the form controls this screen reads and writes.
const QString kMember = QStringLiteral("CBMembroDocumento");
const QString kDocument = QStringLiteral("CBDocumento");
const QString kText = QStringLiteral("txtTextoDocumento");
const QString kFields = QStringLiteral("LblCampos");

}  // namespace

UsrDocumentos::UsrDocumentos(ProgramContext& context, ReportViewer& viewer)
    : Screen(QStringLiteral("UsrDocumentos"), context), viewer_(viewer) {
    // The legend lists every known field as "{name}: meaning", joined by "; " and closed with a
    // full stop, e.g. "Campos: {a}: …; {b}: …."
    form_.setText(QStringLiteral("Caption"), QStringLiteral("Cartas e Certificados"));
    QStringList fields;
    for (const DocumentField& field : documentFields()) {
        fields << u'{' + field.name + QStringLiteral("}: ") + field.meaning;
    }
    form_.setText(kFields, QStringLiteral("Campos: ") + fields.join(QStringLiteral("; ")) +
                               QStringLiteral("."));
    // The document combo lists the kinds by title; chosenDocument later maps the title back to its
    // kind.
    for (const DocumentInfo& info : documentKinds()) {
        form_[kDocument].items << info.title;
    }
}

void UsrDocumentos::Form_Load() {
    // The schema upgrade runs before the trap, so the wording table is ready before any text is
    // read.
    SchemaUpgrade(context_.store).AtualizaDocumentos();
    trap(QStringLiteral("form_load"), [this] {
        const std::vector<MemberFacts> facts =
            readMemberFactsByName(context_.store, QStringLiteral("1 = 1"));
        // The combo's items are built from members_, so item i and entry i always describe the
        // same member.
        members_ = memberEntries(facts);
        form_[kMember].items = entryLabels(members_);
        ControlState& document = form_[kDocument];
        // Selecting the first document and calling its click handler puts that document's wording
        // in the editor as soon as the screen opens.
        document.currentIndex = 0;
        document.text = document.items.value(0);
        CBDocumento_Click();
    });
}

// Returns the first kind whose title equals the combo text, or null when none does, for example
// when the combo text was cleared.
const DocumentInfo* UsrDocumentos::chosenDocument() const {
    const QString title = form_.text(kDocument);
    for (const DocumentInfo& info : documentKinds()) {
        if (info.title == title) {
            return &info;
        }
    }
    return nullptr;
}

void UsrDocumentos::print(DocumentKind kind) {
    const ControlState& box = form_[kMember];
    // entriesNamed finds the entries matching the combo's index and text; printing needs exactly
    // one, so no match and namesakes are told apart.
    const std::vector<size_t> named = entriesNamed(members_, box.currentIndex, box.text);
    if (named.size() != 1) {
        const QString name = box.text.trimmed();
        // An empty match asks the user to pick from the list; several matches name the typed name
        // and ask for the right one in the list.
        context_.prompt.tell(named.empty()
                                 ? QStringLiteral("Escolha o membro na lista.")
                                 : QStringLiteral("Há mais de um membro com o nome ") + name +
                                       QStringLiteral(". Escolha na lista o membro certo."),
                             MessageIcon::Information);
        form_.setFocus(kMember);
        return;
    }
    // The member goes to the printer by its code, not its name, with today's date from the
    // context.
    printMemberDocument(context_.store, context_.prompt, viewer_, kind,
                        members_.at(named.front()).code, context_.today());
}

void UsrDocumentos::cmdCartaTransferencia_Click() {
    trap(QStringLiteral("cmdCartaTransferencia_Click"),
         [this] { print(DocumentKind::TransferLetter); });
}

void UsrDocumentos::cmdCertificadoBatismo_Click() {
    trap(QStringLiteral("cmdCertificadoBatismo_Click"),
         [this] { print(DocumentKind::BaptismCertificate); });
}

void UsrDocumentos::cmdCertificadoProfissao_Click() {
    trap(QStringLiteral("cmdCertificadoProfissao_Click"),
         [this] { print(DocumentKind::ProfessionCertificate); });
}

void UsrDocumentos::CBDocumento_Click() {
    trap(QStringLiteral("CBDocumento_Click"), [this] {
        // With no matching document the editor keeps its text.
        if (const DocumentInfo* info = chosenDocument()) {
            form_.setText(kText, documentText(context_.store, info->kind));
        }
    });
}

void UsrDocumentos::cmdGravarTexto_Click() {
    trap(QStringLiteral("cmdGravarTexto_Click"), [this] {
        const DocumentInfo* info = chosenDocument();
        if (info == nullptr) {
            context_.prompt.tell(QStringLiteral("Escolha o documento."), MessageIcon::Information);
            return;
        }
        const QString text = form_.text(kText);
        // Text made only of blanks counts as empty and is not saved.
        if (text.trimmed().isEmpty()) {
            context_.prompt.tell(QStringLiteral("O texto do documento não pode ficar vazio."),
                                 MessageIcon::Exclamation);
            form_.setFocus(kText);
            return;
        }
        // The text is saved before the field check, so unknown fields never stop a save; they only
        // turn the message into a warning.
        saveDocumentText(context_.store, info->kind, text);
        QString message = QStringLiteral("Texto do documento ") + info->title +
                          QStringLiteral(" gravado com sucesso.");
        const QStringList unknown = unknownFields(text);
        if (!unknown.isEmpty()) {
            // The warning lists the unknown fields and picks the singular or plural sentence by
            // their count.
            message += QStringLiteral("\nAtenção: ") + unknown.join(QStringLiteral(", ")) +
                       (unknown.size() == 1
                            ? QStringLiteral(" não é um campo conhecido e sairá impresso como "
                                             "está escrito.")
                            : QStringLiteral(" não são campos conhecidos e sairão impressos como "
                                             "estão escritos."));
        }
        context_.prompt.tell(
            message, unknown.isEmpty() ? MessageIcon::Information : MessageIcon::Exclamation);
    });
}

void UsrDocumentos::cmdTextoPadrao_Click() {
    // This handler runs without a trap and only changes the editor; nothing is saved until "Gravar
    // texto".
    if (const DocumentInfo* info = chosenDocument()) {
        form_.setText(kText, info->defaultText);
    }
}

}  // namespace velorina
