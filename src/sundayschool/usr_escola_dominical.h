#pragma once

#include "app/screen.h"
#include "sundayschool/school_data.h"

#include <optional>

namespace velorina {

class ReportViewer;

// The Sunday school's attendance: a class and a quarter chosen, a grid of the class's
// students against the days the class met (any day of the week), marked present or not
// one cell at a time, and for each day the number of visitors, of Bibles and the
// offering. From here the classes and students registers open and the school's printouts
// are made: the quarter's attendance sheet of a class, the quarter's summary and the
// students' birthdays of a month.
class UsrEscolaDominical : public Screen {
  public:
    UsrEscolaDominical(ProgramContext& context, ReportViewer& viewer);

    static const QString kClass;       // CbClasse
    static const QString kQuarter;     // CbTrimestre
    static const QString kDay;         // DtpAula
    static const QString kAddDay;      // cmdIncluirData
    static const QString kRemoveDay;   // cmdExcluirData
    static const QString kGrid;        // GridChamada
    static const QString kDayCaption;  // LblAula
    static const QString kVisitors;    // txtVisitantes
    static const QString kBibles;      // txtBiblias
    static const QString kOffering;    // txtOferta
    static const QString kSaveDay;     // cmdGravarAula
    static const QString kMonth;       // CbMes
    static const QString kSheet;       // cmdFolha
    static const QString kSummary;     // cmdResumo
    static const QString kBirthdays;   // cmdAniversariantes
    static const QString kClasses;     // cmdClasses
    static const QString kStudents;    // cmdAlunos
    // The grid's first column is the student's name; the days follow.
    static constexpr int kFirstDayColumn = 1;
    static const QString kPresent;      // "X"
    static const QString kNotEnrolled;  // a day the student was not in the class

    void Form_Load();
    // Reads the classes and the grid again (after the classes or students changed).
    void refresh();
    void CbClasse_Click();
    void CbTrimestre_Click();
    void cmdIncluirData_Click();
    void cmdExcluirData_Click();
    // The grid's current cell moved to a column: its day's figures show.
    void cellChosen(int column);
    // Space on a cell: the student is marked present that day, or no longer.
    void cellToggled(int row, int column);
    void cmdGravarAula_Click();
    void cmdFolha_Click();
    void cmdResumo_Click();
    void cmdAniversariantes_Click();
    void cmdClasses_Click();
    void cmdAlunos_Click();

    // The column the day's figures belong to (-1 for none), for the window to keep its cell.
    int chosenColumn() const { return chosenColumn_; }
    // The class shown, by key.
    std::optional<qint64> shownClass() const { return class_; }
    // The days the grid shows, in column order.
    const std::vector<const Lesson*>& shownLessons() const { return lessons_; }

  private:
    void loadClasses();
    void showGrid();
    void showDay();
    bool chosenQuarter(int& year, int& quarter) const;
    bool refuseNoClass();
    QString churchName();
    const Lesson* lessonAt(int column) const;

    ReportViewer& viewer_;
    SchoolData data_;
    std::vector<qint64> classCodes_;
    std::optional<qint64> class_;
    std::vector<const Lesson*> lessons_;
    std::vector<qint64> rowStudents_;            // the grid's rows, by student key
    std::vector<std::pair<int, int>> quarters_;  // the quarter chooser's entries
    int chosenColumn_ = -1;
};

}  // namespace velorina
