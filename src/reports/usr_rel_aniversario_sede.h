#pragma once

#include "app/screen.h"
#include "reports/report_rows.h"

#include <QVariantList>

#include <functional>

namespace velorina {

class RecordSet;
class ReportViewer;
struct ReportDesigner;

// The report console "Relatórios": selection buttons and filters fill a preview list from
// the member register; each "Imprimir" stages the list in its report's TBRel... table and
// shows the report.
class UsrRelAniversarioSede : public Screen {
  public:
    // The preview lists, by control name.
    inline static const QString kLstAniversario = QStringLiteral("LstAniversario");
    inline static const QString kLstMembros = QStringLiteral("LstMembros");
    inline static const QString kLstPresenca = QStringLiteral("LstPresença");
    inline static const QString kLstDados = QStringLiteral("LstDados");

    UsrRelAniversarioSede(ProgramContext& context, ReportViewer& viewer);

    void Form_Load();
    void AtualizaNumeroMes();

    // Birthdays and wedding anniversaries.
    void cmdniversede_Click();
    void CBMes_Click();
    void CBCongregacao2_Click();
    void ImprimirAniversarios_Click();
    void Casamentos_Click();
    void ImprimeCasamentos_Click();
    void LstAniversario_ColumnClick(int column);

    // Member list.
    void relcr_Click();
    // One of the congregation combo or the sex and professing options was used.
    void memberFilterClicked(const QString& control);
    void ImprimirMembros_Click();

    // Record sheet.
    void ChameleonBtn8_Click();
    void CBMembro3_Click();
    void ImprimirFicha_Click();

    // Attendance list.
    void ChameleonBtn10_Click();
    void Imprimilista_Click();

    // Saves the preview list on show as a spreadsheet file.
    void cmdExportarCsv_Click();

    // The loaders, each filling its preview list from its query.
    void LoadAniversarios();
    void LoadAniversariosMes();
    void LoadAniversariosMesCongrega();
    void LoadCasamentos();
    void LoadMembrosCongrega();
    void LoadMembrosFiltro();
    void LoadListaPresenca();
    void LoadFichaMembro();
    void MostraFichaMembro();
    void ContaProfessos();
    void ContaSede();
    void CalculaQuorum();

  private:
    enum class Layout {
        Birthday,
        BirthdayWithPhone,
        Wedding,
        Member,
        MemberWithSex,
        Attendance,
        RecordSheet
    };

    void fillList(const QString& list, const QString& sql, const QVariantList& params,
                  Layout layout);
    void showOnly(const QString& shown);
    void clearCombo(const QString& combo);
    void chooseOption(const QString& chosen, const QStringList& group);
    void loadWeddings();
    void computeTotal(const QString& list, int countColumn);
    ChurchHeader churchHeader() const;
    // Stages rows in the designer's table as one unit and shows the staged report.
    void StageAndShow(const ReportDesigner& designer, const std::vector<StagingRow>& rows);
    void fillCombo(const QString& sql, const QString& column, const QStringList& combos);

    ReportViewer& viewer_;
    int sortColumn_ = -1;
    bool sortAscending_ = true;
};

}  // namespace velorina
