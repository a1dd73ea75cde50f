#pragma once

#include "app/screen.h"
#include "reports/church_list_rows.h"
#include "reports/report_rows.h"

#include <QVariantList>

#include <functional>

namespace velorina {

class RecordSet;
class ReportViewer;
struct ReportDesigner;

// The report console "Relatórios": selection buttons and filters fill a preview list from
// the member register; each "Imprimir" stages the list as this station's rows of its report's
// table (TBRel...) and shows the report.
class UsrRelAniversarioSede : public Screen {
  public:
    // The preview lists, by control name.
    inline static const QString kLstAniversario = QStringLiteral("LstAniversario");
    inline static const QString kLstMembros = QStringLiteral("LstMembros");
    inline static const QString kLstPresenca = QStringLiteral("LstPresença");
    inline static const QString kLstDados = QStringLiteral("LstDados");
    inline static const QString kLstDizimistas = QStringLiteral("LstDizimistas");
    inline static const QString kLstOficiais = QStringLiteral("LstOficiais");
    inline static const QString kLstPastores = QStringLiteral("LstPastores");
    inline static const QString kLstMembrosTransf = QStringLiteral("LstMembrosTransf");
    inline static const QString kLstMembrosExcluidos = QStringLiteral("LstMembrosExcluidos");
    inline static const QString kLstMembrosRol = QStringLiteral("LstMembrosRol");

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

    // Tithes and offerings sheet.
    void ChameleonBtn1_Click();
    void CBDizimos_Click();
    void imprimirdizimistas_Click();

    // Inactive members and former pastors: the kind's button, its options, its print.
    void ChameleonBtn12_Click();
    void inactiveOptionClicked(const QString& option);
    void imprimirinativos_Click();

    // Officers and pastors.
    void ChameleonBtn2_Click();
    void CBTipo_Click();
    void imprimioficiais_Click();
    void ChameleonBtn4_Click();
    void CBCampo_Click();
    void imprimipastores_Click();

    // The statistics sheet, from either of its two buttons.
    void ChameleonBtnEst_Click();
    void ChameleonBtnEstat_Click();

    // Opens "Cartas e Certificados": a member's letters and certificates and their wording.
    void cmdDocumentos_Click();

    // Saves the preview list on show as a spreadsheet file.
    void cmdExportarCsv_Click();

    // The whole roll and a member's data (LGPD) open in windows of their own.
    void cmdRolMembros_Click();
    void cmdDadosMembro_Click();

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
    void LoadDizimistas();
    void LoadDizimistasCongrega();
    void LoadRelOficiais();
    void LoadRelOficiaisCargo();
    void LoadRelPastores();
    void LoadRelPastoresCampo();
    void LoadExPastores();
    void LoadTransferidos();
    void LoadExcluidos();
    void LoadFalecidos();
    void LoadDisciplina();
    void LoadRolSeparado();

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
    // Stages rows as this station's rows of the designer's table and shows the staged report.
    void StageAndShow(const ReportDesigner& designer, const std::vector<StagingRow>& rows);
    void fillCombo(const QString& sql, const QString& column, const QStringList& combos);
    // The captions of the church lists' preview lists.
    void setUpChurchLists();
    // The columns of the list on show as its spreadsheet file holds them, and the name the
    // file is offered under; no columns when no list is on show.
    struct ExportColumn {
        int position;  // the sub-item
        QString header;
    };
    struct ListExport {
        QString list;
        QString fileName;
        std::vector<ExportColumn> columns;
    };
    ListExport shownListExport() const;
    // Fills a list with each row's code and the named columns, in record order.
    void fillColumns(const QString& list, const QString& sql, const QVariantList& params,
                     const QStringList& columns);

    ReportViewer& viewer_;
    int sortColumn_ = -1;
    bool sortAscending_ = true;
    // What the lists that several loaders fill hold now, for the spreadsheet export.
    Layout anniversaryLayout_ = Layout::Birthday;
    bool formerPastors_ = false;
    InactiveList leftRoll_ = InactiveList::Excluded;
};

}  // namespace velorina
