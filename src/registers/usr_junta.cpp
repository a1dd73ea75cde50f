/*
 * Sets up the deacons' board screen on YearPositionsScreen: three position combos, then minute and
 * year, written in that order into the columns after TBJunta's key. Years are looked up by prefix,
 * and a missing position is reported with a critical icon. Every position offers the same active
 * deacons.
 */
#include "registers/usr_junta.h"

#include "data/prompt.h"
#include "data/schema_upgrade.h"

namespace velorina {
namespace {

std::vector<RegisterColumn> boardColumns() {
    return {
        {QStringLiteral("Codigo"), QStringLiteral("codigo"), QString()},
        {QStringLiteral("DIÁCONO"), QStringLiteral("Membro"), QString()},
        {QStringLiteral("CONGREGA"), QStringLiteral("OndeCongrega"), QString()},
        {QStringLiteral("FINAL MANDATO"), QStringLiteral("DataFinal"), QString()},
    };
}

YearPositions boardPositions() {
    YearPositions setup;
    setup.minuteBody = QStringLiteral("JUNTA DIACONAL");
    setup.table = QStringLiteral("TBJunta");
    setup.recordsList = QStringLiteral("LstJunta1");
    setup.fields = {QStringLiteral("CBPresidente"), QStringLiteral("CBSecretario"),
                    QStringLiteral("CBTesoureiro"), QStringLiteral("txtata"),
                    QStringLiteral("CBAno")};
    // true: showYear matches Ano with LIKE, using the typed year as a prefix, so stored years that
    // begin with it are found too.
    setup.yearByPrefix = true;
    setup.missingPositions =
        QStringLiteral("Você precisa preencher todos os cargos da Junta Diaconal");
    setup.checkIcon = MessageIcon::Critical;
    setup.registered = QStringLiteral("Cadastro dos Cargos na Junta Diaconal efetuado com sucesso");
    setup.altered =
        QStringLiteral("Alteração do cadastro dos Cargos na Junta Diaconal efetuada com sucesso");
    return setup;
}

}  // namespace

UsrJunta::UsrJunta(ProgramContext& context)
    : YearPositionsScreen(QStringLiteral("UsrJunta"), context, QStringLiteral("LstJunta"),
                          boardColumns(), boardPositions()) {
    form_.setText(QStringLiteral("Caption"), QStringLiteral("Junta Diaconal"));
}

void UsrJunta::loadPresentList() {
    form_[listName()].clearRows();
    // Ativo must equal SIM, while CargoOficial only has to start with DIÁCONO.
    appendRows(QStringLiteral("select * from TBOficiais where Ativo = 'SIM' and CargoOficial "
                              "like 'DIÁCONO%'"),
               {QStringLiteral("codigo"), QStringLiteral("Membro"), QStringLiteral("OndeCongrega"),
                QStringLiteral("DataFinal")});
}

// Opens on the current year, none of the listed years chosen. Register is given up when
// that year has a record.
void UsrJunta::Form_Load() {
    trap(QStringLiteral("Form_Load"), [this] {
        setButtons(true, false, {});
        emptyPositions();
        // The table is upgraded before anything is read from the database.
        SchemaUpgrade(context_.store).AtualizaJunta();
        loadPresentList();
        setItems(kYear, readColumn(QStringLiteral("Select * from TBAnos"), QStringLiteral("ano")));
        offerMinutes();
        openOnCurrentYear();
        const QStringList deacons = readColumn(
            QStringLiteral("Select * from TBOficiais where Ativo like 'SIM%' and CargoOficial like "
                           "'DIÁCONO%'"),
            QStringLiteral("Membro"));
        // positionFields leaves out the minute and year fields, so only the three position combos
        // get the deacons.
        for (const QString& field : positionFields()) {
            setItems(field, deacons);
        }
    });
}

}  // namespace velorina
