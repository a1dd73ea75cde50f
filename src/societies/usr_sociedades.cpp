/*
 * The Sociedades Internas screen keeps each society's roll as TBSociedadeMembros rows, each
 * pairing a society name with a member code, and keeps the society's yearly board through boardOf
 * and keepBoard. Form_Load fills the society, year and member boxes. Choosing a society sets
 * shownSociety_, and showSociety then reloads the list, roll_, board_ and the board. Changing the
 * year reloads only the board. Incluir, Retirar, Gravar diretoria and Imprimir lista act only on
 * the society that chosenSociety confirms is still shown. A board save compares with the
 * shownBoard_ that showBoard recorded for the society and year named in shownBoardOf_.
 */
#include "societies/usr_sociedades.h"

#include "data/data_store.h"
#include "data/engine_condition.h"
#include "data/prompt.h"
#include "data/schema_upgrade.h"
#include "data/write_unit.h"
#include "reports/report_designer.h"
#include "reports/report_viewer.h"
#include "reports/staging_table.h"
#include "societies/society_report.h"
#include "societies/society_roll.h"

#include <map>

namespace velorina {
namespace {

// The society's roll with each member's stored facts; the key is the roll row's.
const QString kRollSelect = QStringLiteral(
    "Select s.Codigo as codigo, m.Membro as Membro, m.registro as registro, "
    "m.OndeCongrega as OndeCongrega, m.Ativo as Ativo, s.CodigoMembro as CodigoMembro "
    "from TBSociedadeMembros s join TBMembros m on m.Codigo = s.CodigoMembro "
    "where s.Sociedade = ? order by m.Membro, m.Codigo");
// The members on a society's roll, every column of TBMembros.
const QString kRollMembers = QStringLiteral(
    "Select m.* from TBSociedadeMembros s join TBMembros m on m.Codigo = s.CodigoMembro "
    "where s.Sociedade = ? %1 order by m.Membro, m.Codigo");
// Spliced into the %1 of kRollMembers right after the where clause, so it begins with "and". An
// empty string in its place gives the whole roll.
const QString kActiveOnly = QStringLiteral("and m.Ativo = 'SIM'");

// Indexes into the list's rows, matching the order of rollColumns: 0 is the roll row's own code
// and 5 is the member's code.
enum ListColumn { KeyColumn = 0, MemberCodeColumn = 5 };

// The order must match the ListColumn indices and the aliases selected by kRollSelect. The sixth
// column alone carries the extra true.
std::vector<RegisterColumn> rollColumns() {
    return {
        {QStringLiteral("Codigo"), QStringLiteral("codigo"), QString()},
        {QStringLiteral("NOME DO MEMBRO"), QStringLiteral("Membro"), QString()},
        {QStringLiteral("ROL"), QStringLiteral("registro"), QString()},
        {QStringLiteral("CONGREGA"), QStringLiteral("OndeCongrega"), QString()},
        {QStringLiteral("ATIVO"), QStringLiteral("Ativo"), QString()},
        {QStringLiteral("CodigoMembro"), QStringLiteral("CodigoMembro"), QString(), true},
    };
}

// No change button is named, to match the empty Alterar_Click: a roll row is only added or taken
// off.
RegisterButtons rollButtons() {
    RegisterButtons buttons;
    buttons.registerName = QStringLiteral("cmdIncluir");
    buttons.alterName = QString();
    buttons.deleteName = QStringLiteral("cmdRetirar");
    return buttons;
}

// The posts of the board, each with its combo box and its member in a SocietyBoard.
struct PostField {
    // Refers to the inline static names of UsrSociedades, which live as long as the program, so
    // the reference held in the static table stays valid.
    const QString& combo;
    // A pointer to member, so one loop can fill, show or print every post of a SocietyBoard
    // without naming each field.
    std::optional<qint64> SocietyBoard::*held;
    // The heading printed beside a member in the list, e.g. "PRESIDENTE, TESOUREIRO(A)" for one
    // member holding two posts.
    const char16_t* title;
};

// Built once. Its order of president, vice, secretary and treasurer is the order in which a
// member's posts are joined on the printed list.
const std::vector<PostField>& postFields() {
    static const std::vector<PostField> fields{
        {UsrSociedades::kPresident, &SocietyBoard::president, u"PRESIDENTE"},
        {UsrSociedades::kVice, &SocietyBoard::vicePresident, u"VICE-PRESIDENTE"},
        {UsrSociedades::kSecretary, &SocietyBoard::secretary, u"SECRETÁRIO(A)"},
        {UsrSociedades::kTreasurer, &SocietyBoard::treasurer, u"TESOUREIRO(A)"},
    };
    return fields;
}

// toInt reports failure for text that is not a number, and negatives are refused, so "12" passes
// while "-3" and "abc" fail.
bool wholeNumber(const QString& text) {
    bool number = false;
    const int value = text.toInt(&number);
    return number && value >= 0;
}

}  // namespace

UsrSociedades::UsrSociedades(ProgramContext& context, ReportViewer& viewer)
    : RegisterScreen(QStringLiteral("UsrSociedades"), context, QStringLiteral("TBSociedadeMembros"),
                     kList, rollColumns(), rollButtons()),
      viewer_(viewer) {
    form_.setText(QStringLiteral("Caption"), QStringLiteral("Sociedades Internas"));
    form_.setText(buttons().registerName, QStringLiteral("Incluir"));
    form_.setText(buttons().deleteName, QStringLiteral("Retirar"));
    form_.setText(kSaveBoard, QStringLiteral("Gravar diretoria"));
    form_.setText(kPrint, QStringLiteral("Imprimir lista"));
}

// The schema upgrades run before any of the reads below. The name box offers only members whose
// Ativo is "SIM", and the year box starts at the current year.
void UsrSociedades::Form_Load() {
    trap(QStringLiteral("Form_Load"), [this] {
        SchemaUpgrade upgrade(context_.store);
        upgrade.AtualizaMembros();
        upgrade.AtualizaSociedades();
        setItems(kSociety, societyNames());
        setItems(kYear, readColumn(QStringLiteral("Select * from TBAnos"), QStringLiteral("ano")));
        form_.setText(kYear, currentYear());
        members_ =
            memberEntries(readMemberFactsByName(context_.store, QStringLiteral("Ativo = 'SIM'")));
        setItems(kMember, entryLabels(members_));
        // The same button state the screen returns to after an inclusion, a removal or a clearing.
        setButtons(true, false, false);
    });
}

// Only these four controls are handled here; any other name is ignored.
void UsrSociedades::controlEvent(const QString& control) {
    if (control == kSociety) {
        CbSociedade_Click();
    } else if (control == kYear) {
        CBAno_Click();
    } else if (control == kSaveBoard) {
        cmdGravarDiretoria_Click();
    } else if (control == kPrint) {
        cmdImprimir_Click();
    }
}

void UsrSociedades::CbSociedade_Click() {
    trap(QStringLiteral("CbSociedade_Click"), [this] {
        // Trimmed and upper-cased, so a typed "saf" counts as SAF. A name not in societyNames is
        // refused and leaves shownSociety_ as it was.
        const QString society = form_.text(kSociety).trimmed().toUpper();
        if (!societyNames().contains(society)) {
            context_.prompt.tell(QStringLiteral("Escolha a sociedade na lista."),
                                 MessageIcon::Exclamation);
            form_.setFocus(kSociety);
            return;
        }
        // Writing the normalised name back keeps chosenSociety's comparison with shownSociety_
        // true.
        form_.setText(kSociety, society);
        shownSociety_ = society;
        emptyMemberFields();
        showSociety();
    });
}

// The roll does not depend on the year, so only the board is reloaded.
void UsrSociedades::CBAno_Click() {
    trap(QStringLiteral("CBAno_Click"), [this] { showBoard(); });
}

// Gives shownSociety_ only while the box still names it, ignoring case. A name typed but never
// chosen is refused, so no action reaches a society whose roll is not on screen.
QString UsrSociedades::chosenSociety() {
    if (!shownSociety_.isEmpty() &&
        form_.text(kSociety).trimmed().compare(shownSociety_, Qt::CaseInsensitive) == 0) {
        return shownSociety_;
    }
    context_.prompt.tell(QStringLiteral("Escolha a sociedade na lista."), MessageIcon::Exclamation);
    form_.setFocus(kSociety);
    return QString();
}

void UsrSociedades::showSociety() {
    loadList(kRollSelect, nullptr, {shownSociety_});
    // Labelled among the whole register, so a namesake shows which member it is even when
    // the other bearer of the name is in no society.
    const std::vector<MemberEntry> everyone =
        memberEntries(readMemberFactsByName(context_.store, QStringLiteral("1 = 1")));
    // Keeps the entries of everyone whose code is among the roll's codes, in the register's name
    // order and with its labels. The condition goes into the %1 of kRollMembers.
    const auto onRoll = [&](const QString& condition) {
        const QStringList codes =
            readColumn(kRollMembers.arg(condition), QStringLiteral("codigo"), {shownSociety_});
        std::vector<MemberEntry> entries;
        for (const MemberEntry& entry : everyone) {
            // The codes read come as text, so each entry's code is compared as its decimal text.
            if (codes.contains(QString::number(entry.code))) {
                entries.push_back(entry);
            }
        }
        return entries;
    };
    // roll_ holds every member on the roll, for labelling. board_ holds only the roll's active
    // members, who alone are offered for the posts.
    roll_ = onRoll(QString());
    board_ = onRoll(kActiveOnly);
    for (const PostField& post : postFields()) {
        setItems(post.combo, entryLabels(board_));
    }
    showBoard();
}

// The board of the chosen year as it was kept, or empty posts when it has none.
void UsrSociedades::showBoard() {
    // The board and shownBoardOf_ are cleared first, so on either early return no board counts as
    // shown, and a save then passes no shown board to keepBoard.
    emptyBoard();
    shownBoardOf_.clear();
    const QString year = form_.text(kYear).trimmed();
    if (shownSociety_.isEmpty() || year.isEmpty()) {
        return;
    }
    const std::optional<SocietyBoard> board = boardOf(context_.store, shownSociety_, year);
    // Recorded even when the year has no board, so a save checks that none was kept meanwhile.
    shownBoard_ = board;
    // For example "SAF|2026". A save compares this key with the society and year it writes.
    shownBoardOf_ = shownSociety_ + u'|' + year;
    if (!board) {
        return;
    }
    for (const PostField& post : postFields()) {
        // Each held code is shown through entryLabel, so a member who has since left the roll
        // still shows by name.
        form_.setText(post.combo, entryLabel((*board).*(post.held)));
    }
    form_.setText(kDepartments, board->departments);
}

void UsrSociedades::emptyBoard() {
    for (const PostField& post : postFields()) {
        form_.setText(post.combo, QString());
        // The selection is cleared as well as the text, so no earlier entry stays chosen in the
        // combo.
        form_[post.combo].currentIndex = -1;
    }
    form_.setText(kDepartments, QString());
}

void UsrSociedades::emptyMemberFields() {
    emptyFields({kMember});
    form_[kMember].currentIndex = -1;
}

// The entry a member shows as: its label on the roll, or its stored name when it has left
// the roll; empty for no member.
QString UsrSociedades::entryLabel(std::optional<qint64> code) const {
    // An empty post shows as empty text.
    if (!code) {
        return QString();
    }
    for (const MemberEntry& entry : roll_) {
        if (entry.code == *code) {
            return entry.label;
        }
    }
    // A member no longer on the roll is read straight from TBMembros by code. The name is empty
    // when that row is gone too.
    DataStore& store = context_.store;
    store.AbreDB();
    store.openRecordSet(QStringLiteral("Select * from TBMembros where Codigo = ?"), CursorUse::List,
                        {*code});
    const QString name =
        store.rs().eof() ? QString() : store.rs().text(QStringLiteral("Membro")).trimmed();
    store.FechaDB();
    return name;
}

std::optional<qint64> UsrSociedades::chosenMember(const std::vector<MemberEntry>& entries,
                                                  const QString& combo, const QString& notListed) {
    const std::optional<MemberEntry> entry =
        chosenEntry(entries, combo, QStringLiteral("Escolha o membro na lista."), notListed);
    return entry ? std::optional<qint64>(entry->code) : std::nullopt;
}

// Adds a roll row for the chosen active member, after refusing a member already on this society's
// roll, and then reloads the screen.
void UsrSociedades::Cadastrar_Click() {
    trap(QStringLiteral("cmdIncluir_Click"), [this] {
        const QString society = chosenSociety();
        if (society.isEmpty()) {
            return;
        }
        const std::optional<qint64> code = chosenMember(
            members_, kMember,
            QStringLiteral("O nome %1 não está na lista dos membros ativos. Escolha o membro "
                           "na lista."));
        if (!code) {
            return;
        }
        // The name is only used in the messages below.
        QString name;
        for (const MemberEntry& entry : members_) {
            if (entry.code == *code) {
                name = entry.name.trimmed();
            }
        }
        // Any existing row for the same society and member refuses the inclusion, so a member
        // appears at most once on each society's roll.
        if (!readColumn(QStringLiteral("Select * from TBSociedadeMembros where Sociedade = ? "
                                       "and CodigoMembro = ?"),
                        QStringLiteral("codigo"), {society, *code})
                 .isEmpty()) {
            context_.prompt.tell(
                name + QStringLiteral(" já faz parte da ") + societyInText(society) + u'.',
                MessageIcon::Information);
            return;
        }
        DataStore& store = context_.store;
        // The new row is written inside this unit and kept by the commit below.
        WriteUnit unit(store);
        // A set of no rows, to add the new one to without reading the others.
        store.openRecordSet(QStringLiteral("Select * from TBSociedadeMembros where 0"),
                            CursorUse::Lookup);
        // The new row is given only the society and the member code.
        RecordSet& rs = store.rs();
        rs.addNew();
        rs.setField(QStringLiteral("Sociedade"), society);
        rs.setField(QStringLiteral("CodigoMembro"), *code);
        rs.update();
        unit.commit();
        context_.prompt.tell(QStringLiteral("Inclusão de ") + name + QStringLiteral(" na ") +
                                 societyInText(society) + QStringLiteral(" efetuada com sucesso"),
                             MessageIcon::Information);
        // Clears the name box and reloads the roll so that the new row shows in the list.
        emptyMemberFields();
        setButtons(true, false, false);
        showSociety();
    });
}

void UsrSociedades::listRowChosen() {
    trap(QStringLiteral("LstSociedade_Click"), [this] {
        // Nothing more happens when loadSelectedRow fails.
        if (!loadSelectedRow()) {
            return;
        }
        const ControlState& list = form_[kList];
        // The member code is taken from the hidden column, not from the row's key, which
        // identifies the roll row itself.
        const qint64 member = list.rows.at(static_cast<size_t>(list.selectedRow))
                                  .value(MemberCodeColumn)
                                  .toLongLong();
        form_.setText(kMember, entryLabel(member));
        // The box shows the member's label without choosing an entry, so Incluir still needs a
        // member chosen from the list.
        form_[kMember].currentIndex = -1;
        // With a row held, the buttons switch to their removal state.
        setButtons(false, false, true);
    });
}

void UsrSociedades::Excluir_Click() {
    trap(QStringLiteral("cmdRetirar_Click"), [this] {
        const QString society = chosenSociety();
        if (society.isEmpty()) {
            return;
        }
        // Retirar needs a roll row held from the list.
        if (!heldKey()) {
            context_.prompt.tell(
                QStringLiteral("Escolha na lista o membro que deseja retirar da sociedade."),
                MessageIcon::Information);
            return;
        }
        // The row is read again by its key. The left join still yields the row, with an empty
        // name, when the member's own record is gone.
        const std::vector<QStringList> held = readRows(
            QStringLiteral("Select s.Codigo as codigo, s.CodigoMembro as CodigoMembro, "
                           "m.Membro as Membro from TBSociedadeMembros s left join "
                           "TBMembros m on m.Codigo = s.CodigoMembro where s.Codigo = ?"),
            {QStringLiteral("codigo"), QStringLiteral("CodigoMembro"), QStringLiteral("Membro")},
            {*heldKey()});
        // The row was taken off elsewhere: the screen is cleared and the roll reloaded.
        if (held.empty()) {
            context_.prompt.tell(removedElsewhereMessage(), MessageIcon::Exclamation);
            Cmdlimpar_Click();
            showSociety();
            return;
        }
        const qint64 member = held.front().value(1).toLongLong();
        const QString name = held.front().value(2).trimmed();
        // Posts held on this society's boards of this year or a later one block the removal, so no
        // kept board names a member who is off the roll.
        const QStringList posts =
            heldSocietyPosts(context_.store, member, context_.today().year(), society);
        if (!posts.isEmpty()) {
            context_.prompt.tell(QStringLiteral("Não é possível retirar ") + name +
                                     QStringLiteral(" da ") + societyInText(society) +
                                     QStringLiteral(": é ") + posts.join(QStringLiteral(", ")) +
                                     QStringLiteral(". Grave antes a diretoria sem esse membro."),
                                 MessageIcon::Exclamation);
            return;
        }
        // The question defaults to No.
        if (!context_.prompt.ask(QStringLiteral("Tem certeza que deseja retirar ") + name +
                                     QStringLiteral(" da ") + societyInText(society) + u'?',
                                 MessageIcon::None, MessageAnswer::No)) {
            return;
        }
        // Taken off on another station meanwhile: no success is claimed.
        if (!context_.store.deleteFirstMatch(
                QStringLiteral("Select * from TBSociedadeMembros where Codigo = ?"),
                {*heldKey()})) {
            context_.prompt.tell(removedElsewhereMessage(), MessageIcon::Exclamation);
            Cmdlimpar_Click();
            showSociety();
            return;
        }
        context_.prompt.tell(QStringLiteral("Retirada de ") + name + QStringLiteral(" da ") +
                                 societyInText(society) + QStringLiteral(" efetuada com sucesso"),
                             MessageIcon::Information);
        emptyMemberFields();
        setButtons(true, false, false);
        showSociety();
    });
}

// Drops the held row and returns to the inclusion state. The society and the board stay as shown.
void UsrSociedades::Cmdlimpar_Click() {
    trap(QStringLiteral("Cmdlimpar_Click"), [this] {
        emptyMemberFields();
        setButtons(true, false, false);
    });
}

void UsrSociedades::cmdGravarDiretoria_Click() {
    trap(QStringLiteral("cmdGravarDiretoria_Click"), [this] {
        const QString society = chosenSociety();
        if (society.isEmpty()) {
            return;
        }
        const QString year = form_.text(kYear).trimmed();
        // The year must be four digits, so "2026" passes and "26" or "20a6" fails.
        if (year.size() != 4 || !wholeNumber(year)) {
            context_.prompt.tell(QStringLiteral("Escolha o ano da diretoria."),
                                 MessageIcon::Exclamation);
            form_.setFocus(kYear);
            return;
        }
        SocietyBoard board;
        for (const PostField& post : postFields()) {
            // A post left blank stays empty in the board.
            if (form_.text(post.combo).trimmed().isEmpty()) {
                continue;
            }
            // A filled post must name an entry of board_, one of the society's active members on
            // its roll. The first post that fails ends the save after its message.
            const std::optional<qint64> code = chosenMember(
                board_, post.combo,
                QStringLiteral("O nome %1 não está entre os membros ativos da ") +
                    societyInText(society) + QStringLiteral(". Escolha o membro na lista."));
            if (!code) {
                return;
            }
            board.*(post.held) = code;
        }
        board.departments = form_.text(kDepartments).trimmed();
        // The number of departments may be left blank, or otherwise must be a whole number.
        if (!board.departments.isEmpty() && !wholeNumber(board.departments)) {
            context_.prompt.tell(
                QStringLiteral("O número de departamentos deve ser um número inteiro."),
                MessageIcon::Exclamation);
            form_.setFocus(kDepartments);
            return;
        }
        // The board shown for this year is written over only while it is still the stored
        // one: a board kept meanwhile on another station is shown instead.
        const bool shownHere = shownBoardOf_ == society + u'|' + year;
        // When the board shown is of another society or year, no shown board is passed. When
        // keepBoard reports a change made elsewhere, the stored board is shown instead.
        if (!keepBoard(context_.store, society, year, board, shownHere ? &shownBoard_ : nullptr)) {
            context_.prompt.tell(changedElsewhereMessage(), MessageIcon::Exclamation);
            showBoard();
            return;
        }
        context_.prompt.tell(QStringLiteral("Diretoria da ") + societyInText(society) +
                                 QStringLiteral(" de ") + year +
                                 QStringLiteral(" gravada com sucesso"),
                             MessageIcon::Information);
        // Reloading records the board just written as shownBoard_, so a second save compares with
        // it.
        showBoard();
    });
}

// Prints the society's active members with the posts each holds on the board of the year in the
// box.
void UsrSociedades::cmdImprimir_Click() {
    trap(QStringLiteral("cmdImprimir_Click"), [this] {
        const QString society = chosenSociety();
        if (society.isEmpty()) {
            return;
        }
        const std::vector<QStringList> rows = readRows(
            kRollMembers.arg(kActiveOnly),
            {QStringLiteral("codigo"), QStringLiteral("Membro"), QStringLiteral("registro"),
             QStringLiteral("OndeCongrega"), QStringLiteral("Celular")},
            {society});
        // An empty list is refused rather than printed.
        if (rows.empty()) {
            context_.prompt.tell(QStringLiteral("Não há membros ativos na ") +
                                     societyInText(society) + QStringLiteral(" para imprimir."),
                                 MessageIcon::Information);
            return;
        }
        const QString year = form_.text(kYear).trimmed();
        std::map<qint64, QStringList> posts;
        // When the year has no kept board, every member prints with no post.
        if (const std::optional<SocietyBoard> board = boardOf(context_.store, society, year)) {
            for (const PostField& post : postFields()) {
                // Each member gathers its titles in postFields order.
                if (const std::optional<qint64>& held = (*board).*(post.held)) {
                    posts[*held] << QString::fromUtf16(post.title);
                }
            }
        }
        std::vector<SocietyListMember> members;
        // posts[] yields an empty list for a member with no post, so that member's post text is
        // empty.
        for (const QStringList& row : rows) {
            members.push_back({row.value(1).trimmed(), row.value(2), row.value(3), row.value(4),
                               posts[row.value(0).toLongLong()].join(QStringLiteral(", "))});
        }
        ChurchHeader header;
        // Every TbIgrejas row overwrites the header, so the last row is printed. With no rows the
        // header stays default.
        for (const QStringList& church :
             readRows(QStringLiteral("Select * from TbIgrejas"),
                      {QStringLiteral("Nacional"), QStringLiteral("Sinodo"),
                       QStringLiteral("Presbiterio"), QStringLiteral("Igreja")})) {
            header = {church.value(0), church.value(1), church.value(2), church.value(3)};
        }
        const ReportDesigner& designer = designerDRSociedade();
        // The staging table is refilled for this report, and the viewer is given the rows read
        // back from it.
        replaceStagingRows(context_.store, designer.table, designer.fields(),
                           societyReportRows(header, society, year, members));
        viewer_.showReport(designer,
                           readStagingRows(context_.store, designer.table, designer.fields()));
    });
}

}  // namespace velorina
