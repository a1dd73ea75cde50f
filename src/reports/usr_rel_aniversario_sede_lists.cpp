// The report console's lists of the church's people: the tithes and offerings sheet, the
// inactive members and former pastors, the officers and the pastors, and the way to the
// statistics sheet.
#include "reports/usr_rel_aniversario_sede.h"

#include "app/program_context.h"
#include "data/data_store.h"
#include "data/prompt.h"
#include "data/text_compare.h"
#include "reports/church_list_rows.h"
#include "reports/report_designer.h"

namespace velorina {
namespace {

// Fills the report console's lists from the members, officers and pastors tables, prints them
// through the report engine and opens the related screens. Each list button clears its filter
// combo, shows one list and loads it unfiltered, and a choice in that combo reloads the same list
// filtered. Each print handler refuses an empty list, and otherwise turns the list rows into
// report rows for StageAndShow. Every loader goes through fillColumns. Three loaders share
// kLstMembrosExcluidos, and leftRoll_ records which one filled it last. kLikePrefix appends a LIKE
// test with a bound parameter and a backslash as the escape character.
const QString kLikePrefix = QStringLiteral(" like ? ESCAPE '\\'");
const QString kActiveProfessing =
    QStringLiteral("Select * from TBMembros where Ativo = 'SIM' and Professo = 'SIM'");
// Ends in "and " so that a loader can append a second column and another kLikePrefix. The query
// then takes two parameters: the Ativo pattern first, then the pattern for that column.
const QString kInactiveMembers =
    QStringLiteral("Select * from TBMembros where Ativo") + kLikePrefix + QStringLiteral(" and ");

// The inactive-list options in the order "Imprimir" looks at them.
const QStringList kInactiveOptions{QStringLiteral("Option1"), QStringLiteral("Option3"),
                                   QStringLiteral("Option4"), QStringLiteral("Option6"),
                                   QStringLiteral("Option7"), QStringLiteral("Option8")};

const QString kEmptyInactive =
    QStringLiteral("Não há relatório na lista. Clique no ícone Inativos.");
// Shared by the print of active pastors and the print of former pastors under Option1.
const QString kEmptyPastors =
    QStringLiteral("Não há relatório na lista. Clique no ícone Pastores.");

}  // namespace

// The first, empty caption of each list heads the record code that fillColumns puts first in every
// row. The other captions follow the column order that each loader passes; for example,
// kLstOficiais has four captions for Membro, CargoOficial, OndeCongrega and DataFinal.
void UsrRelAniversarioSede::setUpChurchLists() {
    const QString member = QStringLiteral("NOME DO MEMBRO");
    form_[kLstDizimistas].headers = {QString(), member, QStringLiteral("ONDE CONGREGA")};
    form_[kLstOficiais].headers = {QString(), QStringLiteral("NOME DO OFICIAL"),
                                   QStringLiteral("CARGO"), QStringLiteral("ONDE CONGREGA"),
                                   QStringLiteral("MANDATO ATÉ")};
    form_[kLstPastores].headers = {QString(),
                                   QStringLiteral("NOME DO PASTOR"),
                                   QStringLiteral("CAMPO"),
                                   QStringLiteral("TITULARIDADE"),
                                   QStringLiteral("INÍCIO"),
                                   QStringLiteral("FINAL")};
    form_[kLstMembrosTransf].headers = {QString(), member, QStringLiteral("DATA TRANSFERÊNCIA"),
                                        QStringLiteral("ATA"), QStringLiteral("DESTINO")};
    // These captions serve all three loaders of kLstMembrosExcluidos: excluded, deceased and
    // disciplined members.
    form_[kLstMembrosExcluidos].headers = {QString(), member, QStringLiteral("DATA DA  EXCLUSÃO"),
                                           QStringLiteral("ATA DA  EXCLUSÃO")};
    form_[kLstMembrosRol].headers = {QString(), member, QStringLiteral("DATA TOL SEPARADO"),
                                     QStringLiteral("ATA ROL SEPARADO")};
}

// ----- Loaders -----

void UsrRelAniversarioSede::fillColumns(const QString& list, const QString& sql,
                                        const QVariantList& params, const QStringList& columns) {
    ControlState& state = form_[list];
    // The old rows are cleared before the database is opened, so if reading stops before setRows,
    // the list is left empty and does not show stale rows.
    state.clearRows();
    DataStore& store = context_.store;
    store.AbreDB();
    store.openRecordSet(sql, CursorUse::List, params);
    std::vector<QStringList> rows;
    // Each row is the codigo field followed by the given columns in order. LoadDizimistas, for
    // example, yields codigo, Membro and OndeCongrega: three cells for three captions.
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        QStringList row{rs.text(QStringLiteral("codigo"))};
        for (const QString& column : columns) {
            row << rs.text(column);
        }
        rows.push_back(std::move(row));
    }
    // The connection is closed before the rows reach the list control.
    store.FechaDB();
    state.setRows(std::move(rows));
}

void UsrRelAniversarioSede::LoadDizimistas() {
    fillColumns(kLstDizimistas, kActiveProfessing, {},
                {QStringLiteral("Membro"), QStringLiteral("OndeCongrega")});
}

void UsrRelAniversarioSede::LoadDizimistasCongrega() {
    // Adds an exact match on the place chosen in CBDizimos to the query for active communicant
    // members. The combo text is the only parameter.
    fillColumns(kLstDizimistas, kActiveProfessing + QStringLiteral(" and ondecongrega = ? "),
                {form_.text(QStringLiteral("CBDizimos"))},
                {QStringLiteral("Membro"), QStringLiteral("OndeCongrega")});
}

void UsrRelAniversarioSede::LoadRelOficiais() {
    fillColumns(kLstOficiais, QStringLiteral("Select * from TBOficiais where Ativo = 'SIM'"), {},
                {QStringLiteral("Membro"), QStringLiteral("CargoOficial"),
                 QStringLiteral("OndeCongrega"), QStringLiteral("DataFinal")});
}

void UsrRelAniversarioSede::LoadRelOficiaisCargo() {
    // Keeps the active officers whose CargoOficial matches the CBTipo text, passed as a LIKE
    // pattern built by likePrefixPattern.
    fillColumns(kLstOficiais,
                QStringLiteral("Select * from TBOficiais where Ativo = 'SIM' and  CargoOficial") +
                    kLikePrefix,
                {likePrefixPattern(form_.text(QStringLiteral("CBTipo")))},
                {QStringLiteral("Membro"), QStringLiteral("CargoOficial"),
                 QStringLiteral("OndeCongrega"), QStringLiteral("DataFinal")});
}

namespace {
// Shared by the three pastor loaders, so active and former pastors fill kLstPastores with the same
// five cells after the code.
const QStringList kPastorColumns{QStringLiteral("Pastor"), QStringLiteral("Campo"),
                                 QStringLiteral("Titularidade"), QStringLiteral("Inicio"),
                                 QStringLiteral("final")};
}

void UsrRelAniversarioSede::LoadRelPastores() {
    // formerPastors_ tells which pastors kLstPastores holds. It is false here and in
    // LoadRelPastoresCampo, and true after LoadExPastores.
    formerPastors_ = false;
    fillColumns(kLstPastores, QStringLiteral("Select * from TBPastores where Ativo = 'SIM'"), {},
                kPastorColumns);
}

void UsrRelAniversarioSede::LoadRelPastoresCampo() {
    formerPastors_ = false;
    fillColumns(
        kLstPastores,
        QStringLiteral("Select * from TBPastores where Ativo = 'SIM' and Campo") + kLikePrefix,
        {likePrefixPattern(form_.text(QStringLiteral("CBCampo")))}, kPastorColumns);
}

void UsrRelAniversarioSede::LoadExPastores() {
    formerPastors_ = true;
    // Former pastors are those whose Ativo matches the NÃO pattern. No other column is tested.
    fillColumns(kLstPastores, QStringLiteral("Select * from TBPastores where Ativo") + kLikePrefix,
                {likePrefixPattern(QStringLiteral("NÃO"))}, kPastorColumns);
}

// The transfer date is read from DataTransferecia, the column the transfer writes.
void UsrRelAniversarioSede::LoadTransferidos() {
    // Two parameters: Ativo is tested against the NÃO pattern, then transferido against SIM.
    fillColumns(
        kLstMembrosTransf, kInactiveMembers + QStringLiteral("transferido") + kLikePrefix,
        {likePrefixPattern(QStringLiteral("NÃO")), likePrefixPattern(QStringLiteral("SIM"))},
        {QStringLiteral("Membro"), QStringLiteral("DataTransferecia"),
         QStringLiteral("AtaTransferencia"), QStringLiteral("Destino")});
}

void UsrRelAniversarioSede::LoadExcluidos() {
    // Excluded, deceased and disciplined members all land in kLstMembrosExcluidos, so leftRoll_
    // records which loader filled it.
    leftRoll_ = InactiveList::Excluded;
    fillColumns(
        kLstMembrosExcluidos, kInactiveMembers + QStringLiteral("excluido") + kLikePrefix,
        {likePrefixPattern(QStringLiteral("NÃO")), likePrefixPattern(QStringLiteral("SIM"))},
        {QStringLiteral("Membro"), QStringLiteral("DataExclusão"), QStringLiteral("AtaExclusão")});
}

void UsrRelAniversarioSede::LoadFalecidos() {
    leftRoll_ = InactiveList::Deceased;
    // Deceased members are marked with 1 in falecido rather than SIM, so the second pattern is
    // built from 1.
    fillColumns(
        kLstMembrosExcluidos, kInactiveMembers + QStringLiteral("falecido") + kLikePrefix,
        {likePrefixPattern(QStringLiteral("NÃO")), likePrefixPattern(QStringLiteral("1"))},
        {QStringLiteral("Membro"), QStringLiteral("DataExclusão"), QStringLiteral("AtaExclusão")});
}

void UsrRelAniversarioSede::LoadDisciplina() {
    leftRoll_ = InactiveList::Discipline;
    // Disciplined members stay active, so this query tests Ativo = 'SIM' and takes no parameters.
    // The date cell still comes from DataExclusão, while the record cell comes from AtaDisciplina.
    fillColumns(kLstMembrosExcluidos,
                QStringLiteral("Select * from TBMembros where Ativo = 'SIM' and disciplina = '1'"),
                {},
                {QStringLiteral("Membro"), QStringLiteral("DataExclusão"),
                 QStringLiteral("AtaDisciplina")});
}

void UsrRelAniversarioSede::LoadRolSeparado() {
    fillColumns(
        kLstMembrosRol, kInactiveMembers + QStringLiteral("rolseparado") + kLikePrefix,
        {likePrefixPattern(QStringLiteral("NÃO")), likePrefixPattern(QStringLiteral("SIM"))},
        {QStringLiteral("Membro"), QStringLiteral("DataRol"), QStringLiteral("AtaRol")});
}

// ----- Tithes and offerings -----

void UsrRelAniversarioSede::ChameleonBtn1_Click() {
    // Clearing the combo leaves the list unfiltered. The print handler then refuses to print until
    // a place is picked in CBDizimos, and picking one reloads the list filtered.
    clearCombo(QStringLiteral("CBDizimos"));
    showOnly(kLstDizimistas);
    LoadDizimistas();
}

void UsrRelAniversarioSede::CBDizimos_Click() {
    LoadDizimistasCongrega();
}

void UsrRelAniversarioSede::imprimirdizimistas_Click() {
    trap(QStringLiteral("imprimirdizimistas_Click"), [this] {
        const ControlState& list = form_[kLstDizimistas];
        if (list.rows.empty()) {
            context_.prompt.tell(QStringLiteral("Não há relatório na lista. Clique no ícone "
                                                "Relação de Dizimistas e Box Local."),
                                 MessageIcon::Information);
            return;
        }
        // Both checks must pass. The chosen place then goes to tithesReportRows with the church
        // header and the list rows, code column included.
        const QString place = form_.text(QStringLiteral("CBDizimos"));
        if (place.isEmpty()) {
            context_.prompt.tell(
                QStringLiteral("Você precisa definir se a relação é SEDE ou CONGREGAÇÃO.") +
                    QStringLiteral("Clique no Box LOCAL."),
                MessageIcon::Information);
            return;
        }
        StageAndShow(designerDRDizimos(), tithesReportRows(churchHeader(), place, list.rows));
    });
}

// ----- Inactive members and former pastors -----

void UsrRelAniversarioSede::ChameleonBtn12_Click() {
    showOnly(QStringLiteral("Frame4"));
    // mid(0, 3) covers Option1, Option3 and Option4, the first three entries of kInactiveOptions.
    for (const QString& option : kInactiveOptions.mid(0, 3)) {
        form_[option].checked = false;
    }
}

void UsrRelAniversarioSede::inactiveOptionClicked(const QString& option) {
    // Option1 loads former pastors, Option3 transfers and Option6 the separate roll, each into its
    // own list. Every other option falls to kLstMembrosExcluidos, where Option4 means excluded,
    // Option7 deceased and anything else disciplined.
    chooseOption(option, kInactiveOptions);
    if (option == u"Option1") {
        showOnly(kLstPastores);
        LoadExPastores();
    } else if (option == u"Option3") {
        showOnly(kLstMembrosTransf);
        LoadTransferidos();
    } else if (option == u"Option6") {
        showOnly(kLstMembrosRol);
        LoadRolSeparado();
    } else {
        showOnly(kLstMembrosExcluidos);
        if (option == u"Option4") {
            LoadExcluidos();
        } else if (option == u"Option7") {
            LoadFalecidos();
        } else {
            LoadDisciplina();
        }
    }
    // Set after showOnly, so the options frame is visible together with the chosen list.
    form_.setVisible(QStringLiteral("Frame4"), true);
}

void UsrRelAniversarioSede::imprimirinativos_Click() {
    trap(QStringLiteral("imprimirinativos_Click"), [this] {
        QString chosen;
        // The first checked option in kInactiveOptions order wins. With none checked, nothing is
        // printed and no message is shown.
        for (const QString& option : kInactiveOptions) {
            if (form_[option].checked) {
                chosen = option;
                break;
            }
        }
        if (chosen.isEmpty()) {
            return;
        }
        // Former pastors print from kLstPastores with the pastor designer, saved under the file
        // name ex-pastores instead of the designer's own.
        if (chosen == u"Option1") {
            const ControlState& list = form_[kLstPastores];
            if (list.rows.empty()) {
                context_.prompt.tell(kEmptyPastors, MessageIcon::Information);
                return;
            }
            ReportDesigner designer = designerDRPastores();
            designer.fileName = QStringLiteral("ex-pastores");
            StageAndShow(designer, exPastorReportRows(churchHeader(), list.rows));
            return;
        }
        // kLstMembrosExcluidos is shared by Option4, Option7 and Option8, so for Option8 the
        // disciplined members are read again before printing.
        if (chosen == u"Option8") {
            LoadDisciplina();
        }
        // Option1 has already returned above, so every option that reaches here (3, 4, 6, 7 or 8)
        // is a key of this map and lists.at finds it. The kind comes from the option, not from
        // leftRoll_, and it picks both the file name and the report rows.
        const std::map<QString, std::pair<QString, InactiveList>> lists{
            {QStringLiteral("Option3"), {kLstMembrosTransf, InactiveList::Transferred}},
            {QStringLiteral("Option4"), {kLstMembrosExcluidos, InactiveList::Excluded}},
            {QStringLiteral("Option6"), {kLstMembrosRol, InactiveList::SeparateRoll}},
            {QStringLiteral("Option7"), {kLstMembrosExcluidos, InactiveList::Deceased}},
            {QStringLiteral("Option8"), {kLstMembrosExcluidos, InactiveList::Discipline}},
        };
        const auto& [listName, kind] = lists.at(chosen);
        const ControlState& list = form_[listName];
        if (list.rows.empty()) {
            context_.prompt.tell(kEmptyInactive, MessageIcon::Information);
            return;
        }
        ReportDesigner designer = designerDRMembros();
        designer.fileName = inactiveListFileName(kind);
        StageAndShow(designer, inactiveReportRows(churchHeader(), kind, list.rows));
    });
}

// ----- Officers and pastors -----

void UsrRelAniversarioSede::ChameleonBtn2_Click() {
    // Shows every active officer. CBTipo_Click then narrows the list by post.
    clearCombo(QStringLiteral("CBTipo"));
    showOnly(kLstOficiais);
    LoadRelOficiais();
}

void UsrRelAniversarioSede::CBTipo_Click() {
    LoadRelOficiaisCargo();
}

void UsrRelAniversarioSede::imprimioficiais_Click() {
    trap(QStringLiteral("imprimioficiais_Click"), [this] {
        const ControlState& list = form_[kLstOficiais];
        if (list.rows.empty()) {
            context_.prompt.tell(
                QStringLiteral("Não há relatório na lista. Clique no ícone Oficiais."),
                MessageIcon::Information);
            return;
        }
        // An empty CBTipo is not refused here: the combo text is passed as it stands, and it is
        // empty right after ChameleonBtn2.
        StageAndShow(
            designerDROficiais(),
            officerReportRows(churchHeader(), form_.text(QStringLiteral("CBTipo")), list.rows));
    });
}

void UsrRelAniversarioSede::ChameleonBtn4_Click() {
    // Shows every active pastor and marks the list as active pastors. CBCampo_Click narrows it by
    // field.
    clearCombo(QStringLiteral("CBCampo"));
    showOnly(kLstPastores);
    LoadRelPastores();
}

void UsrRelAniversarioSede::CBCampo_Click() {
    LoadRelPastoresCampo();
}

void UsrRelAniversarioSede::imprimipastores_Click() {
    trap(QStringLiteral("imprimipastores_Click"), [this] {
        const ControlState& list = form_[kLstPastores];
        if (list.rows.empty()) {
            context_.prompt.tell(kEmptyPastors, MessageIcon::Information);
            return;
        }
        StageAndShow(designerDRPastores(), pastorReportRows(churchHeader(), list.rows));
    });
}

// ----- Statistics sheet -----

void UsrRelAniversarioSede::ChameleonBtnEst_Click() {
    // Both statistics buttons open the same UsrDados screen.
    context_.navigator.openScreen(QStringLiteral("UsrDados"));
}

void UsrRelAniversarioSede::ChameleonBtnEstat_Click() {
    context_.navigator.openScreen(QStringLiteral("UsrDados"));
}

void UsrRelAniversarioSede::cmdRolMembros_Click() {
    context_.navigator.openScreen(QStringLiteral("UsrRolMembros"));
}

void UsrRelAniversarioSede::cmdDadosMembro_Click() {
    context_.navigator.openScreen(QStringLiteral("UsrDadosMembro"));
}

// ----- Letters and certificates -----

void UsrRelAniversarioSede::cmdDocumentos_Click() {
    context_.navigator.openScreen(QStringLiteral("UsrDocumentos"));
}

}  // namespace velorina
