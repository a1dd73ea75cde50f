/*
 * Sets up the yearly council screen on top of YearPositionsScreen. It gives the list columns, the
 * table, and six fields whose texts fill the record's columns after the key, in order: president,
 * vice, secretary, treasurer, minute and year. The shared screen does the reading, writing and
 * button handling. This file fills the present-council list and the combos each position chooses
 * from. Years are matched exactly, and a missing position is reported with an exclamation icon.
 */
#include "registers/usr_cargos_conselho.h"

#include "data/prompt.h"

namespace velorina {
namespace {

// Both columns are matched by prefix, so officers whose Ativo or CargoOficial merely starts with
// these words are offered too, unlike the exact match loadPresentList uses for the list.
const QString kElders = QStringLiteral(
    "Select * from TBOficiais where Ativo like 'SIM%' and CargoOficial like 'PRESBÍTERO%'");

// None of these columns names a field, unlike the columns of the register screens.
std::vector<RegisterColumn> councilColumns() {
    return {
        {QStringLiteral("Codigo"), QStringLiteral("codigo"), QString()},
        {QStringLiteral("PRESBÍTERO"), QStringLiteral("Membro"), QString()},
        {QStringLiteral("CONGREGA"), QStringLiteral("OndeCongrega"), QString()},
        {QStringLiteral("FINAL MANDATO"), QStringLiteral("DataFinal"), QString()},
    };
}

YearPositions councilPositions() {
    YearPositions setup;
    setup.minuteBody = QStringLiteral("CONSELHO");
    setup.table = QStringLiteral("TBCargosConselho");
    setup.recordsList = QStringLiteral("LstConselho1");
    setup.fields = {QStringLiteral("CBPresidente"), QStringLiteral("CBVice"),
                    QStringLiteral("CBSecretario"), QStringLiteral("CBTesoureiro"),
                    QStringLiteral("txtata"),       QStringLiteral("CBAno")};
    // false: showYear looks the year up with Ano = ?, not as a prefix.
    setup.yearByPrefix = false;
    setup.missingPositions = QStringLiteral("Você precisa preencher todos os cargos do Conselho");
    setup.checkIcon = MessageIcon::Exclamation;
    setup.registered = QStringLiteral("Cadastro dos Cargos no Conselho efetuado com sucesso");
    setup.altered =
        QStringLiteral("Alteração do cadastro dos Cargos no Conselho efetuada com sucesso");
    return setup;
}

}  // namespace

UsrCargosConselho::UsrCargosConselho(ProgramContext& context)
    : YearPositionsScreen(QStringLiteral("UsrCargosConselho"), context,
                          QStringLiteral("LstConselho"), councilColumns(), councilPositions()) {
    form_.setText(QStringLiteral("Caption"), QStringLiteral("Composição dos Cargos no Conselho"));
}

// The present council: the active elders, then every active pastor.
void UsrCargosConselho::loadPresentList() {
    form_[listName()].clearRows();
    // Pastor rows go into the same four columns: Campo under CONGREGA and final under FINAL
    // MANDATO.
    appendRows(QStringLiteral("select * from TBOficiais where Ativo = 'SIM' and CargoOficial = "
                              "'PRESBÍTERO'"),
               {QStringLiteral("codigo"), QStringLiteral("Membro"), QStringLiteral("OndeCongrega"),
                QStringLiteral("DataFinal")});
    appendRows(QStringLiteral("Select * from TBPastores where Ativo = 'SIM'"),
               {QStringLiteral("codigo"), QStringLiteral("Pastor"), QStringLiteral("Campo"),
                QStringLiteral("final")});
}

// Opens on the current year, as the deacons' board does. Register is given up when that
// year has a record.
void UsrCargosConselho::Form_Load() {
    trap(QStringLiteral("Form_Load"), [this] {
        setButtons(true, false, {});
        loadPresentList();
        // The years are listed before openOnCurrentYear, which types the current year with no
        // entry chosen and shows that year's record.
        setItems(kYear, readColumn(QStringLiteral("Select * from TBAnos"), QStringLiteral("ano")));
        offerMinutes();
        openOnCurrentYear();
        const QStringList elders = readColumn(kElders, QStringLiteral("Membro"));
        setItems(kPresident,
                 readColumn(QStringLiteral("Select * from TBPastores where Ativo = 'SIM' and "
                                           "Titularidade = 'TITULAR' "),
                            QStringLiteral("Pastor")));
        setItems(QStringLiteral("CBVice"), elders);
        setItems(QStringLiteral("CBSecretario"), elders);
        // The communicant members once, then the active elders.
        setItems(QStringLiteral("CBTesoureiro"),
                 readColumn(QStringLiteral("Select Membro from TBMembros where Professo = 'SIM' "),
                            QStringLiteral("Membro")) +
                     elders);
    });
}

}  // namespace velorina
