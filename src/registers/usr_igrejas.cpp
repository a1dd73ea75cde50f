/*
 * Keeps the church record in TBIgrejas, with Register, Alter and Delete going through
 * RegisterScreen and the national church name stamped on every write. LoadIgrejas rebuilds the
 * list and copies a phone given on the login panel into the FONE cell when the church has none. It
 * also stores the last church's name in Text1, which Limpar reads to decide whether Register is
 * offered. Every write therefore reloads the list before clearing, so the flag is current when the
 * buttons are set.
 */
#include "registers/usr_igrejas.h"

#include "data/data_store.h"
#include "data/prompt.h"
#include "data/schema_upgrade.h"
#include "data/write_unit.h"
#include "registers/phone_number.h"

namespace velorina {
namespace {

const QString kName = QStringLiteral("txtigreja");
const QString kTown = QStringLiteral("txtcidade");
const QString kKey = QStringLiteral("Combo1");
// Holds the last listed church's name, or is empty while no church row exists.
const QString kChurchExists = QStringLiteral("Text1");

// Sixteen entries, key first. kPhoneColumn and kPanelPhoneColumn index into this order, so adding
// or moving a column before FONE or foneresidencial shifts them. The last three entries carry no
// header.
std::vector<RegisterColumn> churchColumns() {
    return {
        {QStringLiteral("Codigo"), QStringLiteral("codigo"), kKey},
        {QStringLiteral("IGREJA SEDE"), QStringLiteral("Igreja"), kName},
        {QStringLiteral("ENDEREÇO"), QStringLiteral("endereco"), QStringLiteral("txtendereco")},
        {QStringLiteral("NUM."), QStringLiteral("num"), QStringLiteral("txtnum")},
        {QStringLiteral("COMPLEMENTO"), QStringLiteral("complemento"),
         QStringLiteral("txtcomplemento")},
        {QStringLiteral("BAIRRO"), QStringLiteral("bairro"), QStringLiteral("txtbairro")},
        {QStringLiteral("CIDADE"), QStringLiteral("CIDADE"), kTown},
        {QStringLiteral("UF"), QStringLiteral("UF"), QStringLiteral("CBUF")},
        {QStringLiteral("CEP"), QStringLiteral("cep"), QStringLiteral("txtcep")},
        {QStringLiteral("DDD"), QStringLiteral("DDD"), QStringLiteral("txtddd")},
        {QStringLiteral("FONE"), QStringLiteral("foneigreja"), QStringLiteral("txtfone")},
        {QStringLiteral("CELULAR"), QStringLiteral("fonecelular"), QStringLiteral("txtcelular")},
        {QStringLiteral("EMAIL"), QStringLiteral("Email"), QStringLiteral("txtemail")},
        {QString(), QStringLiteral("Sinodo"), QStringLiteral("txtsinodo"), true},
        {QString(), QStringLiteral("Presbiterio"), QStringLiteral("txtpresbiterio"), true},
        // The phone given on the login screen's church panel, shown while FONE has none.
        {QString(), QStringLiteral("foneresidencial"), QString(), true},
    };
}

// Positions of the list's FONE column and of the panel's phone.
constexpr int kPhoneColumn = 10;
// Counting from Codigo at 0, FONE is the eleventh entry and foneresidencial the sixteenth.
constexpr int kPanelPhoneColumn = 15;

// The columns Register and Alter write, with the field each comes from.
const std::vector<ColumnSource>& fieldSources() {
    // foneresidencial is absent, so Register and Alter never write the panel phone; Nacional is
    // set by the callers, not from a field.
    static const std::vector<ColumnSource> sources{
        {QStringLiteral("Sinodo"), QStringLiteral("txtsinodo")},
        {QStringLiteral("Presbiterio"), QStringLiteral("txtpresbiterio")},
        {QStringLiteral("Igreja"), kName},
        {QStringLiteral("endereco"), QStringLiteral("txtendereco")},
        {QStringLiteral("num"), QStringLiteral("txtnum")},
        {QStringLiteral("complemento"), QStringLiteral("txtcomplemento")},
        {QStringLiteral("bairro"), QStringLiteral("txtbairro")},
        {QStringLiteral("CIDADE"), kTown},
        {QStringLiteral("UF"), QStringLiteral("CBUF")},
        {QStringLiteral("cep"), QStringLiteral("txtcep")},
        {QStringLiteral("DDD"), QStringLiteral("txtddd")},
        {QStringLiteral("foneigreja"), QStringLiteral("txtfone")},
        {QStringLiteral("fonecelular"), QStringLiteral("txtcelular")},
        {QStringLiteral("Email"), QStringLiteral("txtemail")},
    };
    return sources;
}

QString nationalChurch() {
    return QStringLiteral("IGREJA PRESBITERIANA DO BRASIL");
}

}  // namespace

UsrIgrejas::UsrIgrejas(ProgramContext& context)
    : RegisterScreen(QStringLiteral("USRIgrejas"), context, QStringLiteral("TBIgrejas"),
                     QStringLiteral("LstIgreja"), churchColumns()) {
    form_.setText(QStringLiteral("Caption"), QStringLiteral("Cadastro da Igreja"));
}

void UsrIgrejas::Form_Load() {
    SchemaUpgrade(context_.store).AtualizaIgrejas();
    // The upgrade runs outside trap, before the church name is read into txtigreja and the list
    // loaded.
    trap(QStringLiteral("Form_Load"), [this] { readChurchName(kName); });
    LoadIgrejas();
}

// The church-exists flag follows the register: the last row's name, or empty once no row
// is left, so a church deleted can be registered again.
void UsrIgrejas::LoadIgrejas() {
    trap(QStringLiteral("LoadIgrejas"), [this] {
        QString lastName;
        // Runs once per row read; only the final assignment survives.
        loadList(QStringLiteral("select * from TBIgrejas"),
                 [&](const RecordSet& rs) { lastName = rs.text(QStringLiteral("Igreja")); });
        // A church registered on the login screen's panel has its phone there: the form
        // shows it as the church's phone while the church has none of its own.
        ControlState& list = form_[QStringLiteral("LstIgreja")];
        for (int row = 0; row < static_cast<int>(list.rows.size()); ++row) {
            QStringList cells = list.rows.at(static_cast<size_t>(row));
            // cells.value returns an empty string past the row's end, so short rows fail the first
            // test, and the size check guards the write. Example: FONE with no digits and a panel
            // phone with digits, so the panel phone is shown under FONE. Only the displayed row
            // changes; the table keeps its empty phone.
            if (phoneDigits(cells.value(kPhoneColumn)).isEmpty() &&
                !phoneDigits(cells.value(kPanelPhoneColumn)).isEmpty() &&
                cells.size() > kPhoneColumn) {
                cells[kPhoneColumn] = cells.value(kPanelPhoneColumn);
                list.replaceRow(row, std::move(cells));
            }
        }
        form_.setText(kChurchExists, lastName);
        if (!lastName.isEmpty()) {
            // Register is turned off while a church is present; with none, the buttons are left
            // for Limpar to set.
            setButtons(false, {}, {});
        }
    });
}

void UsrIgrejas::reloadList(qint64 key) {
    // The key is unused: the whole list is rebuilt, which also refreshes the church-exists flag.
    static_cast<void>(key);
    LoadIgrejas();
}

void UsrIgrejas::Cadastrar_Click() {
    trap(QStringLiteral("Cadastrar_Click"), [this] {
        if (refuseBlank(kName, QStringLiteral("Você deve informar o nome da Igreja!")) ||
            refuseBlank(kTown, QStringLiteral("Você deve informar a Cidade!"))) {
            return;
        }
        DataStore& store = context_.store;
        WriteUnit unit(store);
        store.openRecordSet(QStringLiteral("select * from TBIgrejas"), CursorUse::Lookup);
        RecordSet& rs = store.rs();
        rs.addNew();
        // Nacional is written before the form fields, on every new church.
        rs.setField(QStringLiteral("Nacional"), nationalChurch());
        writeFields(rs, fieldSources());
        rs.setField(QStringLiteral("ano"), currentYear());
        rs.update();
        unit.commit();
        context_.prompt.tell(QStringLiteral("Cadastro de Igreja efetuado com sucesso"),
                             MessageIcon::Exclamation);
        // Reloading before Limpar updates the flag first, so after this church is registered
        // Register ends disabled.
        LoadIgrejas();
        Limpar();
    });
}

void UsrIgrejas::Alterar_Click() {
    trap(QStringLiteral("Alterar_Click"), [this] {
        // Passed to alterHeldRow so the altered row also has Nacional rewritten.
        const auto national = [](RecordSet& rs) {
            rs.setField(QStringLiteral("Nacional"), nationalChurch());
        };
        if (!alterHeldRow(QStringLiteral("Escolha na lista a Igreja que deseja alterar."),
                          fieldSources(), national)) {
            return;
        }
        LoadIgrejas();
        Limpar();
    });
}

void UsrIgrejas::Excluir_Click() {
    trap(QStringLiteral("Excluir_Click"), [this] {
        if (askAndDeleteHeldRow(QStringLiteral("Tem certeza que deseja excluir esta Igreja?"),
                                QStringLiteral("Escolha na lista a Igreja que deseja excluir."),
                                kName, QStringLiteral("Exclusão da Igreja "))) {
            LoadIgrejas();
        }
        // After a confirmed delete, the reload has already emptied the flag if no church is left,
        // so Limpar turns Register back on. A cancelled delete clears the fields with the flag
        // unchanged.
        Limpar();
    });
}

void UsrIgrejas::Cmdlimpar_Click() {
    // Not wrapped in trap, unlike the other handlers.
    Limpar();
}

// Every field is emptied: the next church holds only what is typed for it. Register is
// offered again only while no church is registered.
void UsrIgrejas::Limpar() {
    emptyFields({QStringLiteral("txtendereco"), QStringLiteral("txtnum"), kName, kTown,
                 QStringLiteral("txtcomplemento"), QStringLiteral("txtddd"),
                 QStringLiteral("txtbairro"), QStringLiteral("txtcep"), QStringLiteral("txtfone"),
                 QStringLiteral("txtcelular"), QStringLiteral("txtemail"),
                 QStringLiteral("txtsinodo"), QStringLiteral("txtpresbiterio"),
                 QStringLiteral("CBUF")});
    setButtons(form_.text(kChurchExists).isEmpty(), false, false);
}

}  // namespace velorina
