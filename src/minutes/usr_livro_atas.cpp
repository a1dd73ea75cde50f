/*
 * The minutes-book screen: it lists, edits, searches and prints the minutes of each body, keeping
 * the chosen body's members, the ticked presence and the body's quorum rule in members so the
 * quorum line can be redrawn whenever any of them changes. Choosing a body reloads its members,
 * its rule and the whole book into index_, and then clears the form; Form_Load must fill the combo
 * lists before that first call. Saving, altering and deleting build the minute with typedMinute,
 * hand it to the minutes store, then reread the book and reshow the body's list. Buttons beyond
 * the standard ones reach their methods through controlEvent's name table, each run inside trap.
 */
#include "minutes/usr_livro_atas.h"

#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/prompt.h"
#include "data/schema_upgrade.h"
#include "minutes/minute_citations.h"
#include "minutes/minute_printing.h"
#include "minutes/minutes_store.h"
#include "reports/report_viewer.h"

#include <algorithm>

namespace velorina {
namespace {

// Control names used as keys into form_ and matched against the incoming name in controlEvent; a
// name that differs from the form's control is never found.
const QString kList = QStringLiteral("LstAtas");
const QString kKey = QStringLiteral("txtCodigo");
const QString kBody = QStringLiteral("CbOrgao");
const QString kNumber = QStringLiteral("txtNumero");
const QString kDate = QStringLiteral("DtpData");
const QString kKind = QStringLiteral("CbTipo");
const QString kPlace = QStringLiteral("txtLocal");
const QString kPresident = QStringLiteral("CbPresidente");
const QString kSecretary = QStringLiteral("CbSecretario");
const QString kPresent = QStringLiteral("CbPresente");
const QString kAddPresent = QStringLiteral("cmdIncluirPresente");
const QString kRemovePresent = QStringLiteral("cmdTirarPresente");
const QString kAllPresent = QStringLiteral("cmdTodosPresentes");
const QString kPresentNames = QStringLiteral("txtPresentes");
const QString kAssemblyPresent = QStringLiteral("txtPresentesAssembleia");
const QString kRollCount = QStringLiteral("txtComungantesRol");
const QString kQuorum = QStringLiteral("txtQuorum");
const QString kText = QStringLiteral("txtTexto");
const QString kDraft = QStringLiteral("OptRascunho");
const QString kApproved = QStringLiteral("OptAprovada");
const QString kApprovedBy = QStringLiteral("txtAtaAprovacao");
const QString kCorrects = QStringLiteral("txtAtaCorrigida");
const QString kCitations = QStringLiteral("txtCitacoes");
const QString kSearchNumber = QStringLiteral("txtBuscaNumero");
const QString kSearchFrom = QStringLiteral("DtpBuscaDe");
const QString kSearchTo = QStringLiteral("DtpBuscaAte");
const QString kSearchWord = QStringLiteral("txtBuscaPalavra");
const QString kSearchMember = QStringLiteral("CbBuscaMembro");
const QString kSearch = QStringLiteral("cmdBuscar");
const QString kShowAll = QStringLiteral("cmdTodas");
const QString kPrintMinute = QStringLiteral("cmdImprimirAta");
const QString kPrintBook = QStringLiteral("cmdImprimirLivro");
const QString kRuleKind = QStringLiteral("CbRegraQuorum");
const QString kRuleValue = QStringLiteral("txtValorQuorum");
const QString kSaveRule = QStringLiteral("cmdGravarQuorum");
// The option pair handed to checkOption for the minute's status.
const QStringList kStatus{kDraft, kApproved};

// The order must follow QuorumRule::Kind (Majority, Minimum, Fraction): showQuorumRule indexes
// this list with the enum's value, and saveQuorumRule turns the chosen position back into the
// stored spelling by the same index, so reordering breaks both.
const QStringList& ruleKinds() {
    static const QStringList kinds{QStringLiteral("MAIORIA SIMPLES"),
                                   QStringLiteral("NÚMERO MÍNIMO"),
                                   QStringLiteral("FRAÇÃO DOS MEMBROS")};
    return kinds;
}

// The list's columns, filled in this order by listRow; the first carries the minute's code, which
// listRowChosen reads back from cell 0.
std::vector<RegisterColumn> minuteColumns() {
    return {
        {QStringLiteral("Codigo"), QStringLiteral("Codigo"), kKey, true},
        {QStringLiteral("ÓRGÃO"), QStringLiteral("Orgao"), QString()},
        {QStringLiteral("Nº"), QStringLiteral("Numero"), QString()},
        {QStringLiteral("DATA"), QStringLiteral("Data"), QString()},
        {QStringLiteral("TIPO"), QStringLiteral("Tipo"), QString()},
        {QStringLiteral("SITUAÇÃO"), QStringLiteral("Situacao"), QString()},
        {QStringLiteral("PRESIDENTE"), QStringLiteral("Presidente"), QString()},
    };
}

// One list row per minute, cell for cell in minuteColumns' order, with the code first.
QStringList listRow(const Minute& minute) {
    return {QString::number(minute.code), bodyName(minute.body), QString::number(minute.number),
            formatShortDate(minute.date), minute.kind,           minute.status,
            minute.president.trimmed()};
}

}  // namespace

// The presence names, quorum line, citations and roll count are filled by the screen itself, so
// they are disabled for typing.
UsrLivroAtas::UsrLivroAtas(ProgramContext& context, ReportViewer& viewer)
    : RegisterScreen(QStringLiteral("UsrLivroAtas"), context, QStringLiteral("TBAtas"), kList,
                     minuteColumns()),
      viewer_(viewer) {
    form_.setText(QStringLiteral("Caption"), QStringLiteral("Livro de Atas"));
    form_.setEnabled(kPresentNames, false);
    form_.setEnabled(kQuorum, false);
    form_.setEnabled(kCitations, false);
    form_.setEnabled(kRollCount, false);
}

// Runs the minutes schema upgrade before any read, then fills every combo, selects the first body
// and lets bodyChosen load that body's members, rule and book.
void UsrLivroAtas::Form_Load() {
    trap(QStringLiteral("Form_Load"), [this] {
        SchemaUpgrade(context_.store).AtualizaAtas();
        QStringList bodies;
        for (const MinuteBody body : minuteBodies()) {
            bodies << bodyName(body);
        }
        setItems(kBody, bodies);
        // Index and text are set together because chosenBody reads the body from the combo's text,
        // not from its index.
        form_[kBody].currentIndex = 0;
        form_.setText(kBody, bodies.front());
        setItems(kKind, {Minute::kOrdinary, Minute::kExtraordinary});
        setItems(kRuleKind, ruleKinds());
        const QStringList presiding = presidingChoices(context_.store);
        setItems(kPresident, presiding);
        setItems(kSecretary, presiding);
        // The condition "1 = 1" selects every member, ordered by name, for the search-by-member
        // combo.
        members_ =
            memberEntries(readMemberFacts(context_.store, QStringLiteral("1 = 1 order by Membro")));
        setItems(kSearchMember, entryLabels(members_));
        bodyChosen();
    });
}

// A body name that does not read back falls back to the council.
MinuteBody UsrLivroAtas::chosenBody() const {
    return bodyNamed(form_.text(kBody)).value_or(MinuteBody::Council);
}

// The order matters: the members and rule_ must be in place before Limpar, since Limpar ends in
// showPresence and quorumLine, which count bodyMembers_ and apply rule_. The assembly hides the
// member ticking controls and shows the counted attendance and roll instead.
void UsrLivroAtas::bodyChosen() {
    const MinuteBody body = chosenBody();
    bodyMembers_ = bodyMembers(context_.store, body);
    QStringList names;
    for (const MinutePresence& member : bodyMembers_) {
        names << member.name;
    }
    setItems(kPresent, names);
    rule_ = readQuorumRule(context_.store, body);
    showQuorumRule();
    const bool assembly = body == MinuteBody::Assembly;
    for (const QString& control :
         {kPresent, kAddPresent, kRemovePresent, kAllPresent, kPresentNames}) {
        form_.setVisible(control, !assembly);
    }
    for (const QString& control : {kAssemblyPresent, kRollCount}) {
        form_.setVisible(control, assembly);
    }
    // The whole book is reread on each change of body, not only the chosen body's minutes.
    readBook();
    showChosenBody();
    Limpar();
}

// Reads the whole book once, with what cites each minute, for the list and the searches.
void UsrLivroAtas::readBook() {
    // For each body, what cites its minutes, keyed the same way citationsByNumber keys them, so
    // the index can search by cited member.
    std::map<MinuteBody, std::map<int, std::set<qint64>>> cited;
    for (const MinuteBody body : minuteBodies()) {
        cited[body] = membersCited(citationsByNumber(context_.store, body));
    }
    index_ = MinutesIndex(readMinutes(context_.store), std::move(cited));
}

// Each position indexes index_.minutes(); the selection is reset to -1 so no row from the previous
// contents stays chosen.
void UsrLivroAtas::showMinutes(const std::vector<size_t>& positions) {
    ControlState& list = form_[kList];
    ListRows rows;
    rows.reserve(positions.size());
    for (const size_t at : positions) {
        rows.push_back(listRow(index_.minutes()[at]));
    }
    list.setRows(std::move(rows));
    list.selectedRow = -1;
    resortList();
}

// A query carrying only the body, which lists every minute of the chosen body.
void UsrLivroAtas::showChosenBody() {
    MinuteQuery query;
    query.body = chosenBody();
    showMinutes(index_.search(query));
}

// Proposes the body's next minute number, today's date, the ordinary kind and draft status, and
// empties the ticked presence; only the assembly gets its communicant roll count, read from the
// store. The button state set here is reversed by the (false, true, true) call after a minute is
// chosen from the list.
void UsrLivroAtas::Limpar() {
    emptyFields({kNumber, kPlace, kPresident, kSecretary, kPresent, kPresentNames, kAssemblyPresent,
                 kRollCount, kQuorum, kText, kApprovedBy, kCorrects, kCitations});
    presence_.clear();
    const MinuteBody body = chosenBody();
    form_.setText(kNumber, QString::number(nextMinuteNumber(context_.store, body)));
    form_.setText(kDate, formatShortDate(context_.today()));
    form_[kKind].currentIndex = 0;
    form_.setText(kKind, Minute::kOrdinary);
    if (body == MinuteBody::Assembly) {
        form_.setText(kRollCount, QString::number(communicantsOnRoll(context_.store)));
    }
    checkOption(kStatus, kDraft);
    showPresence();
    setButtons(true, false, false);
}

void UsrLivroAtas::controlEvent(const QString& control) {
    // Control names paired with their handlers; the first match runs under trap with the control's
    // name plus "_Click", and any other control is ignored. Typing in the assembly attendance
    // field only redraws the quorum line.
    const std::pair<QString, void (UsrLivroAtas::*)()> events[] = {
        {kBody, &UsrLivroAtas::bodyChosen},
        {kAddPresent, &UsrLivroAtas::addPresent},
        {kRemovePresent, &UsrLivroAtas::removePresent},
        {kAllPresent, &UsrLivroAtas::allPresent},
        {kSearch, &UsrLivroAtas::search},
        {kShowAll, &UsrLivroAtas::showChosenBody},
        {kPrintMinute, &UsrLivroAtas::printMinute},
        {kPrintBook, &UsrLivroAtas::printBook},
        {kSaveRule, &UsrLivroAtas::saveQuorumRule},
        {kAssemblyPresent, &UsrLivroAtas::showQuorum},
    };
    for (const auto& [name, event] : events) {
        if (name == control) {
            // The member pointer is captured by value for the lambda that trap runs.
            trap(control + QStringLiteral("_Click"), [this, event = event] { (this->*event)(); });
            return;
        }
    }
}

// The combo's selected index is trusted only when that member's name matches the typed text;
// otherwise the first body member whose name sameName-matches the text is taken. A typed name that
// matches no member is refused with a message and focus back on the combo.
void UsrLivroAtas::addPresent() {
    const QString typed = form_.text(kPresent).trimmed();
    const auto found = std::find_if(
        bodyMembers_.begin(), bodyMembers_.end(),
        [&typed](const MinutePresence& member) { return sameName(member.name, typed); });
    const int index = form_[kPresent].currentIndex;
    const MinutePresence* chosen = nullptr;
    if (index >= 0 && index < static_cast<int>(bodyMembers_.size()) &&
        sameName(bodyMembers_[static_cast<size_t>(index)].name, typed)) {
        chosen = &bodyMembers_[static_cast<size_t>(index)];
    } else if (found != bodyMembers_.end()) {
        chosen = &*found;
    }
    if (chosen == nullptr) {
        context_.prompt.tell(QStringLiteral("Escolha na lista quem estava presente."),
                             MessageIcon::Exclamation);
        form_.setFocus(kPresent);
        return;
    }
    // A member already ticked is not added twice.
    if (std::find(presence_.begin(), presence_.end(), *chosen) == presence_.end()) {
        presence_.push_back(*chosen);
    }
    form_.setText(kPresent, QString());
    form_[kPresent].currentIndex = -1;
    showPresence();
}

// Removes every ticked entry whose name sameName-matches the typed text, then clears the combo.
void UsrLivroAtas::removePresent() {
    const QString typed = form_.text(kPresent).trimmed();
    std::erase_if(presence_, [&typed](const MinutePresence& present) {
        return sameName(present.name, typed);
    });
    form_.setText(kPresent, QString());
    form_[kPresent].currentIndex = -1;
    showPresence();
}

// Replaces the ticked list with all the body's members, in the body's own order.
void UsrLivroAtas::allPresent() {
    presence_ = bodyMembers_;
    showPresence();
}

// Names are joined with "; " for display, and the quorum line is redrawn after each change of
// presence.
void UsrLivroAtas::showPresence() {
    QStringList names;
    for (const MinutePresence& present : presence_) {
        names << present.name;
    }
    form_.setText(kPresentNames, names.join(QStringLiteral("; ")));
    showQuorum();
}

// For the assembly the counts come from the minute's roll and attendance; for other bodies the
// members are the current bodyMembers_ and the present are the minute's ticked entries. The rule
// is the body's current rule_, also when an older minute is printed. Example: 3 present with a
// required 4 ends the line "não atingido".
QString UsrLivroAtas::quorumLine(const Minute& minute) const {
    const bool assembly = minute.body == MinuteBody::Assembly;
    const int members = assembly ? minute.communicantRoll : static_cast<int>(bodyMembers_.size());
    const int present =
        assembly ? minute.assemblyPresent : static_cast<int>(minute.presence.size());
    const int required = quorumRequired(rule_, members);
    return QStringLiteral("Presentes: %1 de %2. Quórum (%3): %4 — %5.")
        .arg(present)
        .arg(members)
        .arg(quorumRuleWords(rule_))
        .arg(required)
        .arg(present >= required ? QStringLiteral("atingido") : QStringLiteral("não atingido"));
}

// Builds a throwaway minute from the form only to draw the quorum line; toInt gives 0 for blank or
// non-numeric counts.
void UsrLivroAtas::showQuorum() {
    Minute minute;
    minute.body = chosenBody();
    minute.presence = presence_;
    minute.assemblyPresent = form_.text(kAssemblyPresent).trimmed().toInt();
    minute.communicantRoll = form_.text(kRollCount).trimmed().toInt();
    form_.setText(kQuorum, quorumLine(minute));
}

// Checks run in order number, date, president, secretary, and stop at the first failure with focus
// on that field. referencedNumber giving 0 counts as no number.
std::optional<Minute> UsrLivroAtas::typedMinute() {
    Minute minute;
    minute.body = chosenBody();
    minute.number = referencedNumber(form_.text(kNumber));
    if (minute.number == 0) {
        context_.prompt.tell(QStringLiteral("Informe o número da ata."), MessageIcon::Critical);
        form_.setFocus(kNumber);
        return std::nullopt;
    }
    minute.date = parseShortDate(form_.text(kDate));
    if (!minute.date.isValid()) {
        context_.prompt.tell(QStringLiteral("Informe a data da ata."), MessageIcon::Critical);
        form_.setFocus(kDate);
        return std::nullopt;
    }
    // The || stops at the first blank field, so only one message is shown.
    if (refuseBlank(kPresident, QStringLiteral("Informe quem presidiu a reunião.")) ||
        refuseBlank(kSecretary, QStringLiteral("Informe quem secretariou a reunião."))) {
        return std::nullopt;
    }
    // A blank kind is stored as ordinary; any typed kind is kept upper-cased.
    minute.kind = form_.text(kKind).trimmed().isEmpty() ? Minute::kOrdinary
                                                        : form_.text(kKind).trimmed().toUpper();
    minute.place = form_.text(kPlace).trimmed();
    minute.president = form_.text(kPresident).trimmed();
    minute.secretary = form_.text(kSecretary).trimmed();
    // An assembly minute keeps only its counts, never a list of those present.
    minute.presence =
        minute.body == MinuteBody::Assembly ? std::vector<MinutePresence>() : presence_;
    minute.assemblyPresent = form_.text(kAssemblyPresent).trimmed().toInt();
    minute.communicantRoll = form_.text(kRollCount).trimmed().toInt();
    minute.text = form_.text(kText);
    minute.status = form_[kApproved].checked ? Minute::kApproved : Minute::kDraft;
    minute.approvedBy = form_.text(kApprovedBy).trimmed();
    minute.corrects = form_.text(kCorrects).trimmed();
    return minute;
}

// storeMinute answers with an empty string on success and with the refusal text otherwise, which
// is shown as is. After success the book is reread so the list and searches see the new minute,
// and the form is cleared for the next one.
void UsrLivroAtas::Cadastrar_Click() {
    trap(QStringLiteral("Cadastrar_Click"), [this] {
        std::optional<Minute> minute = typedMinute();
        if (!minute) {
            return;
        }
        if (QString refusal = storeMinute(context_.store, *minute); !refusal.isEmpty()) {
            context_.prompt.tell(refusal, MessageIcon::Exclamation);
            return;
        }
        context_.prompt.tell(minuteTitle(*minute) + QStringLiteral(" registrada com sucesso."),
                             MessageIcon::Exclamation);
        readBook();
        showChosenBody();
        Limpar();
    });
}

// Only a minute chosen from the list can be altered; the held key becomes the minute's code before
// storing, which is the only difference from Cadastrar_Click's call.
void UsrLivroAtas::Alterar_Click() {
    trap(QStringLiteral("Alterar_Click"), [this] {
        if (!heldKey()) {
            context_.prompt.tell(QStringLiteral("Escolha na lista a ata que deseja alterar."),
                                 MessageIcon::Exclamation);
            return;
        }
        std::optional<Minute> minute = typedMinute();
        if (!minute) {
            return;
        }
        minute->code = *heldKey();
        if (QString refusal = storeMinute(context_.store, *minute); !refusal.isEmpty()) {
            context_.prompt.tell(refusal, MessageIcon::Exclamation);
            return;
        }
        context_.prompt.tell(minuteTitle(*minute) + QStringLiteral(" alterada com sucesso."),
                             MessageIcon::Exclamation);
        readBook();
        showChosenBody();
        Limpar();
    });
}

// Needs a chosen minute and a confirmation; deleteMinute, like storeMinute, returns an empty
// string or the refusal text.
void UsrLivroAtas::Excluir_Click() {
    trap(QStringLiteral("Excluir_Click"), [this] {
        if (!heldKey()) {
            context_.prompt.tell(QStringLiteral("Escolha na lista a ata que deseja excluir."),
                                 MessageIcon::Exclamation);
            return;
        }
        if (!context_.prompt.ask(QStringLiteral("Tem certeza que deseja excluir esta ata?"))) {
            return;
        }
        if (QString refusal = deleteMinute(context_.store, *heldKey()); !refusal.isEmpty()) {
            context_.prompt.tell(refusal, MessageIcon::Exclamation);
            return;
        }
        context_.prompt.tell(QStringLiteral("Exclusão da ata efetuada com sucesso."),
                             MessageIcon::Exclamation);
        readBook();
        showChosenBody();
        Limpar();
    });
}

void UsrLivroAtas::Cmdlimpar_Click() {
    trap(QStringLiteral("Cmdlimpar_Click"), [this] { Limpar(); });
}

// The code comes from cell 0 of the chosen row, and the minute is read fresh from the store rather
// than from index_.
void UsrLivroAtas::listRowChosen() {
    trap(QStringLiteral("LstAtas_Click"), [this] {
        const ControlState& list = form_[kList];
        if (list.selectedRow < 0 || list.selectedRow >= static_cast<int>(list.rows.size())) {
            return;
        }
        const qint64 code = list.rows.cell(static_cast<size_t>(list.selectedRow), 0).toLongLong();
        const std::optional<Minute> minute = readMinute(context_.store, code);
        if (!minute) {
            return;
        }
        // A search can list minutes of any body, so choosing one from another body switches the
        // body; bodyChosen rewrites the list and clears the form, so the rows and selection are
        // copied first and put back after, keeping the search results on screen.
        if (minute->body != chosenBody()) {
            form_.setText(kBody, bodyName(minute->body));
            const auto& bodies = minuteBodies();
            form_[kBody].currentIndex = static_cast<int>(
                std::find(bodies.begin(), bodies.end(), minute->body) - bodies.begin());
            const int selected = list.selectedRow;
            // A copy, since bodyChosen replaces the rows the list reference points to.
            const ListRows rows = list.rows;
            bodyChosen();
            form_[kList].setRows(rows);
            form_[kList].selectedRow = selected;
        }
        showMinute(*minute);
        holdKey(code);
        setButtons(false, true, true);
    });
}

// The counts are shown only for an assembly minute; presence_ takes the stored presence, and
// showPresence redraws names and quorum. Citations are looked up by the minute's number within its
// own body, with a fixed sentence when none cite it.
void UsrLivroAtas::showMinute(const Minute& minute) {
    form_.setText(kKey, QString::number(minute.code));
    form_.setText(kNumber, QString::number(minute.number));
    form_.setText(kDate, formatShortDate(minute.date));
    form_.setText(kKind, minute.kind);
    form_.setText(kPlace, minute.place);
    form_.setText(kPresident, minute.president);
    form_.setText(kSecretary, minute.secretary);
    presence_ = minute.presence;
    form_.setText(kAssemblyPresent, minute.body == MinuteBody::Assembly
                                        ? QString::number(minute.assemblyPresent)
                                        : QString());
    form_.setText(kRollCount, minute.body == MinuteBody::Assembly
                                  ? QString::number(minute.communicantRoll)
                                  : QString());
    form_.setText(kText, minute.text);
    checkOption(kStatus, minute.approved() ? kApproved : kDraft);
    form_.setText(kApprovedBy, minute.approvedBy);
    form_.setText(kCorrects, minute.corrects);
    showPresence();
    QStringList lines;
    const auto citations = citationsByNumber(context_.store, minute.body);
    if (const auto found = citations.find(minute.number); found != citations.end()) {
        for (const MinuteCitation& citation : found->second) {
            lines << citationLine(citation);
        }
    }
    form_.setText(kCitations, lines.isEmpty() ? QStringLiteral("Nenhum registro cita esta ata.")
                                              : lines.join(u'\n'));
}

// Every field is optional; a typed number must read as a nonzero number, and a typed member must
// be one from the list, chosenEntry showing the given message otherwise. No body is set, so
// results can span all bodies. The book is reread first so the search sees the store as it stands.
void UsrLivroAtas::search() {
    MinuteQuery query;
    const QString number = form_.text(kSearchNumber).trimmed();
    if (!number.isEmpty()) {
        query.number = referencedNumber(number);
        if (query.number == 0) {
            context_.prompt.tell(QStringLiteral("O número da ata procurada deve ser um número."),
                                 MessageIcon::Exclamation);
            form_.setFocus(kSearchNumber);
            return;
        }
    }
    query.from = parseShortDate(form_.text(kSearchFrom));
    query.to = parseShortDate(form_.text(kSearchTo));
    query.word = form_.text(kSearchWord);
    if (!form_.text(kSearchMember).trimmed().isEmpty()) {
        const std::optional<MemberEntry> member =
            chosenEntry(members_, kSearchMember, QStringLiteral("Escolha o membro na lista."));
        if (!member) {
            return;
        }
        query.member = member->code;
    }
    readBook();
    const std::vector<size_t> found = index_.search(query);
    showMinutes(found);
    if (found.empty()) {
        context_.prompt.tell(QStringLiteral("Nenhuma ata encontrada."), MessageIcon::Information);
    }
}

namespace {

// Reads the church name and town and a code-to-name map of all members, between AbreDB and
// FechaDB; if TbIgrejas has several rows, the last one read wins.
MinutesPrintContext printContext(DataStore& store, const QDate& today) {
    MinutesPrintContext context;
    context.printDate = today;
    store.AbreDB();
    store.openRecordSet(QStringLiteral("Select Igreja, cidade from TbIgrejas"), CursorUse::List);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        context.church = rs.text(QStringLiteral("Igreja"));
        context.town = rs.text(QStringLiteral("cidade"));
    }
    store.openRecordSet(QStringLiteral("Select Codigo, Membro from TBMembros"), CursorUse::List);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        context.memberNames[rs.text(QStringLiteral("Codigo")).toLongLong()] =
            rs.text(QStringLiteral("Membro")).trimmed();
    }
    store.FechaDB();
    return context;
}

}  // namespace

// Stages the minute's print rows in the designer's table and shows the report from what is read
// back from that table.
void UsrLivroAtas::printMinute() {
    if (!heldKey()) {
        context_.prompt.tell(QStringLiteral("Escolha na lista a ata que deseja imprimir."),
                             MessageIcon::Exclamation);
        return;
    }
    const std::optional<Minute> minute = readMinute(context_.store, *heldKey());
    if (!minute) {
        return;
    }
    const ReportDesigner& designer = minutesDesigner();
    replaceStagingRows(
        context_.store, designer.table, designer.fields(),
        minuteRows(*minute, quorumLine(*minute), printContext(context_.store, context_.today())));
    viewer_.showReport(designer,
                       readStagingRows(context_.store, designer.table, designer.fields()));
}

// Prints the chosen body's minutes within the period typed in the search dates, sorted by number.
// A missing end of the period is filled from the first or last minute after sorting: with no dates
// and minutes 1 to 12, the period runs from minute 1's date to minute 12's.
void UsrLivroAtas::printBook() {
    const MinuteBody body = chosenBody();
    readBook();
    std::vector<Minute> minutes;
    QDate from = parseShortDate(form_.text(kSearchFrom));
    QDate to = parseShortDate(form_.text(kSearchTo));
    MinuteQuery query;
    query.body = body;
    query.from = from;
    query.to = to;
    for (const size_t at : index_.search(query)) {
        minutes.push_back(index_.minutes()[at]);
    }
    if (minutes.empty()) {
        context_.prompt.tell(QStringLiteral("Não há atas deste órgão no período informado."),
                             MessageIcon::Exclamation);
        return;
    }
    std::sort(minutes.begin(), minutes.end(),
              [](const Minute& a, const Minute& b) { return a.number < b.number; });
    if (!from.isValid()) {
        from = minutes.front().date;
    }
    if (!to.isValid()) {
        to = minutes.back().date;
    }
    const auto cited = membersCited(citationsByNumber(context_.store, body));
    const MinutesPrintContext print = printContext(context_.store, context_.today());
    const ReportDesigner& designer = minutesDesigner();
    replaceStagingRows(context_.store, designer.table, designer.fields(),
                       bookRows(body, minutes, cited, from, to, print));
    viewer_.showReport(designer,
                       readStagingRows(context_.store, designer.table, designer.fields()));
}

// The enum's value picks both the combo index and its text, relying on ruleKinds' order.
void UsrLivroAtas::showQuorumRule() {
    const int kind = static_cast<int>(rule_.kind);
    form_[kRuleKind].currentIndex = kind;
    form_.setText(kRuleKind, ruleKinds().at(kind));
    form_.setText(kRuleValue, ruleValueText(rule_));
}

void UsrLivroAtas::saveQuorumRule() {
    // The typed kind is looked up in ruleKinds, giving -1 for any other text, which counts as no
    // rule; kinds[] gives the stored spelling at the same position for readQuorumRule to parse
    // with the typed value, as in "FRACAO" with "1/3".
    const int kind = static_cast<int>(ruleKinds().indexOf(form_.text(kRuleKind).trimmed()));
    const QString kinds[] = {QStringLiteral("MAIORIA"), QStringLiteral("MINIMO"),
                             QStringLiteral("FRACAO")};
    const std::optional<QuorumRule> rule =
        kind < 0 ? std::nullopt : readQuorumRule(kinds[kind], form_.text(kRuleValue));
    if (!rule) {
        context_.prompt.tell(QStringLiteral("Informe a regra do quórum: maioria simples, um "
                                            "número mínimo (por exemplo 5) ou uma fração dos "
                                            "membros (por exemplo 1/3)."),
                             MessageIcon::Exclamation);
        form_.setFocus(kRuleValue);
        return;
    }
    // Stored for the chosen body, then kept in rule_ so the form and quorum line use it at once.
    storeQuorumRule(context_.store, chosenBody(), *rule);
    rule_ = *rule;
    showQuorumRule();
    showQuorum();
    context_.prompt.tell(
        QStringLiteral("Regra do quórum gravada: ") + quorumRuleWords(rule_) + QStringLiteral("."),
        MessageIcon::Exclamation);
}

}  // namespace velorina
