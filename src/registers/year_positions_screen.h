#pragma once

#include "data/prompt.h"
#include "registers/register_screen.h"

#include <optional>

namespace velorina {

// What sets the council's and the deacons' board's yearly positions apart.
struct YearPositions {
    QString table;        // the table of the yearly records
    QString recordsList;  // the hidden list that receives the records read for a year
    // The fields written to columns 1, 2, ... of the table, in column order: the position
    // combos, then the minute number, then the year.
    QStringList fields;
    bool yearByPrefix = false;  // a typed year finds the first record whose year it begins
    QString missingPositions;   // Register's message when a position is empty
    MessageIcon checkIcon = MessageIcon::Exclamation;  // icon of Register's two checks
    QString registered;                                // Register's success message
    QString altered;                                   // Alter's success message
    // The body whose recorded minutes the minute input offers ("CONSELHO"...).
    QString minuteBody;
};

// A screen that keeps one record of positions per year: choosing a year (or Ver) shows
// its record, Register adds one and then shows it (so Alter rewrites what was just
// registered), Alter rewrites the record shown, and a list shows the present members of
// the body.
class YearPositionsScreen : public RegisterScreen {
  public:
    inline static const QString kYear = QStringLiteral("CBAno");
    inline static const QString kShow = QStringLiteral("Ver");
    inline static const QString kPresident = QStringLiteral("CBPresidente");
    inline static const QString kMinute = QStringLiteral("txtata");
    inline static const QString kKey = QStringLiteral("cbcodigo");
    inline static const QString kNoRecord = QStringLiteral("Não há cadastro para o ano escolhido.");

    YearPositionsScreen(const QString& name, ProgramContext& context, QString list,
                        std::vector<RegisterColumn> columns, YearPositions setup);

    void Cadastrar_Click() override;
    void Alterar_Click() override;
    void Excluir_Click() override {}
    void Cmdlimpar_Click() override;
    void listRowChosen() override {}
    void controlEvent(const QString& control) override;

  protected:
    // Fills the list of the body's present members.
    virtual void loadPresentList() = 0;
    // Reads the record of the year in CBAno into the fields.
    void showYear();
    // Opens on the current year, none of the listed years chosen.
    void openOnCurrentYear();
    void emptyPositions();
    // Register is given up while a record with a president is shown.
    void followShownRecord();
    QStringList positionFields() const;
    // Offers the body's recorded minutes in the minute input.
    void offerMinutes();
    // A field's text as it is stored: the minute input keeps the number of a chosen entry.
    QString storedText(const QString& field) const;
    QStringList shownTexts(const RecordSet& rs) const override;
    void showStoredAgain(qint64 key, HeldRow state) override;

  private:
    // Reads the records sql finds and shows the first one, if any.
    void showFirstRecord(const QString& sql, const QVariantList& params);

    YearPositions setup_;
    std::optional<qint64> shownKey_;  // the record shown, while its fields are shown
    QString shownYear_;               // that record's year
};

}  // namespace velorina
