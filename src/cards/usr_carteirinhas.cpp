/*
 * Screen for member cards. It checks a card's QR text against this church's public key and the
 * known churches' keys, keeps the list of known churches, and writes card sheets or the photo
 * album to PDF. Each handler runs inside trap, brackets its reads with AbreDB and FechaDB, and
 * shows results after closing; writes go through a committed WriteUnit. knownCodes_ mirrors the
 * list control row by row, so a selected row maps back to its Codigo. Printing can create the
 * church's key, so the key shown is read again afterwards.
 */
#include "cards/usr_carteirinhas.h"

#include "cards/card_code.h"
#include "cards/card_printing.h"
#include "cards/card_qr.h"
#include "cards/card_signing_key.h"
#include "cards/card_standing.h"
#include "cards/member_album.h"
#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/prompt.h"
#include "data/schema_upgrade.h"
#include "data/write_unit.h"
#include "reports/export_file_choice.h"

#include <QRegularExpression>

namespace velorina {
namespace {

// Name of the seat. It is always first in the congregation list and is used when no congregation
// is typed.
const QString kSeat = QStringLiteral("SEDE");
// Passed to tellExportOutcome as the explanation shown when a PDF could not be written.
const QString kWriteFailure =
    QStringLiteral("verifique se a pasta permite gravar e se há espaço no disco.");

QString shortDate(const QDate& date) {
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// Name and parsed public key of each known church, in Codigo order, for checkCardText to recognise
// their signatures.
std::vector<KnownChurch> readKnownChurches(Connection& connection) {
    std::vector<KnownChurch> churches;
    Statement rows = connection.prepare(
        QStringLiteral("SELECT Igreja, ChavePublica FROM TBIgrejasConhecidas ORDER BY Codigo"));
    while (rows.step()) {
        churches.push_back({rows.value(0).toString(), publicKeyFromText(rows.value(1).toString())});
    }
    return churches;
}

}  // namespace

UsrCarteirinhas::UsrCarteirinhas(ProgramContext& context)
    : Screen(QStringLiteral("UsrCarteirinhas"), context) {
    form_.setText(QStringLiteral("Caption"), QStringLiteral("Carteirinhas de membro"));
    form_[kKnownList].headers = {QStringLiteral("IGREJA"), QStringLiteral("CHAVE PÚBLICA")};
}

void UsrCarteirinhas::Form_Load() {
    trap(QStringLiteral("Form_Load"), [this] {
        // The card tables' upgrade runs before any of this screen's reads.
        SchemaUpgrade(context_.store).AtualizaCarteirinhas();
        DataStore& store = context_.store;
        store.AbreDB();
        // Empty when this church has no key yet; the key field then shows a note instead of a key.
        const QByteArray own = churchPublicCardKey(store.connection());
        // SEDE first, then each congregation in Codigo order, trimmed; the combo starts on SEDE.
        QStringList congregations{kSeat};
        Statement rows = store.connection().prepare(
            QStringLiteral("SELECT Congregacao FROM TBCongregacoes ORDER BY Codigo"));
        while (rows.step()) {
            congregations << rows.value(0).toString().trimmed();
        }
        store.FechaDB();
        form_.setText(kPublicKey, own.isEmpty()
                                      ? QStringLiteral("(a chave é criada ao imprimir a primeira "
                                                       "carteirinha)")
                                      : publicKeyText(own));
        form_[kCongregation].items = congregations;
        form_[kCongregation].currentIndex = 0;
        form_.setText(kCongregation, kSeat);
        showKnownChurches();
    });
}

void UsrCarteirinhas::showKnownChurches() {
    DataStore& store = context_.store;
    store.AbreDB();
    // Cleared and refilled with the rows, so index i of knownCodes_ is the Codigo of list row i;
    // cmdRemoverIgreja_Click relies on this.
    knownCodes_.clear();
    ListRows rows;
    Statement known = store.connection().prepare(QStringLiteral(
        "SELECT Codigo, Igreja, ChavePublica FROM TBIgrejasConhecidas ORDER BY Codigo"));
    std::vector<QStringList> shown;
    while (known.step()) {
        knownCodes_.push_back(known.value(0).toLongLong());
        shown.push_back({known.value(1).toString(), known.value(2).toString()});
    }
    store.FechaDB();
    form_[kKnownList].setRows(std::move(shown));
}

void UsrCarteirinhas::cmdVerificar_Click() {
    trap(QStringLiteral("cmdVerificar_Click"), [this] {
        const QString text = form_.text(kCardText).trimmed();
        // Blank input (after trimming) gets a hint, and the store is not opened.
        if (text.isEmpty()) {
            context_.prompt.tell(QStringLiteral("Digite ou cole o texto do código da "
                                                "carteirinha, ou abra uma foto dela."),
                                 MessageIcon::Information);
            return;
        }
        DataStore& store = context_.store;
        store.AbreDB();
        Connection& connection = store.connection();
        const CardCheck check = checkCardText(text, churchPublicCardKey(connection),
                                              readKnownChurches(connection), context_.today());
        // Only a card signed by this church can be looked up on this roll. For any other outcome,
        // standing is set to NotOnRoll and is never shown.
        const MemberStanding standing = check.signature == CardSignature::ThisChurch
                                            ? memberStanding(connection, check.facts.member)
                                            : MemberStanding::NotOnRoll;
        store.FechaDB();
        QStringList lines;
        switch (check.signature) {
            case CardSignature::NotACard:
                lines << QStringLiteral("Este texto não é o código de uma carteirinha de membro.");
                break;
            case CardSignature::NotValid:
                lines << QStringLiteral(
                    "CARTEIRINHA NÃO CONFERE: a assinatura não é desta igreja nem de uma igreja "
                    "conhecida. O texto pode ter sido alterado.");
                break;
            case CardSignature::ThisChurch:
                lines << QStringLiteral("Assinatura desta igreja: a carteirinha é autêntica.");
                lines << QStringLiteral("Situação hoje no rol: ") + standingText(standing) + u'.';
                break;
            case CardSignature::KnownChurch:
                lines << QStringLiteral(
                             "Assinatura de %1 (igreja conhecida): a carteirinha é "
                             "autêntica. A situação no rol só a própria igreja "
                             "confirma.")
                             .arg(check.signedBy);
                break;
        }
        // Church, roll number and dates are shown only for authentic cards, plus an extra line
        // when the card has expired.
        if (check.signature == CardSignature::ThisChurch ||
            check.signature == CardSignature::KnownChurch) {
            lines << QStringLiteral("Igreja: %1 — Registro n.º %2")
                         .arg(check.facts.church, check.facts.rollNumber);
            lines << QStringLiteral("Emitida em %1, válida até %2.")
                         .arg(shortDate(check.facts.issued), shortDate(check.facts.validUntil));
            if (check.expired) {
                lines << QStringLiteral("CARTEIRINHA VENCIDA.");
            }
        }
        // The lines replace any earlier verdict, one per line.
        form_.setText(kVerdict, lines.join(u'\n'));
    });
}

void UsrCarteirinhas::cmdAbrirFotoCarteirinha_Click() {
    trap(QStringLiteral("cmdAbrirFotoCarteirinha_Click"), [this] {
        FileDialogRequest request;
        request.title = QStringLiteral("Abrir a foto da carteirinha");
        request.filters = {
            {QStringLiteral("Imagens (*.jpg *.jpeg *.png)"), QStringLiteral("*.jpg *.jpeg *.png")}};
        const QString file = context_.prompt.openFile(request);
        // Cancelling the dialog leaves the screen unchanged.
        if (!file.isEmpty()) {
            checkPictureOfCard(QImage(file));
        }
    });
}

void UsrCarteirinhas::checkPictureOfCard(const QImage& picture) {
    const QStringList codes = readQrCodes(picture);
    // With no code found, the text field and verdict keep their previous contents.
    if (codes.isEmpty()) {
        context_.prompt.tell(QStringLiteral("Nenhum código de carteirinha foi encontrado nesta "
                                            "imagem. Tire outra foto, com o código inteiro e "
                                            "nítido."),
                             MessageIcon::Exclamation);
        return;
    }
    // Only the first code found is used. It is put in the text field and checked through
    // cmdVerificar_Click, as if typed.
    form_.setText(kCardText, codes.first());
    cmdVerificar_Click();
}

void UsrCarteirinhas::cmdAdicionarIgreja_Click() {
    trap(QStringLiteral("cmdAdicionarIgreja_Click"), [this] {
        const QString name = form_.text(kKnownName).trimmed();
        const QByteArray key = publicKeyFromText(form_.text(kKnownKey));
        // An empty name, or key text that yields no key, is refused with a hint on the expected
        // key.
        if (name.isEmpty() || key.isEmpty()) {
            context_.prompt.tell(QStringLiteral("Informe o nome da igreja e a chave pública que "
                                                "ela forneceu (44 letras e números)."),
                                 MessageIcon::Exclamation);
            return;
        }
        // The insert is kept only once the unit is committed. The key is stored in its
        // publicKeyText form, not as typed.
        WriteUnit unit(context_.store);
        context_.store.connection().execute(
            QStringLiteral("INSERT INTO TBIgrejasConhecidas (Igreja, ChavePublica) VALUES (?, ?)"),
            {name, publicKeyText(key)});
        unit.commit();
        // Fields are cleared and the list reread only after the commit, so the new church shows up
        // with its Codigo in knownCodes_.
        form_.setText(kKnownName, QString());
        form_.setText(kKnownKey, QString());
        showKnownChurches();
    });
}

void UsrCarteirinhas::cmdRemoverIgreja_Click() {
    trap(QStringLiteral("cmdRemoverIgreja_Click"), [this] {
        const int row = form_[kKnownList].selectedRow;
        // Covers no selection (a negative row) and any row beyond knownCodes_.
        if (row < 0 || row >= static_cast<int>(knownCodes_.size())) {
            context_.prompt.tell(QStringLiteral("Escolha na lista a igreja que deseja remover."),
                                 MessageIcon::Information);
            return;
        }
        WriteUnit unit(context_.store);
        context_.store.connection().execute(
            QStringLiteral("DELETE FROM TBIgrejasConhecidas WHERE Codigo = ?"),
            {knownCodes_[static_cast<size_t>(row)]});
        unit.commit();
        showKnownChurches();
    });
}

QString UsrCarteirinhas::chosenCongregation() const {
    const QString chosen = form_.text(kCongregation).trimmed();
    return chosen.isEmpty() ? kSeat : chosen;
}

void UsrCarteirinhas::cmdImprimirLista_Click() {
    trap(QStringLiteral("cmdImprimirLista_Click"), [this] {
        // Any run of commas, semicolons or whitespace separates numbers, and empty pieces are
        // dropped; "12, ,13" gives two numbers.
        const QStringList typed =
            form_.text(kRollNumbers)
                .split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts);
        std::vector<qint64> members;
        QStringList missing;
        DataStore& store = context_.store;
        store.AbreDB();
        // A roll number is kept as typed then: "1.235" or "1235".
        Statement row = store.connection().prepare(QStringLiteral(
            "SELECT Codigo FROM TBMembros WHERE registro = ? OR registro = ? ORDER BY Codigo"));
        // Each number is tried in two spellings. For "1.235", removing dots gives "1235", which
        // parses, so the second spelling is 1235 in Brazilian format, "1.235". For "A12" the
        // second spelling is the text as typed. The member with the lowest Codigo is taken.
        for (const QString& number : typed) {
            QString plain = number;
            plain.remove(u'.');
            bool isNumber = false;
            const qlonglong value = plain.toLongLong(&isNumber);
            // reset lets the one prepared statement be bound and stepped again for each number.
            row.reset();
            row.bind({plain, isNumber ? brazilianLocale().toString(value) : number});
            if (row.step()) {
                members.push_back(row.value(0).toLongLong());
            } else {
                missing << number;
            }
        }
        store.FechaDB();
        // Any unknown number stops the whole print and lists every unknown one. With nothing
        // typed, the message asks for numbers instead.
        if (members.empty() || !missing.isEmpty()) {
            context_.prompt.tell(
                typed.isEmpty()
                    ? QStringLiteral("Digite os números de registro dos membros, separados por "
                                     "vírgula.")
                    : QStringLiteral("Não há membro com o registro n.º %1.")
                          .arg(missing.join(QStringLiteral(", "))),
                MessageIcon::Exclamation);
            return;
        }
        saveCards(members, QStringLiteral("carteirinhas"));
    });
}

void UsrCarteirinhas::cmdImprimirCongregacao_Click() {
    trap(QStringLiteral("cmdImprimirCongregacao_Click"), [this] {
        const std::vector<qint64> members = activeMembersOf(context_.store, chosenCongregation());
        if (members.empty()) {
            context_.prompt.tell(QStringLiteral("Não há membros ativos nesta congregação."),
                                 MessageIcon::Information);
            return;
        }
        saveCards(members, QStringLiteral("carteirinhas-congregacao"));
    });
}

void UsrCarteirinhas::saveCards(const std::vector<qint64>& members, const QString& report) {
    // Validity years come from cardValidityYears for the program folder. A batch that is not ready
    // is reported with its own message, and nothing is saved.
    const CardBatch batch = prepareCards(context_.store, members, context_.today(),
                                         cardValidityYears(context_.store.programFolder()));
    if (!batch.ready) {
        context_.prompt.tell(batch.message, MessageIcon::Exclamation);
        return;
    }
    const QString path = chooseExportPath(context_, QStringLiteral("Salvar carteirinhas"), report,
                                          QStringLiteral("pdf"), QStringLiteral("Arquivo PDF"));
    // An empty path ends here, without writing.
    if (path.isEmpty()) {
        return;
    }
    const bool written = writeCardSheetsPdf(path, batch.church, batch.cards);
    tellExportOutcome(context_, path, written, kWriteFailure,
                      QStringLiteral("Carteirinhas salvas em "));
    // Read again after any attempt to print, so a key created while printing replaces the note set
    // by Form_Load.
    DataStore& store = context_.store;
    store.AbreDB();
    form_.setText(kPublicKey, publicKeyText(churchPublicCardKey(store.connection())));
    store.FechaDB();
}

void UsrCarteirinhas::cmdAlbum_Click() {
    trap(QStringLiteral("cmdAlbum_Click"), [this] {
        const QString congregation = chosenCongregation();
        const std::vector<AlbumEntry> entries = readAlbum(context_.store, congregation);
        // An empty album is reported before any path is asked for.
        if (entries.empty()) {
            context_.prompt.tell(QStringLiteral("Nenhum membro ativo desta congregação autorizou "
                                                "o uso da imagem."),
                                 MessageIcon::Information);
            return;
        }
        const QString path = chooseExportPath(context_, QStringLiteral("Salvar álbum de membros"),
                                              QStringLiteral("album-de-membros"),
                                              QStringLiteral("pdf"), QStringLiteral("Arquivo PDF"));
        if (path.isEmpty()) {
            return;
        }
        // The congregation's name becomes part of the PDF title.
        const QString title = QStringLiteral("Álbum de membros — ") + congregation;
        tellExportOutcome(context_, path, writeAlbumPdf(path, title, entries), kWriteFailure,
                          QStringLiteral("Álbum de membros salvo em "));
    });
}

}  // namespace velorina
