/*
 * Registers, alters and deletes a church's congregations through the shared RegisterScreen
 * machinery. The list columns tie each table column to a form field, and fieldSources names the
 * columns Register and Alter write back from the fields. Each successful write ends by clearing
 * the fields through Limpar and reloading the list, so the screen returns to the state it opens
 * in.
 */
#include "registers/usr_congregacoes.h"

#include "data/data_store.h"
#include "data/prompt.h"
#include "data/schema_upgrade.h"
#include "data/write_unit.h"

namespace velorina {
namespace {

const QString kName = QStringLiteral("txtCongregacao");
const QString kChurch = QStringLiteral("txtigreja");
const QString kTown = QStringLiteral("txtcidade");

// Fourteen columns map table columns to fields, and the last entry is empty throughout. The key
// goes to Combo1, which fieldSources leaves out, so the key is never written from the form.
std::vector<RegisterColumn> congregationColumns() {
    return {
        {QStringLiteral("Codigo"), QStringLiteral("codigo"), QStringLiteral("Combo1")},
        {QStringLiteral("CONGREAÇÃO"), QStringLiteral("Congregacao"), kName},
        {QStringLiteral("IGREJA SEDE"), QStringLiteral("Igreja"), kChurch},
        {QStringLiteral("ENDEREÇO"), QStringLiteral("endereco"), QStringLiteral("txtendereco")},
        {QStringLiteral("NUM."), QStringLiteral("numero"), QStringLiteral("txtnum")},
        {QStringLiteral("COMPLEMENTO"), QStringLiteral("complemento"),
         QStringLiteral("txtcomplemento")},
        {QStringLiteral("BAIRRO"), QStringLiteral("bairro"), QStringLiteral("txtbairro")},
        {QStringLiteral("CIDADE"), QStringLiteral("CIDADE"), kTown},
        {QStringLiteral("UF"), QStringLiteral("UF"), QStringLiteral("CBUF")},
        {QStringLiteral("CEP"), QStringLiteral("cep"), QStringLiteral("txtcep")},
        {QStringLiteral("DDD"), QStringLiteral("DDD"), QStringLiteral("txtddd")},
        {QStringLiteral("FONE"), QStringLiteral("fone"), QStringLiteral("txtfone")},
        {QStringLiteral("CELULAR"), QStringLiteral("Celular"), QStringLiteral("txtcelular")},
        {QStringLiteral("EMAIL"), QStringLiteral("Email"), QStringLiteral("txtemail")},
        {QString(), QString(), QString()},
    };
}

// Built once and returned by reference. It holds every listed column except codigo; ano is set by
// Register alone.
const std::vector<ColumnSource>& fieldSources() {
    static const std::vector<ColumnSource> sources{
        {QStringLiteral("Igreja"), kChurch},
        {QStringLiteral("Congregacao"), kName},
        {QStringLiteral("endereco"), QStringLiteral("txtendereco")},
        {QStringLiteral("numero"), QStringLiteral("txtnum")},
        {QStringLiteral("complemento"), QStringLiteral("txtcomplemento")},
        {QStringLiteral("bairro"), QStringLiteral("txtbairro")},
        {QStringLiteral("CIDADE"), kTown},
        {QStringLiteral("UF"), QStringLiteral("CBUF")},
        {QStringLiteral("cep"), QStringLiteral("txtcep")},
        {QStringLiteral("DDD"), QStringLiteral("txtddd")},
        {QStringLiteral("fone"), QStringLiteral("txtfone")},
        {QStringLiteral("Celular"), QStringLiteral("txtcelular")},
        {QStringLiteral("Email"), QStringLiteral("txtemail")},
    };
    return sources;
}

}  // namespace

UsrCongregacoes::UsrCongregacoes(ProgramContext& context)
    : RegisterScreen(QStringLiteral("UsrCongregacoes"), context, QStringLiteral("TBCongregacoes"),
                     QStringLiteral("LstCongregacao"), congregationColumns()) {
    form_.setText(QStringLiteral("Caption"), QStringLiteral("Cadastro de Congregações"));
}

// Unlike the button handlers, not wrapped in trap.
void UsrCongregacoes::Form_Load() {
    // The church name is filled and the table upgraded before the list is read, so the list comes
    // from the upgraded table.
    readChurchName(kChurch);
    SchemaUpgrade(context_.store).AtualizaCongregacoes();
    LoadCongregacoes();
}

void UsrCongregacoes::LoadCongregacoes() {
    loadList(QStringLiteral("select * from TBCongregacoes"));
}

void UsrCongregacoes::Cadastrar_Click() {
    trap(QStringLiteral("Cadastrar_Click"), [this] {
        // The checks short-circuit: the first blank field among name, church and town shows its
        // message and nothing is written.
        if (refuseBlank(kName, QStringLiteral("Você deve informar o nome da Congregação!")) ||
            refuseBlank(kChurch, QStringLiteral("Você deve informar o nome da Igreja!")) ||
            refuseBlank(kTown, QStringLiteral("Você deve informar a Cidade!"))) {
            return;
        }
        DataStore& store = context_.store;
        WriteUnit unit(store);
        // The whole table is opened only to append: addNew starts a new row, and ano takes the
        // year in which the congregation is registered.
        store.openRecordSet(QStringLiteral("select * from TBCongregacoes"), CursorUse::Lookup);
        RecordSet& rs = store.rs();
        rs.addNew();
        writeFields(rs, fieldSources());
        rs.setField(QStringLiteral("ano"), currentYear());
        rs.update();
        unit.commit();
        context_.prompt.tell(QStringLiteral("Cadastro de Congregacao efetuado com sucesso"),
                             MessageIcon::Exclamation);
        Limpar();
        LoadCongregacoes();
    });
}

// Alter rewrites only the congregation the fields show: after Register or Clear the
// fields are empty and hold no row, and an earlier key must not be written over.
void UsrCongregacoes::Alterar_Click() {
    trap(QStringLiteral("Alterar_Click"), [this] {
        if (!alterHeldRow(QStringLiteral("Escolha na lista a Congregação que deseja alterar."),
                          fieldSources())) {
            return;
        }
        Limpar();
        LoadCongregacoes();
    });
}

void UsrCongregacoes::Excluir_Click() {
    trap(QStringLiteral("Excluir_Click"), [this] {
        // Returns true only when a held row was confirmed and deleted; only then is the list
        // reloaded.
        if (askAndDeleteHeldRow(
                QStringLiteral("Tem certeza que deseja excluir esta Congregação?"),
                QStringLiteral("Escolha na lista a Congregação que deseja excluir."), kName,
                QStringLiteral("Exclusão da Congregacao "))) {
            LoadCongregacoes();
        }
        // Runs whatever the answer, so even a cancelled delete empties the fields and resets the
        // buttons.
        Limpar();
    });
}

void UsrCongregacoes::Cmdlimpar_Click() {
    trap(QStringLiteral("Cmdlimpar_Click"), [this] { Limpar(); });
}

// A fresh congregation, as the screen opens with: every field empty but the church's name,
// read again, with Register on and nothing held for Alter and Delete.
void UsrCongregacoes::Limpar() {
    // kChurch is emptied with the rest and refilled just after; Combo1 is not in this list.
    emptyFields({QStringLiteral("txtendereco"), QStringLiteral("txtnum"), kName, kChurch, kTown,
                 QStringLiteral("txtcomplemento"), QStringLiteral("txtddd"),
                 QStringLiteral("txtbairro"), QStringLiteral("CBUF"), QStringLiteral("txtcep"),
                 QStringLiteral("txtfone"), QStringLiteral("txtcelular"),
                 QStringLiteral("txtemail")});
    readChurchName(kChurch);
    setButtons(true, false, false);
}

}  // namespace velorina
