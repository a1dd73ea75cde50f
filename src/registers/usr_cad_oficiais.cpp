#include "registers/usr_cad_oficiais.h"

#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/prompt.h"
#include "data/text_compare.h"

namespace velorina {
namespace {

const QString kName = QStringLiteral("CbMembro");
const QString kKey = QStringLiteral("cbcodigo");
const QString kList = QStringLiteral("LstOficiais");
const QString kElder = QStringLiteral("OptPresbitero");
const QString kDeacon = QStringLiteral("OptDiacono");
const QString kActive = QStringLiteral("OptionAtivo");
const QString kInactive = QStringLiteral("OptionInativo");
const QString kInvestiture = QStringLiteral("DtpInvestidura");
const QString kStart = QStringLiteral("DtpInicio");
const QString kEnd = QStringLiteral("Dtpfinal");
const QString kMinute = QStringLiteral("txtata");
const QString kPlace = QStringLiteral("txtcongrega");
const QStringList kOfficeChoice{kElder, kDeacon};
const QStringList kActiveChoice{kActive, kInactive};

// A term proposed for a new officer ends this many days after it starts.
constexpr qint64 kTermDays = 1823;

// Column positions in TBOficiais; the table keeps this order.
enum Position {
    Membro = 1,
    CargoOficial,
    DataInvestidura,
    DataInicial,
    DataFinal,
    Ata,
    Ativo,
    OndeCongrega
};

std::vector<RegisterColumn> officerColumns() {
    return {
        {QStringLiteral("Codigo"), QStringLiteral("codigo"), kKey},
        {QStringLiteral("NOME DO MEMBRO"), QStringLiteral("Membro"), kName},
        {QStringLiteral("CARGO"), QStringLiteral("CargoOficial"), QString()},
        {QStringLiteral("DATA INVEST."), QStringLiteral("DataInvestidura"), QString()},
        {QStringLiteral("INÍCIO"), QStringLiteral("DataInicial"), QString()},
        {QStringLiteral("FINAL"), QStringLiteral("DataFinal"), QString()},
        {QStringLiteral("ATA"), QStringLiteral("ata"), kMinute},
        {QStringLiteral("ATIVO"), QStringLiteral("Ativo"), QString()},
        {QStringLiteral("CONGREGA"), QStringLiteral("OndeCongrega"), kPlace},
    };
}

}  // namespace

UsrCadOficiais::UsrCadOficiais(ProgramContext& context)
    : RegisterScreen(QStringLiteral("UsrCadOficiais"), context, QStringLiteral("TBOficiais"), kList,
                     officerColumns()) {
    form_.setText(QStringLiteral("Caption"), QStringLiteral("Cadastro de Oficiais"));
    form_.setVisible(kActive, false);
    form_.setVisible(kInactive, false);
}

void UsrCadOficiais::Form_Load() {
    trap(QStringLiteral("form_load"), [this] {
        LoadOficiais();
        const QDate today = context_.today();
        form_.setText(kInvestiture, formatShortDate(today));
        form_.setText(kStart, formatShortDate(today));
        form_.setText(kEnd, formatShortDate(today.addDays(kTermDays)));
        const std::vector<QStringList> members =
            readRows(QStringLiteral("Select * from TBMembros where Ativo = ? and Sexo like ? "),
                     {QStringLiteral("codigo"), QStringLiteral("Membro")},
                     {QStringLiteral("SIM"), QStringLiteral("M%")});
        QStringList names;
        memberKeys_.clear();
        for (const QStringList& member : members) {
            memberKeys_ << member.value(0);
            names << member.value(1);
        }
        setItems(kName, names);
    });
}

void UsrCadOficiais::LoadOficiais() {
    trap(QStringLiteral("LoadOficiais"),
         [this] { loadList(QStringLiteral("select * from TBOficiais where Ativo = 'SIM'")); });
}

void UsrCadOficiais::controlEvent(const QString& control) {
    if (control == kName) {
        CBMembro_Click();
    }
}

// Shows where the member chosen worships: the entry chosen is found by its key, a typed
// name by the first member it begins. The officer key of a selected row is left alone.
void UsrCadOficiais::CBMembro_Click() {
    trap(QStringLiteral("CBMembro_Click"), [this] {
        const ControlState& box = form_[kName];
        std::vector<QStringList> rows;
        if (box.currentIndex >= 0 && box.currentIndex < memberKeys_.size() &&
            box.items.value(box.currentIndex) == box.text) {
            rows = readRows(QStringLiteral("Select * from TBMembros where Codigo = ?"),
                            {QStringLiteral("codigo"), QStringLiteral("OndeCongrega")},
                            {memberKeys_.at(box.currentIndex).toLongLong()});
        } else {
            rows =
                readRows(QStringLiteral("Select * from TBMembros where Membro like ? ESCAPE '\\'"),
                         {QStringLiteral("codigo"), QStringLiteral("OndeCongrega")},
                         {likePrefixPattern(box.text)});
        }
        form_[QStringLiteral("LstCongrega")].setRows(rows);
        if (!rows.empty()) {
            form_.setText(kPlace, rows.front().value(1));
        }
    });
}

void UsrCadOficiais::writeOfficer(RecordSet& rs) const {
    rs.setField(Membro, form_.text(kName));
    const QString office = checkedOption(kOfficeChoice);
    if (office == kElder) {
        rs.setField(CargoOficial, QStringLiteral("PRESBÍTERO"));
    } else if (office == kDeacon) {
        rs.setField(CargoOficial, QStringLiteral("DIÁCONO"));
    }
    rs.setField(DataInvestidura, form_.text(kInvestiture));
    rs.setField(DataInicial, form_.text(kStart));
    rs.setField(DataFinal, form_.text(kEnd));
    rs.setField(Ata, form_.text(kMinute));
}

void UsrCadOficiais::Cadastrar_Click() {
    trap(QStringLiteral("Cadastrar_Click"), [this] {
        const QString name = form_.text(kName);
        if (name.isEmpty()) {
            context_.prompt.tell(QStringLiteral("Você deve informar o nome do Membro!"),
                                 MessageIcon::Exclamation);
            form_.setFocus(kName);
            return;
        }
        DataStore& store = context_.store;
        store.AbreDB();
        store.openRecordSet(QStringLiteral("Select * from TBOficiais"), CursorUse::Lookup);
        RecordSet& rs = store.rs();
        rs.addNew();
        writeOfficer(rs);
        rs.setField(Ativo, QStringLiteral("SIM"));
        rs.setField(OndeCongrega, form_.text(kPlace));
        rs.update();
        store.FechaDB();
        context_.prompt.tell(
            QStringLiteral("Cadastro do Oficial ") + name + QStringLiteral(" efetuado com sucesso"),
            MessageIcon::Exclamation);
        Limpar();
        LoadOficiais();
    });
}

// Alter writes the officer row selected in the list, found by its own key, so that a
// changed name or investiture date still reaches it.
void UsrCadOficiais::Alterar_Click() {
    trap(QStringLiteral("Alterar_Click"), [this] {
        const std::optional<qint64> key = heldKey();
        if (!key) {
            context_.prompt.tell(QStringLiteral("Escolha na lista o Oficial que deseja alterar."),
                                 MessageIcon::Information);
            return;
        }
        const QString name = form_.text(kName);
        const QString active = checkedOption(kActiveChoice);
        DataStore& store = context_.store;
        store.AbreDB();
        store.openRecordSet(QStringLiteral("Select * from TBOficiais where Codigo = ?"),
                            CursorUse::Lookup, {*key});
        RecordSet& rs = store.rs();
        const bool found = !rs.eof();
        if (found) {
            writeOfficer(rs);
            if (!active.isEmpty()) {
                rs.setField(Ativo,
                            active == kActive ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
            }
            rs.update();
        }
        store.FechaDB();
        if (!found) {
            context_.prompt.tell(QStringLiteral("O Oficial escolhido não está mais cadastrado."),
                                 MessageIcon::Exclamation);
            LoadOficiais();
            return;
        }
        context_.prompt.tell(QStringLiteral("Alteração do Cadastro do Oficial ") + name +
                                 QStringLiteral(" efetuada com sucesso"),
                             MessageIcon::Exclamation);
        Limpar();
        LoadOficiais();
    });
}

// Delete removes only the officer row selected in the list, by its key.
void UsrCadOficiais::Excluir_Click() {
    trap(QStringLiteral("Excluir_Click"), [this] {
        if (askAndDeleteHeldRow(QStringLiteral("Tem certeza que deseja excluir este Oficial?"),
                                QStringLiteral("Escolha na lista o Oficial que deseja excluir."),
                                kName, QStringLiteral("Exclusão do Cadastro do Oficial "))) {
            LoadOficiais();
        }
        setButtons(true, false, false);
        Limpar();
    });
}

void UsrCadOficiais::Cmdlimpar_Click() {
    trap(QStringLiteral("Limpar"), [this] { Limpar(); });
    LoadOficiais();
}

// Empties the officer's fields and lets go of the selected row and its key; the date
// pickers keep their values.
void UsrCadOficiais::Limpar() {
    emptyFields({kName, kMinute, kPlace, kKey});
    form_[kName].currentIndex = -1;
    checkOption(kOfficeChoice, QString());
    checkOption(kActiveChoice, QString());
    form_.setVisible(kActive, false);
    form_.setVisible(kInactive, false);
    setButtons(true, false, {});
}

// Copies the selected row into the fields. A stored date that is empty or not a date
// leaves its picker as it was and the rest of the row still loads.
void UsrCadOficiais::listRowChosen() {
    trap(QStringLiteral("LstOficiais_ItemClick"), [this] {
        setButtons(false, true, true);
        form_.setVisible(kActive, true);
        form_.setVisible(kInactive, true);
        if (!loadSelectedRow()) {
            return;
        }
        const QStringList& cells =
            form_[kList].rows.at(static_cast<size_t>(form_[kList].selectedRow));
        const std::pair<int, QString> dates[] = {{3, kInvestiture}, {4, kStart}, {5, kEnd}};
        for (const auto& [column, picker] : dates) {
            QDate date = parseShortDate(cells.value(column));
            if (!date.isValid()) {
                date = QDate::fromString(cells.value(column).trimmed(), QStringLiteral("d/M/yyyy"));
            }
            if (date.isValid()) {
                form_.setText(picker, formatShortDate(date));
            }
        }
        const QString office = cells.value(2);
        checkOption(kOfficeChoice, office == u"PRESBÍTERO" ? kElder
                                   : office == u"DIÁCONO"  ? kDeacon
                                                           : QString());
        const QString active = cells.value(7);
        checkOption(kActiveChoice, active == u"SIM"   ? kActive
                                   : active == u"NÃO" ? kInactive
                                                      : QString());
    });
}

}  // namespace velorina
