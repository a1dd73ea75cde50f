/*
 * Report console: each selection button shows one list on the form, fills it from TBMembros, and
 * each print button turns the shown list into staging rows and hands them to the report viewer.
 * Form_Load must run first: it fills the combos the loaders filter by and the hidden church header
 * combos every report prints. The loaders store each list row's columns at fixed positions that
 * the report row builders, the counters and the totals read by index. Hidden controls carry values
 * between steps: the chosen member's birth date for the record sheet, the counts and the quorum
 * for the attendance list. sortColumn_ and sortAscending_ remember the last sort of the birthday
 * list.
 */
#include "reports/usr_rel_aniversario_sede.h"

#include "app/list_sort.h"
#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/history_lines.h"
#include "data/prompt.h"
#include "data/schema_upgrade.h"
#include "data/sqlite_connection.h"
#include "data/text_compare.h"
#include "registers/stored_number_format.h"
#include "reports/month_number_refresh.h"
#include "reports/report_counts.h"
#include "reports/report_designer.h"
#include "reports/report_viewer.h"

namespace velorina {
namespace {

// Told when a print button finds its list empty; the wedding print uses the birthday message too,
// since weddings share the birthday list.
const QString kEmptyListBirthdays =
    QStringLiteral("Não há relatório na lista. Clique no ícone Aniversários.");
const QString kEmptyListAttendance =
    QStringLiteral("Não há relatório na lista. Clique no ícone Lista de Presença.");
const QString kEmptyListRecordSheet =
    QStringLiteral("Não há relatório na lista. Defina o membro ou se deseja ficha em branco.");

// Each group works as one set of radio buttons through chooseOption; the first option of each
// stands for "all".
const QStringList kSexOptions{QStringLiteral("OptTodos"), QStringLiteral("OptHomens"),
                              QStringLiteral("OptMulheres")};
const QStringList kProfessingOptions{QStringLiteral("OptTodosProfessos"), QStringLiteral("OptSIM"),
                                     QStringLiteral("OptNão")};
// The month names in calendar order, January first; AtualizaNumeroMes hands them to
// refreshMonthNumbers.
const QStringList kMonths{
    QStringLiteral("JANEIRO"), QStringLiteral("FEVEREIRO"), QStringLiteral("MARÇO"),
    QStringLiteral("ABRIL"),   QStringLiteral("MAIO"),      QStringLiteral("JUNHO"),
    QStringLiteral("JULHO"),   QStringLiteral("AGOSTO"),    QStringLiteral("SETEMBRO"),
    QStringLiteral("OUTUBRO"), QStringLiteral("NOVEMBRO"),  QStringLiteral("DEZEMBRO")};

// The lists a selection button may show; showing one hides the others.
const QStringList kShownLists{UsrRelAniversarioSede::kLstAniversario,
                              UsrRelAniversarioSede::kLstMembros,
                              QStringLiteral("Frame2"),
                              UsrRelAniversarioSede::kLstDizimistas,
                              UsrRelAniversarioSede::kLstOficiais,
                              UsrRelAniversarioSede::kLstPastores,
                              UsrRelAniversarioSede::kLstMembrosTransf,
                              UsrRelAniversarioSede::kLstMembrosExcluidos,
                              UsrRelAniversarioSede::kLstMembrosRol,
                              QStringLiteral("Frame4")};

// The text a member row's phone column shows.
QString mobile(const RecordSet& rs, const QString& column) {
    return formatStoredNumber(rs.text(column), kMobileDisplayPattern);
}

// The record sheet formats both its telephone and its mobile column with this pattern; the lists
// use mobile.
QString phone(const RecordSet& rs, const QString& column) {
    return formatStoredNumber(rs.text(column), kPhoneDisplayPattern);
}

// Backslash is declared as the LIKE escape character, so the pattern bound to the ? can carry a
// literal % or _ marked with it.
const QString kLikePrefix = QStringLiteral(" like ? ESCAPE '\\'");

}  // namespace

UsrRelAniversarioSede::UsrRelAniversarioSede(ProgramContext& context, ReportViewer& viewer)
    : Screen(QStringLiteral("UsrRelAniversarioSede"), context), viewer_(viewer) {
    form_.setText(QStringLiteral("Caption"), QStringLiteral("Relatórios"));
    // The captions are matched by position to the row columns fillList builds; empty captions
    // belong to columns that hold data, such as the code in column 0.
    form_[kLstAniversario].headers = {QString(),
                                      QStringLiteral("NOME DO MEMBRO"),
                                      QStringLiteral("CELULAR"),
                                      QStringLiteral("TELEFONE"),
                                      QStringLiteral("ONDE CONGREGA"),
                                      QStringLiteral("DIA"),
                                      QStringLiteral("MÊS NIVER"),
                                      QStringLiteral("nd"),
                                      QString(),
                                      QString(),
                                      QString(),
                                      QString()};
    form_[kLstMembros].headers = {QString(),
                                  QStringLiteral("NOME DO MEMBRO"),
                                  QStringLiteral("ONDE MORA"),
                                  QStringLiteral("ONDE CONGREGA"),
                                  QStringLiteral("CELULAR"),
                                  QStringLiteral("PROF."),
                                  QStringLiteral("CONTAGEM"),
                                  QString(),
                                  QStringLiteral("sexo")};
    form_[kLstPresenca].headers = {QString(),
                                   QStringLiteral("NOME DO MEMBRO"),
                                   QStringLiteral("ONDE MORA"),
                                   QStringLiteral("ONDE CONGREGA"),
                                   QStringLiteral("PROFESSO"),
                                   QStringLiteral("contagem")};
    // Text2 is read by CalculaQuorum; Form_Load sets it again.
    form_.setText(QStringLiteral("Text2"), QStringLiteral("3"));
    setUpChurchLists();
    // All lists start hidden, so none shows until a selection button picks one.
    for (const QString& list : kShownLists) {
        form_.setVisible(list, false);
    }
    // Values the reports read but nobody edits stay out of sight.
    for (const char16_t* hidden :
         {u"CBIPB", u"CBSINODO", u"CBPRESBITERIO", u"CBIGREJA", u"cbcodigo", u"CBcodmembro",
          u"cbdia", u"CBAno", u"Text2", u"Text4", u"LstDados"}) {
        form_.setVisible(QString::fromUtf16(hidden), false);
    }
}

// ----- Opening -----

void UsrRelAniversarioSede::fillCombo(const QString& sql, const QString& column,
                                      const QStringList& combos) {
    // Values are appended, never cleared, and one pass over the record set fills every combo
    // named, each with the same values in the same order.
    DataStore& store = context_.store;
    store.AbreDB();
    store.openRecordSet(sql, CursorUse::List);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        const QString value = rs.text(column);
        for (const QString& combo : combos) {
            form_[combo].items << value;
        }
    }
    store.FechaDB();
}

void UsrRelAniversarioSede::Form_Load() {
    // The assembly date defaults to today and prints on the attendance list unless changed.
    form_.setText(QStringLiteral("DtpAssembleia"), formatShortDate(context_.today()));
    form_.setText(QStringLiteral("Text2"), QStringLiteral("3"));
    // Both upgrades run before any query below reads the tables.
    SchemaUpgrade(context_.store).AtualizaInstrucao();
    // The record sheet prints the members' movements from the history.
    SchemaUpgrade(context_.store).AtualizaMovimentos();
    // The member list is always of one place; the main church is offered beside the
    // congregations so the list can come back to it.
    form_[QStringLiteral("CBCongregacao")].items << QStringLiteral("SEDE");
    // The same query fills four combos: CBCongregacao and CBDizimos get "SEDE" first and the
    // congregations after it, while Combo1 and CBCongregacao2 get the congregations alone.
    const QString congregations = QStringLiteral("Select * from TBCongregacoes ");
    fillCombo(congregations, QStringLiteral("Congregacao"),
              {QStringLiteral("CBCongregacao"), QStringLiteral("Combo1")});
    // The tithes sheet of the main church is reachable: "SEDE" comes first.
    form_[QStringLiteral("CBDizimos")].items << QStringLiteral("SEDE");
    fillCombo(congregations, QStringLiteral("Congregacao"), {QStringLiteral("CBDizimos")});
    fillCombo(congregations, QStringLiteral("Congregacao"), {QStringLiteral("CBCongregacao2")});
    // Only names are loaded, so namesakes show up as repeated items; LoadFichaMembro then finds
    // every member with the chosen name.
    fillCombo(QStringLiteral("Select Membro from TBMembros where Ativo = 'SIM'"),
              QStringLiteral("Membro"), {QStringLiteral("CBMembro3")});
    fillCombo(QStringLiteral("Select * from TBPastores where Ativo = 'SIM'"),
              QStringLiteral("Campo"), {QStringLiteral("CBCampo")});
    fillCombo(QStringLiteral("Select * from TBTipoOficial"), QStringLiteral("Cargo"),
              {QStringLiteral("CBTipo")});
    fillCombo(QStringLiteral("Select * from TBMeses"), QStringLiteral("meses"),
              {QStringLiteral("CBMes"), QStringLiteral("Combo2")});
    // The church header: a damaged church record leaves the header combos empty and the
    // reports print empty header rows.
    const std::pair<const char16_t*, const char16_t*> headerCombos[]{
        {u"CBIPB", u"Nacional"},
        {u"CBSINODO", u"Sinodo"},
        {u"CBPRESBITERIO", u"Presbiterio"},
        {u"CBIGREJA", u"Igreja"}};
    // Each header combo is filled on its own, so a failure empties only that combo; the first
    // church record's value is then selected.
    for (const auto& [combo, column] : headerCombos) {
        const QString name = QString::fromUtf16(combo);
        try {
            fillCombo(QStringLiteral("Select * from TbIgrejas"), QString::fromUtf16(column),
                      {name});
        } catch (const std::exception&) {
            context_.store.abandonUnitOfWork();
        }
        ControlState& state = form_[name];
        if (!state.items.isEmpty()) {
            state.currentIndex = 0;
            state.text = state.items.first();
        }
    }
    // The month numbers are refreshed last, after every combo is filled.
    AtualizaNumeroMes();
}

void UsrRelAniversarioSede::AtualizaNumeroMes() {
    // Keeps each member's month number in step with the month name, so that birthday
    // lists order by the calendar. Only rows that differ are written, so opening the
    // console on a roll that is already right writes nothing. A failure leaves the numbers
    // as they were.
    DataStore& store = context_.store;
    try {
        // Any exception from the refresh is caught here, so a failed refresh does not stop the
        // form from loading.
        refreshMonthNumbers(store, kMonths);
    } catch (const std::exception&) {
        store.abandonUnitOfWork();
    }
}

// ----- Lists -----

void UsrRelAniversarioSede::fillList(const QString& list, const QString& sql,
                                     const QVariantList& params, Layout layout) {
    // The rows are cleared first, so a failing query leaves the list empty rather than showing the
    // previous rows.
    ControlState& state = form_[list];
    state.clearRows();
    if (list == kLstAniversario) {
        // A refill forgets the last sort, so the next header click sorts ascending.
        sortColumn_ = -1;
        anniversaryLayout_ = layout;
    }
    DataStore& store = context_.store;
    store.AbreDB();
    store.openRecordSet(sql, CursorUse::List, params);
    std::vector<QStringList> rows;
    // Reserving the record count avoids regrowing the row vector while the rows are read.
    rows.reserve(static_cast<size_t>(store.rs().recordCount()));
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        const auto text = [&rs](const char16_t* column) {
            return rs.text(QString::fromUtf16(column));
        };
        // Every layout starts with the member's code in column 0 and name in column 1; the other
        // columns depend on the layout.
        QStringList row{text(u"codigo"), text(u"Membro")};
        switch (layout) {
            case Layout::Birthday:
            case Layout::Wedding:
                // Birthday: 2 mobile, 3 month number, 4 congregation, 5 day, 6 month, 7 nd; the
                // wedding layout adds 8 empty, 9 spouse, 10 wedding day, 11 wedding month, the
                // positions weddingReportRows reads.
                row << mobile(rs, QStringLiteral("Celular")) << text(u"NumeroMes")
                    << text(u"OndeCongrega") << text(u"Dia1") << text(u"Mes1") << text(u"nd");
                if (layout == Layout::Wedding) {
                    row << QString() << text(u"Conjuge") << text(u"Dia2") << text(u"Mes2");
                }
                break;
            case Layout::BirthdayWithPhone:
                // The landline takes column 3 in place of the month number, so congregation, day
                // and month stay at 4, 5 and 6 where birthdayReportRows reads them.
                row << mobile(rs, QStringLiteral("Celular"))
                    << mobile(rs, QStringLiteral("Telefone")) << text(u"OndeCongrega")
                    << text(u"Dia1") << text(u"Mes1");
                break;
            case Layout::Member:
            case Layout::MemberWithSex:
                // Member: 2 city, 3 congregation, 4 mobile, 5 professing, 6 count, the column
                // computeTotal sums; the filtered layout adds 7 empty and 8 sex.
                row << text(u"CIDADE") << text(u"OndeCongrega")
                    << mobile(rs, QStringLiteral("Celular")) << text(u"Professo")
                    << text(u"contagem");
                if (layout == Layout::MemberWithSex) {
                    row << QString() << text(u"Sexo");
                }
                break;
            case Layout::Attendance:
                // Attendance: 2 city, 3 congregation, 4 professing, 5 count, the columns
                // ContaProfessos and ContaSede read.
                row << text(u"CIDADE") << text(u"OndeCongrega") << text(u"Professo")
                    << text(u"contagem");
                break;
            case Layout::RecordSheet:
                // The record sheet columns follow the sheet's sub-item numbers from 2 to 26: for
                // example 4 is the birth year, 24 the spouse, 26 the admission date;
                // MostraFichaMembro reads 2, 3 and 4.
                row << text(u"Dia1") << text(u"Mes1") << text(u"Ano1") << text(u"Pai")
                    << text(u"Mae") << text(u"Ecivil") << text(u"Rua") << text(u"bairro")
                    << text(u"CIDADE") << phone(rs, QStringLiteral("Telefone"))
                    << phone(rs, QStringLiteral("Celular")) << text(u"Email") << text(u"profissão")
                    << text(u"alfabetizacao") << text(u"Nacionalidade") << text(u"Professo")
                    << text(u"OndeCongrega") << text(u"dataCadastro") << text(u"registro")
                    << text(u"Naturalidade") << text(u"Sexo") << text(u"AtaArrolamento")
                    << text(u"Conjuge") << text(u"FormaAdmissao") << text(u"DataAdmissao");
                break;
        }
        rows.push_back(std::move(row));
    }
    store.FechaDB();
    // The rows replace the list's rows after the store is closed.
    state.setRows(std::move(rows));
}

void UsrRelAniversarioSede::showOnly(const QString& shown) {
    for (const QString& list : kShownLists) {
        // Showing one list hides every other entry of kShownLists, including the two frames.
        form_.setVisible(list, list == shown);
    }
}

void UsrRelAniversarioSede::clearCombo(const QString& combo) {
    ControlState& state = form_[combo];
    // With no text and no index, loaders that read this combo drop its filter and the birthday
    // print picks the whole-year design.
    state.text.clear();
    state.currentIndex = -1;
}

void UsrRelAniversarioSede::chooseOption(const QString& chosen, const QStringList& group) {
    for (const QString& option : group) {
        // Exactly the chosen option ends up checked; a name outside the group leaves every option
        // of the group unchecked.
        form_[option].checked = option == chosen;
    }
}

void UsrRelAniversarioSede::computeTotal(const QString& list, int countColumn) {
    double total = 0;
    for (const QStringList& row : form_[list].rows) {
        // Text that is not a number counts as 0: counts "1", "1" and "" give 2.
        total += row.value(countColumn).toDouble();
    }
    form_.setText(QStringLiteral("qUANTOS"), formatMemberTotal(total));
}

void UsrRelAniversarioSede::LoadAniversarios() {
    // like 'SIM%' takes every value that starts with SIM; ordering by the month number lists the
    // year from January.
    fillList(kLstAniversario,
             QStringLiteral("Select * from TBMembros where Ativo like 'SIM%' "
                            "Order by NumeroMes, Dia1, OndeCongrega, Membro"),
             {}, Layout::Birthday);
}

void UsrRelAniversarioSede::LoadAniversariosMes() {
    // Only members of the month chosen in CBMes, with the landline layout; every row shares one
    // month, so the day orders them.
    fillList(kLstAniversario,
             QStringLiteral("Select * from TBMembros where Ativo = 'SIM' and Mes1") + kLikePrefix +
                 QStringLiteral(" Order by Mes1, dia1, OndeCongrega,Membro "),
             {likePrefixPattern(form_.text(QStringLiteral("CBMes")))}, Layout::BirthdayWithPhone);
}

void UsrRelAniversarioSede::LoadAniversariosMesCongrega() {
    // Both the month and the congregation are matched as prefixes, with their patterns bound in
    // the order of the two marks.
    fillList(kLstAniversario,
             QStringLiteral("Select * from TBMembros where Ativo like 'SIM%' and Mes1") +
                 kLikePrefix + QStringLiteral(" and ondecongrega") + kLikePrefix +
                 QStringLiteral(" Order by NumeroMes, dia1, Membro "),
             {likePrefixPattern(form_.text(QStringLiteral("CBMes"))),
              likePrefixPattern(form_.text(QStringLiteral("CBCongregacao2")))},
             Layout::BirthdayWithPhone);
}

void UsrRelAniversarioSede::LoadCasamentos() {
    loadWeddings();
}

// The wedding loaders: married active members, optionally of one wedding month and one
// congregation, in the order of their birthdays.
void UsrRelAniversarioSede::loadWeddings() {
    // Filters are added only for non-empty combos, and each adds its pattern to params in the same
    // order as its mark: with both chosen, params holds the month's pattern then the
    // congregation's.
    QString sql =
        QStringLiteral("Select * from TBMembros where Ativo = 'SIM' and ECivil like 'CASADO%'");
    QVariantList params;
    const QString month = form_.text(QStringLiteral("Combo2"));
    const QString congregation = form_.text(QStringLiteral("Combo1"));
    if (!month.isEmpty()) {
        sql += QStringLiteral(" and Mes2") + kLikePrefix;
        params << likePrefixPattern(month);
    }
    if (!congregation.isEmpty()) {
        sql += QStringLiteral(" and ondecongrega") + kLikePrefix;
        params << likePrefixPattern(congregation);
    }
    sql += QStringLiteral(" Order by NumeroMes, Dia1, OndeCongrega, Membro");
    fillList(kLstAniversario, sql, params, Layout::Wedding);
}

void UsrRelAniversarioSede::LoadMembrosCongrega() {
    // An exact match on the congregation, in the layout without the sex column; column 6 is the
    // count.
    fillList(kLstMembros,
             QStringLiteral("Select * from TBMembros where Ativo = 'SIM' AND ONDECONGREGA = ? "),
             {form_.text(QStringLiteral("CBCongregacao"))}, Layout::Member);
    computeTotal(kLstMembros, 6);
}

void UsrRelAniversarioSede::LoadMembrosFiltro() {
    ControlState& congregation = form_[QStringLiteral("CBCongregacao")];
    // An empty congregation falls back to "SEDE", which Form_Load put at index 0.
    if (congregation.text.isEmpty()) {
        congregation.text = QStringLiteral("SEDE");
        congregation.currentIndex = static_cast<int>(congregation.items.indexOf(congregation.text));
    }
    const auto noneChecked = [this](const QStringList& group) {
        return std::none_of(group.begin(), group.end(),
                            [this](const QString& option) { return form_[option].checked; });
    };
    // A group with nothing checked is set to its "all" option, so the queries below always have
    // one choice per group.
    if (noneChecked(kSexOptions)) {
        chooseOption(QStringLiteral("OptTodos"), kSexOptions);
    }
    if (noneChecked(kProfessingOptions)) {
        chooseOption(QStringLiteral("OptTodosProfessos"), kProfessingOptions);
    }
    const bool allSexes = form_[QStringLiteral("OptTodos")].checked;
    const bool allProfessing = form_[QStringLiteral("OptTodosProfessos")].checked;
    // With no filter chosen the plain congregation list is loaded instead, in the layout without
    // the sex column.
    if (allSexes && allProfessing) {
        LoadMembrosCongrega();
        return;
    }
    QString sql =
        QStringLiteral("Select * from TBMembros where Ativo = 'SIM' and ondecongrega = ?");
    QVariantList params{congregation.text};
    // Each filter appends its condition and parameter in order: OptSIM with OptMulheres gives "…
    // and professo = ? and sexo = ?" with the congregation, "SIM" and "F".
    if (!allProfessing) {
        sql += QStringLiteral(" and professo = ?");
        params << (form_[QStringLiteral("OptSIM")].checked ? QStringLiteral("SIM")
                                                           : QStringLiteral("NÃO"));
    }
    if (!allSexes) {
        sql += QStringLiteral(" and sexo = ?");
        params << (form_[QStringLiteral("OptHomens")].checked ? QStringLiteral("M")
                                                              : QStringLiteral("F"));
    }
    fillList(kLstMembros, sql, params, Layout::MemberWithSex);
    computeTotal(kLstMembros, 6);
}

void UsrRelAniversarioSede::LoadListaPresenca() {
    // Only active professing members can sign the attendance list; column 5 holds the count.
    fillList(kLstPresenca,
             QStringLiteral("Select * from TBMembros where Ativo = 'SIM' and Professo = 'SIM'"), {},
             Layout::Attendance);
    computeTotal(kLstPresenca, 5);
}

void UsrRelAniversarioSede::LoadFichaMembro() {
    // Every active member with exactly the chosen name is loaded, so namesakes give several rows.
    fillList(kLstDados,
             QStringLiteral("Select * from TBMembros where Ativo = 'SIM' and Membro = ?"),
             {form_.text(QStringLiteral("CBMembro3"))}, Layout::RecordSheet);
}

void UsrRelAniversarioSede::MostraFichaMembro() {
    ControlState& list = form_[kLstDados];
    // An empty list leaves the hidden birth date controls as they were.
    if (list.rows.empty()) {
        return;
    }
    // A selection outside the rows falls back to the first row.
    if (list.selectedRow < 0 || list.selectedRow >= static_cast<int>(list.rows.size())) {
        list.selectedRow = 0;
    }
    const QStringList& member = list.rows.at(static_cast<size_t>(list.selectedRow));
    // The member's code, birth day, month and year go to hidden controls; the record sheet prints
    // the day from cbdia and the month from CBMes.
    form_.setText(QStringLiteral("cbcodigo"), member.value(0));
    form_.setText(QStringLiteral("cbdia"), member.value(2));
    ControlState& month = form_[QStringLiteral("CBMes")];
    month.text = member.value(3);
    // The index is -1 when the stored month name is not one of CBMes's items, while the text still
    // carries it.
    month.currentIndex = static_cast<int>(month.items.indexOf(month.text));
    form_.setText(QStringLiteral("CBAno"), member.value(4));
}

void UsrRelAniversarioSede::ContaProfessos() {
    double total = 0;
    for (const QStringList& row : form_[kLstPresenca].rows) {
        // Only rows whose professing column reads exactly "SIM" are counted; the total goes to
        // Text1, printed as the member count on the attendance list.
        if (row.value(4) == u"SIM") {
            total += row.value(5).toDouble();
        }
    }
    form_.setText(QStringLiteral("Text1"), formatCount(total));
}

void UsrRelAniversarioSede::ContaSede() {
    double total = 0;
    for (const QStringList& row : form_[kLstPresenca].rows) {
        // Only rows of the main church are counted; Text4 is the base CalculaQuorum works from.
        if (row.value(3) == u"SEDE") {
            total += row.value(5).toDouble();
        }
    }
    form_.setText(QStringLiteral("Text4"), formatCount(total));
}

void UsrRelAniversarioSede::CalculaQuorum() {
    // An empty Text4 becomes "0" before quorumOf reads it.
    if (form_.text(QStringLiteral("Text4")).isEmpty()) {
        form_.setText(QStringLiteral("Text4"), QStringLiteral("0"));
    }
    form_.setText(QStringLiteral("quorum"), quorumOf(form_.text(QStringLiteral("Text4")),
                                                     form_.text(QStringLiteral("Text2"))));
}

// ----- Selection buttons and filters -----

void UsrRelAniversarioSede::cmdniversede_Click() {
    // With both filters cleared the birthday print afterwards picks the whole-year design.
    clearCombo(QStringLiteral("CBCongregacao2"));
    clearCombo(QStringLiteral("CBMes"));
    showOnly(kLstAniversario);
    LoadAniversarios();
}

void UsrRelAniversarioSede::CBMes_Click() {
    LoadAniversariosMes();
}

void UsrRelAniversarioSede::CBCongregacao2_Click() {
    LoadAniversariosMesCongrega();
}

void UsrRelAniversarioSede::Casamentos_Click() {
    // Clearing the month and congregation makes loadWeddings list every married active member.
    clearCombo(QStringLiteral("Combo1"));
    clearCombo(QStringLiteral("Combo2"));
    showOnly(kLstAniversario);
    LoadCasamentos();
}

void UsrRelAniversarioSede::LstAniversario_ColumnClick(int column) {
    // The same column again flips the order and a new column starts ascending: clicking column 5
    // twice sorts it ascending then descending.
    sortAscending_ = column == sortColumn_ ? !sortAscending_ : true;
    sortColumn_ = column;
    sortListRows(form_[kLstAniversario], column, sortAscending_);
}

void UsrRelAniversarioSede::relcr_Click() {
    showOnly(kLstMembros);
    LoadMembrosFiltro();
}

void UsrRelAniversarioSede::memberFilterClicked(const QString& control) {
    // A click outside both groups changes no option but still reloads the list.
    if (kSexOptions.contains(control)) {
        chooseOption(control, kSexOptions);
    } else if (kProfessingOptions.contains(control)) {
        chooseOption(control, kProfessingOptions);
    }
    LoadMembrosFiltro();
}

void UsrRelAniversarioSede::ChameleonBtn8_Click() {
    // The member choice is cleared and the congregation's members are listed without the sex and
    // professing filters.
    clearCombo(QStringLiteral("CBMembro3"));
    showOnly(kLstMembros);
    LoadMembrosCongrega();
}

void UsrRelAniversarioSede::CBMembro3_Click() {
    // MostraFichaMembro reads the rows LoadFichaMembro has just filled, so this order is needed.
    LoadFichaMembro();
    MostraFichaMembro();
}

void UsrRelAniversarioSede::ChameleonBtn10_Click() {
    // The minutes number is cleared so a new one must be typed before printing.
    form_.setText(QStringLiteral("txtata"), QString());
    LoadListaPresenca();
    // ContaSede must run before CalculaQuorum, which works from the Text4 it fills.
    ContaProfessos();
    ContaSede();
    CalculaQuorum();
    showOnly(QStringLiteral("Frame2"));
    form_.setFocus(QStringLiteral("txtata"));
}

// ----- Printing -----

ChurchHeader UsrRelAniversarioSede::churchHeader() const {
    // An empty header combo prints as an empty header row.
    return {form_.text(QStringLiteral("CBIPB")), form_.text(QStringLiteral("CBSINODO")),
            form_.text(QStringLiteral("CBPRESBITERIO")), form_.text(QStringLiteral("CBIGREJA"))};
}

void UsrRelAniversarioSede::StageAndShow(const ReportDesigner& designer,
                                         const std::vector<StagingRow>& rows) {
    // The rows stay with this station: nothing is written, so printing never waits for
    // another station nor shows its rows.
    replaceStagingRows(context_.store, designer.table, designer.fields(), rows);
    viewer_.showReport(designer,
                       readStagingRows(context_.store, designer.table, designer.fields()));
}

void UsrRelAniversarioSede::ImprimirAniversarios_Click() {
    trap(QStringLiteral("ImprimirAniversarios_Click"), [this] {
        const ControlState& list = form_[kLstAniversario];
        if (list.rows.empty()) {
            context_.prompt.tell(kEmptyListBirthdays, MessageIcon::Information);
            return;
        }
        const QString month = form_.text(QStringLiteral("CBMes"));
        // An empty month picks the whole-year design, which matches the whole-year title
        // birthdayReportRows writes.
        StageAndShow(month.isEmpty() ? designerDRNiverOfTheYear() : designerDRNiver(),
                     birthdayReportRows(churchHeader(), month, list.rows));
        // The filters are cleared after staging, so the next birthday print without a new month
        // takes the whole-year design.
        clearCombo(QStringLiteral("CBCongregacao2"));
        clearCombo(QStringLiteral("CBMes"));
    });
}

void UsrRelAniversarioSede::ImprimeCasamentos_Click() {
    trap(QStringLiteral("ImprimeCasamentos_Click"), [this] {
        if (form_[kLstAniversario].rows.empty()) {
            context_.prompt.tell(kEmptyListBirthdays, MessageIcon::Information);
            return;
        }
        // The list may show birthdays: the wedding loader of the two filters runs first.
        loadWeddings();
        StageAndShow(designerDRCasamentos(),
                     weddingReportRows(churchHeader(), form_.text(QStringLiteral("Combo2")),
                                       form_[kLstAniversario].rows));
        clearCombo(QStringLiteral("CBCongregacao2"));
        clearCombo(QStringLiteral("CBMes"));
    });
}

void UsrRelAniversarioSede::ImprimirMembros_Click() {
    trap(QStringLiteral("ImprimirMembros_Click"), [this] {
        // Reloading first makes the rows and qUANTOS match the current filters; it also fills an
        // empty congregation with "SEDE", so the report always takes the layout with a
        // congregation.
        LoadMembrosFiltro();
        StageAndShow(
            designerDRMembros(),
            memberListReportRows(churchHeader(), form_.text(QStringLiteral("CBCongregacao")),
                                 form_.text(QStringLiteral("qUANTOS")), form_[kLstMembros].rows));
    });
}

void UsrRelAniversarioSede::Imprimilista_Click() {
    trap(QStringLiteral("Imprimilista_Click"), [this] {
        const ControlState& list = form_[kLstPresenca];
        if (list.rows.empty()) {
            context_.prompt.tell(kEmptyListAttendance, MessageIcon::Information);
            return;
        }
        // The minutes number is required; the member count and quorum were filled when the
        // attendance list was loaded.
        if (form_.text(QStringLiteral("txtata")).isEmpty()) {
            context_.prompt.tell(QStringLiteral("Você precisa informar o número da ata."),
                                 MessageIcon::Information);
            form_.setFocus(QStringLiteral("txtata"));
            return;
        }
        const AssemblyDetails assembly{
            form_.text(QStringLiteral("txtata")), form_.text(QStringLiteral("DtpAssembleia")),
            form_.text(QStringLiteral("Text1")), form_.text(QStringLiteral("quorum"))};
        StageAndShow(designerDRLista(), attendanceReportRows(churchHeader(), assembly, list.rows));
    });
}

void UsrRelAniversarioSede::ImprimirFicha_Click() {
    trap(QStringLiteral("ImprimirFicha_Click"), [this] {
        // OptFichaEm asks for a blank sheet, which needs no member rows.
        const bool blank = form_[QStringLiteral("OptFichaEm")].checked;
        const ControlState& members = form_[kLstDados];
        // Checked before anything is staged, so the station keeps the previous sheet whole.
        if (!blank && members.rows.empty()) {
            context_.prompt.tell(kEmptyListRecordSheet, MessageIcon::Information);
            return;
        }
        // Each member's movements, newest first, from the history.
        std::vector<std::vector<HistoryRow>> histories;
        // A blank sheet iterates no rows, so no history is read; otherwise each member's history
        // is read by the code in column 0, in the same order as the rows.
        for (const QStringList& member : blank ? ListRows() : members.rows) {
            histories.push_back(readMemberHistory(context_.store, member.value(0).toLongLong()));
        }
        StageAndShow(designerDRDados(),
                     blank ? blankRecordSheetRows(churchHeader())
                           : recordSheetRows(churchHeader(), members.rows,
                                             form_.text(QStringLiteral("cbdia")),
                                             form_.text(QStringLiteral("CBMes")), histories));
        // The member choice is cleared once the sheet has been shown.
        clearCombo(QStringLiteral("CBMembro3"));
    });
}

}  // namespace velorina
