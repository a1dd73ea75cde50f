#pragma once

#include "app/screen.h"
#include "statistics/yearly_figures.h"

namespace velorina {

class ReportViewer;

// The statistics sheet for the presbytery. The secretary chooses a year (last year at
// first); a year kept before shows its kept figures, any other year opens with the figures
// the year's movements give, and every figure can be typed over. The figures shown are kept
// for their year when another year is chosen, when the sheet is printed and when it closes.
class UsrDados : public Screen {
  public:
    UsrDados(ProgramContext& context, ReportViewer& viewer);

    static const QString kYear;       // the year chooser
    static const QString kRecompute;  // fills the computed figures again from the movements
    static const QString kPrint;      // "Imprimir"

    void Form_Load();
    void CbAno_Click();
    void cmdRecalcular_Click();
    // Keeps the figures shown and prints them: the church, the year and every caption.
    void Imprimilista_Click();
    // The sheet closes: its figures are kept for their year. When they cannot be kept, the
    // user is told and asked whether to close anyway; false keeps the sheet open.
    bool Form_Unload();

    // The year whose figures the sheet shows; empty before the sheet is loaded.
    const QString& shownYear() const { return shownYear_; }
    // The figures the sheet shows, by field.
    SheetFigures shownFigures() const;

  protected:
    // Keeps the shown figures for their year (nothing when no year is shown).
    void keepShown();

  private:
    void showYear(const QString& year);
    void fillComputed(const QString& year);

    ReportViewer& viewer_;
    QString shownYear_;
};

}  // namespace velorina
