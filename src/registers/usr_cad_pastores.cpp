/*
 * Runs the pastors' register screen over TBPastores: a name box of active pastors, a list of rows
 * matching a name prefix, and fields that load from and write to a row. Choosing a name fills the
 * list and loads one row through VerPastores, which sets the three option groups (active, title,
 * civil status) that no plain field can carry; writePastor turns those options back into stored
 * words before the plain fields are written. Registering takes the pastor's number from
 * TBNumeracaoPastor and moves that counter in the same write unit, while altering rewrites the
 * held row. After each write, Limpar and the reloads of the list, number and active names return
 * the screen to a new pastor.
 */
#include "registers/usr_cad_pastores.h"

#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/prompt.h"
#include "data/schema_upgrade.h"
#include "data/text_compare.h"
#include "data/write_unit.h"
#include "registers/register_number.h"
#include "registers/stored_number_format.h"

namespace velorina {
namespace {

// Control names on the form; the option constants below are grouped into the three choice lists
// that checkOption and checkedOption take as a group.
const QString kName = QStringLiteral("CbMembro");
const QString kKey = QStringLiteral("CBcodmembro");
const QString kList = QStringLiteral("LstPastores");
const QString kField = QStringLiteral("CBCampo");
const QString kNumber = QStringLiteral("txtregistro");
const QString kOtherStatus = QStringLiteral("Text2");
const QString kMarriage = QStringLiteral("FrameCasamento");
const QString kTitular = QStringLiteral("Option6");
const QString kAssistant = QStringLiteral("Option4");
const QString kActive = QStringLiteral("Option5");
const QString kInactive = QStringLiteral("Option7");
const QString kMarried = QStringLiteral("Option1");
const QString kSingle = QStringLiteral("Option2");
const QString kOther = QStringLiteral("Option3");
const QStringList kTitleChoice{kTitular, kAssistant};
const QStringList kActiveChoice{kActive, kInactive};
const QStringList kCivilChoice{kMarried, kSingle, kOther};

// The columns written from a plain field, in the order of the table.
const std::vector<ColumnSource>& plainSources() {
    // Each pair is a stored column and the form field writeFields reads it from; fieldOf also uses
    // this table to give the list columns their fields.
    static const std::vector<ColumnSource> sources{
        {QStringLiteral("Dia"), QStringLiteral("Cbdia1")},
        {QStringLiteral("mes"), QStringLiteral("CBMes1")},
        {QStringLiteral("ano"), QStringLiteral("CBAno1")},
        {QStringLiteral("Pai"), QStringLiteral("txtpai")},
        {QStringLiteral("Mae"), QStringLiteral("txtmae")},
        {QStringLiteral("Rua"), QStringLiteral("txtrua")},
        {QStringLiteral("bairro"), QStringLiteral("txtbairro")},
        {QStringLiteral("CIDADE"), QStringLiteral("txtcidade")},
        {QStringLiteral("Telefone"), QStringLiteral("txttelefone")},
        {QStringLiteral("Celular"), QStringLiteral("txtcelular")},
        {QStringLiteral("Email"), QStringLiteral("txtemail")},
        {QStringLiteral("Nacionalidade"), QStringLiteral("txtNacionalidade")},
        {QStringLiteral("Data"), QStringLiteral("DTPCadastro")},
        {QStringLiteral("registro"), kNumber},
        {QStringLiteral("Naturalidade"), QStringLiteral("txtnaturalidade")},
        {QStringLiteral("Dataeleicao"), QStringLiteral("DtpEleicao")},
        {QStringLiteral("Inicio"), QStringLiteral("CBPrimeiroAno")},
        {QStringLiteral("final"), QStringLiteral("CB_ltimoAno")},
        {QStringLiteral("atapastor"), QStringLiteral("txtatapastor")},
        {QStringLiteral("Conjuge"), QStringLiteral("txtconjuge")},
        {QStringLiteral("Diacasamento"), QStringLiteral("Cbdia4")},
        {QStringLiteral("mescasamento"), QStringLiteral("CBMes4")},
        {QStringLiteral("anocasamento"), QStringLiteral("CBano4")},
    };
    return sources;
}

// Linear search of plainSources; a column not listed there, such as Ativo, Titularidade, Campo or
// Ecivil, yields an empty field name.
QString fieldOf(const QString& column) {
    for (const auto& [stored, field] : plainSources()) {
        if (stored == column) {
            return field;
        }
    }
    return {};
}

// A phone as the list shows it (the list is filled formatted; a row read again is shown
// the same way).
QString pastorPhoneDisplay(const QString& stored) {
    return formatStoredNumber(stored, kPhoneDisplayPattern);
}

// The shown pairs are caption and stored column, in the order that VerPastores and LoadPastores
// index by position: 2 active, 3 title, 4 field, 10 civil status, 14 and 15 phones. The key and
// name columns get the key field and the name box in place of a plain field.
std::vector<RegisterColumn> pastorColumns() {
    const std::pair<const char*, const char*> shown[] = {
        {"Codigo", "codigo"},
        {"NOME DO pastor", "Pastor"},
        {"ativo", "Ativo"},
        {"titular", "Titularidade"},
        {"campo", "Campo"},
        {"dia", "Dia"},
        {"MES1", "mes"},
        {"ANO1", "ano"},
        {"PAI", "Pai"},
        {"MAE", "Mae"},
        {"ecivil", "Ecivil"},
        {"rua", "Rua"},
        {"bairro", "bairro"},
        {"cidade", "CIDADE"},
        {"telefone", "Telefone"},
        {"celular", "Celular"},
        {"email", "Email"},
        {"nacional", "Nacionalidade"},
        {"data", "Data"},
        {"registro", "registro"},
        {"natural", "Naturalidade"},
        {"eleicao", "Dataeleicao"},
        {"inicio", "Inicio"},
        {"fim", "final"},
        {"ata", "atapastor"},
        {"", "Conjuge"},
        {"", "Diacasamento"},
        {"", "mescasamento"},
        {"", "anocasamento"},
    };
    std::vector<RegisterColumn> columns;
    for (const auto& [caption, stored] : shown) {
        const QString column = QString::fromUtf8(stored);
        QString field = fieldOf(column);
        if (column == u"codigo") {
            field = kKey;
        } else if (column == u"Pastor") {
            field = kName;
        }
        // The list shows the phones formatted; the fields take them as stored, from the
        // hidden columns after these, so Alter writes them back unchanged unless edited.
        const bool phone = column == u"Telefone" || column == u"Celular";
        if (phone) {
            field.clear();
        }
        columns.push_back({QString::fromUtf8(caption), column, field, false,
                           phone ? &pastorPhoneDisplay : nullptr});
    }
    // Appended after the 29 shown pairs, so the hidden copies sit at positions 29 and 30 and never
    // shift kPhoneColumn or kMobileColumn.
    for (const QString& column : {QStringLiteral("Telefone"), QStringLiteral("Celular")}) {
        columns.push_back({QString(), column, fieldOf(column), true});
    }
    return columns;
}

// Positions of Telefone and Celular among the shown pairs, counting Codigo as 0; they must change
// if a pair before them is added or removed.
constexpr int kPhoneColumn = 14;
constexpr int kMobileColumn = 15;

}  // namespace

// The active and inactive options stay hidden until VerPastores loads a pastor, and the marriage
// frame and other-status text until showCivilStatus picks their option.
UsrCadPastores::UsrCadPastores(ProgramContext& context)
    : RegisterScreen(QStringLiteral("UsrCadPastores"), context, QStringLiteral("TBPastores"), kList,
                     pastorColumns(),
                     {QStringLiteral("cmdCadMembro"), QStringLiteral("cmdAlterarMembro"), QString(),
                      QStringLiteral("Cmdlimpar")}) {
    form_.setText(QStringLiteral("Caption"), QStringLiteral("Cadastro de Pastores"));
    form_.setVisible(kActive, false);
    form_.setVisible(kInactive, false);
    form_.setVisible(kMarriage, false);
    form_.setVisible(kOtherStatus, false);
}

void UsrCadPastores::Form_Load() {
    trap(QStringLiteral("form_load"), [this] {
        // The schema upgrade runs before any table is read.
        SchemaUpgrade(context_.store).AtualizaPastores();
        showOpeningValues();
        setItems(kField, readColumn(QStringLiteral("Select * from TBCongregacoes"),
                                    QStringLiteral("Congregacao")));
        setItems(QStringLiteral("Cbdia1"),
                 readColumn(QStringLiteral("Select * from TBdias"), QStringLiteral("Dia")));
        setItems(QStringLiteral("CBMes1"),
                 readColumn(QStringLiteral("Select * from TBmeses"), QStringLiteral("meses")));
        // The three year combos share this one read of TBAnos.
        const QStringList years =
            readColumn(QStringLiteral("Select * from TBAnos"), QStringLiteral("ano"));
        for (const char* combo : {"CBAno1", "CBPrimeiroAno", "CB_ltimoAno"}) {
            setItems(QString::fromUtf8(combo), years);
        }
        loadActivePastors();
        LoadNumeracao();
    });
}

// What a new pastor starts with: today's dates, this year's term, Brazilian nationality.
void UsrCadPastores::showOpeningValues() {
    const QDate today = context_.today();
    form_.setText(QStringLiteral("DtpEleicao"), formatShortDate(today));
    form_.setText(QStringLiteral("DTPCadastro"), formatShortDate(today));
    form_.setText(QStringLiteral("CBPrimeiroAno"), currentYear());
    form_.setText(QStringLiteral("CB_ltimoAno"), currentYear());
    form_.setText(QStringLiteral("txtNacionalidade"), QStringLiteral("BRASILEIRA"));
}

void UsrCadPastores::loadActivePastors() {
    const std::vector<QStringList> rows =
        readRows(QStringLiteral("Select * from TBPastores where Ativo = ?"),
                 {QStringLiteral("codigo"), QStringLiteral("Pastor")}, {QStringLiteral("SIM")});
    QStringList names;
    // activeKeys_ is rebuilt in the same order as the names given to the name box, so entry i of
    // the box is the pastor whose key is activeKeys_[i]; CBMembro_Click relies on that pairing.
    activeKeys_.clear();
    for (const QStringList& row : rows) {
        activeKeys_ << row.value(0);
        names << row.value(1);
    }
    setItems(kName, names);
}

// The counter's first row holds the last number issued; the next one is proposed.
void UsrCadPastores::LoadNumeracao() {
    // Every counter row goes to the hidden LstNumero, but only the first is shown; with no rows
    // txtnumero is emptied and the proposal is whatever nextRegisterNumber makes of an empty text.
    // txtnumero keeps the number as read here, which Cadastrar_Click later compares with the
    // counter's value at write time.
    trap(QStringLiteral("LoadNumeracao"), [this] {
        const std::vector<QStringList> rows =
            readRows(QStringLiteral("Select * from TBNumeracaoPastor "),
                     {QStringLiteral("codigo"), QStringLiteral("Numeracao")});
        ControlState& hidden = form_[QStringLiteral("LstNumero")];
        hidden.setRows(rows);
        if (!rows.empty()) {
            form_.setText(QStringLiteral("Combo4"), rows.front().value(0));
            form_.setText(QStringLiteral("txtnumero"), rows.front().value(1));
        } else {
            form_.setText(QStringLiteral("Combo4"), QString());
            form_.setText(QStringLiteral("txtnumero"), QString());
        }
        form_.setText(kNumber, nextRegisterNumber(form_.text(QStringLiteral("txtnumero"))));
    });
}

// Each option click runs in a trap named after its control, for example Option1_Click; a control
// in no group and not the name box is ignored.
void UsrCadPastores::controlEvent(const QString& control) {
    if (control == kName) {
        CBMembro_Click();
    } else if (kCivilChoice.contains(control)) {
        trap(control + QStringLiteral("_Click"), [this, control] { showCivilStatus(control); });
    } else if (kTitleChoice.contains(control)) {
        trap(control + QStringLiteral("_Click"), [this, control] { showField(control); });
    }
}

// An empty option hides both the marriage frame and the other-status text.
void UsrCadPastores::showCivilStatus(const QString& option) {
    form_.setVisible(kMarriage, option == kMarried);
    form_.setVisible(kOtherStatus, option == kOther);
}

// The field combo is enabled only for an assistant; for a titular, writePastor always stores the
// field SEDE.
void UsrCadPastores::showField(const QString& option) {
    form_.setEnabled(kField, option == kAssistant);
}

// A pastor chosen from the entries is loaded by its key, so that two pastors whose names
// start alike are told apart; a typed name loads the first pastor it begins.
void UsrCadPastores::CBMembro_Click() {
    trap(QStringLiteral("CBMembro_Click"), [this] {
        const ControlState& box = form_[kName];
        QString key;
        // The key is taken only when the box's index is within activeKeys_ and that entry's text
        // still equals the box text, so the name was picked rather than typed. Example: with
        // entries ANA and ANA MARIA, picking the second gives its key, and the prefix search that
        // returns both rows loads ANA MARIA instead of row 0.
        if (box.currentIndex >= 0 && box.currentIndex < activeKeys_.size() &&
            box.items.value(box.currentIndex) == box.text) {
            key = activeKeys_.at(box.currentIndex);
        }
        LoadPastores(box.text);
        const ControlState& list = form_[kList];
        // Without a key, or with a key not among the rows, the first row found is loaded; with no
        // rows nothing is loaded and the fields keep what they held.
        int row = list.rows.empty() ? -1 : 0;
        for (size_t i = 0; !key.isEmpty() && i < list.rows.size(); ++i) {
            if (list.rows.at(i).value(0) == key) {
                row = static_cast<int>(i);
            }
        }
        if (row >= 0) {
            VerPastores(row);
        }
    });
}

// Every column, the hidden phone copies included, is read, so each row's cells line up with
// columns() by position. The name is matched as a LIKE prefix with backslash as the escape.
void UsrCadPastores::LoadPastores(const QString& prefix) {
    QStringList stored;
    for (const RegisterColumn& column : columns()) {
        stored << column.stored;
    }
    form_[kList].clearRows();
    appendRows(QStringLiteral("Select * from TBPastores where Pastor like ? ESCAPE '\\'"), stored,
               {likePrefixPattern(prefix)});
    ControlState& list = form_[kList];
    // The rows are copied, the shown phone cells 14 and 15 are formatted, and the copy is set
    // back; the hidden copies at 29 and 30 stay as read.
    std::vector<QStringList> rows = list.rows;
    for (QStringList& row : rows) {
        for (const int column : {kPhoneColumn, kMobileColumn}) {
            row[column] = formatStoredNumber(row.value(column), kPhoneDisplayPattern);
        }
    }
    list.setRows(std::move(rows));
}

void UsrCadPastores::VerPastores(int row) {
    trap(QStringLiteral("VerPastores"), [this, row] {
        ControlState& list = form_[kList];
        list.selectedRow = row;
        // loadSelectedRow fills the plain fields; the rest of this method sets what they cannot
        // hold. A stored active value other than SIM or NÃO leaves neither option chosen, so Alter
        // then keeps Ativo as it was.
        loadSelectedRow();
        const QStringList cells = list.rows.at(static_cast<size_t>(row));
        const QString active = cells.value(2);
        checkOption(kActiveChoice, active == u"SIM"   ? kActive
                                   : active == u"NÃO" ? kInactive
                                                      : QString());
        form_.setVisible(kActive, true);
        form_.setVisible(kInactive, true);
        const QString title = cells.value(3);
        if (title == u"TITULAR") {
            checkOption(kTitleChoice, kTitular);
            showField(kTitular);
        } else if (title == u"AUXILIAR") {
            checkOption(kTitleChoice, kAssistant);
            showField(kAssistant);
            form_.setText(kField, cells.value(4));
        } else {
            checkOption(kTitleChoice, QString());
        }
        // Any status other than CASADO or SOLTEIRO, an empty one included, is shown as Other with
        // its text, so writePastor writes it back unchanged.
        const QString status = cells.value(10);
        const QString option = status == u"CASADO"     ? kMarried
                               : status == u"SOLTEIRO" ? kSingle
                                                       : kOther;
        checkOption(kCivilChoice, option);
        showCivilStatus(option);
        if (option == kOther) {
            form_.setText(kOtherStatus, status);
        }
        // While a pastor is loaded, Register is turned off and Alter on.
        setButtons(false, true, {});
    });
}

void UsrCadPastores::writePastor(RecordSet& rs, const QString& active) const {
    rs.setField(QStringLiteral("Pastor"), form_.text(kName));
    // An empty active value leaves Ativo untouched.
    if (!active.isEmpty()) {
        rs.setField(QStringLiteral("Ativo"), active);
    }
    const QString title = checkedOption(kTitleChoice);
    if (title == kTitular) {
        rs.setField(QStringLiteral("Titularidade"), QStringLiteral("TITULAR"));
        rs.setField(QStringLiteral("Campo"), QStringLiteral("SEDE"));
    } else if (title == kAssistant) {
        rs.setField(QStringLiteral("Titularidade"), QStringLiteral("AUXILIAR"));
        rs.setField(QStringLiteral("Campo"), form_.text(kField));
    }
    const QString civil = checkedOption(kCivilChoice);
    if (civil == kMarried) {
        rs.setField(QStringLiteral("Ecivil"), QStringLiteral("CASADO"));
    } else if (civil == kSingle) {
        rs.setField(QStringLiteral("Ecivil"), QStringLiteral("SOLTEIRO"));
    } else if (civil == kOther) {
        rs.setField(QStringLiteral("Ecivil"), form_.text(kOtherStatus));
    }
    // Runs last, so the plain columns, registro from txtregistro among them, are written after the
    // option columns.
    writeFields(rs, plainSources());
}

void UsrCadPastores::Cadastrar_Click() {
    trap(QStringLiteral("cmdCadMembro_Click"), [this] {
        const QString name = form_.text(kName);
        if (name.isEmpty()) {
            context_.prompt.tell(QStringLiteral("Você deve informar o nome do Pastor!"),
                                 MessageIcon::Exclamation);
            form_.setFocus(kName);
            return;
        }
        // The pastor and the counter's step are one write, begun as the file's one writer:
        // the number is taken from a counter no other station can move meanwhile.
        DataStore& store = context_.store;
        WriteUnit unit(store);
        const QString counterSql =
            QStringLiteral("Select * from TBNumeracaoPastor where Codigo = 1");
        store.openRecordSet(counterSql, CursorUse::List);
        // An absent counter row reads as an empty last number.
        const QString lastNow =
            store.rs().eof() ? QString() : store.rs().text(QStringLiteral("Numeracao"));
        const QString shown = form_.text(kNumber);
        // numberToIssue takes the number shown, the last number this screen read and the counter's
        // value now; what it returns is stored both as the pastor's registro and as the counter's
        // new last.
        const QString number =
            numberToIssue(shown, form_.text(QStringLiteral("txtnumero")), lastNow);
        store.openRecordSet(QStringLiteral("Select * from TBPastores"), CursorUse::Lookup);
        RecordSet& rs = store.rs();
        rs.addNew();
        // A new pastor is always stored as active.
        writePastor(rs, QStringLiteral("SIM"));
        // Set after writePastor so it replaces the txtregistro value that writeFields wrote.
        rs.setField(QStringLiteral("registro"), number);
        rs.update();
        // The number just given is the counter's last; its row is made when a file lacks it,
        // so that the next pastor is not given the same number.
        store.openRecordSet(counterSql, CursorUse::Lookup);
        RecordSet& counter = store.rs();
        if (counter.eof()) {
            counter.addNew();
            counter.setField(QStringLiteral("Codigo"), 1);
        }
        counter.setField(QStringLiteral("Numeracao"), number);
        counter.update();
        // Commit is reached only after both the pastor row and the counter row are updated.
        unit.commit();
        context_.prompt.tell(QStringLiteral("Cadastro do Pastor ") + name +
                                 QStringLiteral(" efetuado com sucesso") +
                                 numberTakenNotice(shown, number),
                             MessageIcon::Exclamation);
        checkOption(kCivilChoice, QString());
        Limpar();
        // The list is reloaded with an empty prefix, and the number and active names are read
        // again so the next number and the new pastor appear.
        LoadPastores(QString());
        LoadNumeracao();
        loadActivePastors();
    });
}

void UsrCadPastores::Alterar_Click() {
    trap(QStringLiteral("cmdAlterarMembro_Click"), [this] {
        // Alter needs the key of a loaded row; with none, the secretary is told and nothing is
        // written.
        if (!heldKey()) {
            context_.prompt.tell(QStringLiteral("Escolha o Pastor que deseja alterar."),
                                 MessageIcon::Information);
            return;
        }
        const QString name = form_.text(kName);
        const QString active = checkedOption(kActiveChoice);
        DataStore& store = context_.store;
        WriteUnit unit(store);
        // When beginHeldRowWrite fails, the method returns before any field is set or anything is
        // committed.
        if (!beginHeldRowWrite(unit)) {
            return;
        }
        RecordSet& rs = store.rs();
        // With no active option chosen, an empty text is passed, so Ativo keeps its stored value.
        writePastor(rs, active == kActive     ? QStringLiteral("SIM")
                        : active == kInactive ? QStringLiteral("NÃO")
                                              : QString());
        rs.update();
        unit.commit();
        context_.prompt.tell(QStringLiteral("Alteração do Cadastro do Pastor ") + name +
                                 QStringLiteral(" efetuada com sucesso"),
                             MessageIcon::Exclamation);
        checkOption(kCivilChoice, QString());
        Limpar();
        showCivilStatus(QString());
        LoadNumeracao();
        loadActivePastors();
    });
}

void UsrCadPastores::Cmdlimpar_Click() {
    trap(QStringLiteral("Cmdlimpar_Click"), [this] {
        Limpar();
        showCivilStatus(QString());
        // A loaded pastor's number must not pass to the next new pastor.
        LoadNumeracao();
    });
}

// Returns the screen to a new pastor, as it opens: every field empty or at its opening
// value, no option chosen, Register available, Alter not, no pastor's key kept.
void UsrCadPastores::Limpar() {
    // txtregistro is not emptied here; every caller follows Limpar with LoadNumeracao, which
    // replaces it with a fresh proposal.
    emptyFields({kName,
                 kField,
                 QStringLiteral("Cbdia1"),
                 QStringLiteral("CBMes1"),
                 QStringLiteral("CBAno1"),
                 QStringLiteral("txtpai"),
                 QStringLiteral("txtmae"),
                 QStringLiteral("txtrua"),
                 QStringLiteral("txtbairro"),
                 QStringLiteral("txtcidade"),
                 QStringLiteral("txttelefone"),
                 QStringLiteral("txtcelular"),
                 QStringLiteral("txtemail"),
                 QStringLiteral("txtnaturalidade"),
                 QStringLiteral("txtatapastor"),
                 kOtherStatus,
                 QStringLiteral("txtconjuge"),
                 QStringLiteral("Cbdia4"),
                 QStringLiteral("CBMes4"),
                 QStringLiteral("CBano4"),
                 kKey});
    // The index is reset so that a later CBMembro_Click takes no key left from an earlier pick.
    form_[kName].currentIndex = -1;
    for (const QString& option :
         {kMarried, kSingle, kOther, kAssistant, kActive, kTitular, kInactive}) {
        form_[option].checked = false;
    }
    // showOpeningValues restores the election and register dates, the term years and the
    // nationality, none of which the emptying above touches.
    showOpeningValues();
    form_.setVisible(kActive, false);
    form_.setVisible(kInactive, false);
    setButtons(true, false, {});
}

void UsrCadPastores::listRowChosen() {
    const int row = form_[kList].selectedRow;
    // The selected row is checked against the list's size, so a cleared or shorter list loads
    // nothing.
    if (row >= 0 && row < static_cast<int>(form_[kList].rows.size())) {
        VerPastores(row);
    }
}

}  // namespace velorina
