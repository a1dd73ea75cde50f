/*
 * Describes the statistics sheet as constant data: its captions, the field names of every figure
 * grouped into blocks and lines, and one flat list of all fields. Each table is built into a
 * function-local static on first call and returned by reference, so every caller shares one copy.
 * fields() walks the other tables in sheet order, including the Sunday school lines defined in
 * sunday_school_figures.cpp, so a line added to any table also joins that list. verticalCaption
 * turns a block caption into one character per line.
 */
#include "statistics/statistics_sheet.h"

namespace velorina {
namespace {

// Group and block captions that several blocks repeat, since each block stores its own copy.
const QString kCommunicants = QStringLiteral("Comungantes");
const QString kNonCommunicants = QStringLiteral("Não Comungantes");
const QString kAdmission = QStringLiteral("ADMISSÃO");
const QString kElimination = QStringLiteral("ELIMINAÇÃO");

// A line split by sex: the field name stem followed by "M" and "F".
SheetLine bySex(const char16_t* caption, const QString& stem) {
    // For the stem txtCAProfFe this yields txtCAProfFeM and txtCAProfFeF, men first, matching the
    // MASC then FEM columns.
    return {QString::fromUtf16(caption), {stem + u'M', stem + u'F'}};
}

// A line with one figure and no split by sex; the field name is read as Latin-1, which leaves
// plain ASCII names unchanged.
SheetLine single(const char16_t* caption, const char* field) {
    return {QString::fromUtf16(caption), {QString::fromLatin1(field)}};
}

}  // namespace

const QString StatisticsSheet::kCaption = QStringLiteral("Estatísticas para o Presbitério");
const QString StatisticsSheet::kMale = QStringLiteral("MASC");
const QString StatisticsSheet::kFemale = QStringLiteral("FEM");
const QString StatisticsSheet::kSocietiesCaption = QStringLiteral("Sociedades Internas:");
const QString StatisticsSheet::kSocietyMembers = QStringLiteral("Nº Membros:");
const QString StatisticsSheet::kSocietyDepartments = QStringLiteral("Nº Dptos:");
const QString StatisticsSheet::kOtherDataCaption =
    QStringLiteral("Outros dados da Estatística para o Presbitério:");
const QString StatisticsSheet::kCommentsCaption = QStringLiteral("Comentários:");
// These two are field names, not captions: the comments box and the free-text line that closes the
// last block are stored like figures under them.
const QString StatisticsSheet::kComments = QStringLiteral("txtcomentarios");
const QString StatisticsSheet::kSpecify = QStringLiteral("txtespecificar");
const QString StatisticsSheet::kTotalsCaption = QStringLiteral("Membros no rol:");

// The field stems follow txt, then C or N, then A or E. The screen's totals check relies on this
// pattern when it sums every field that starts with such a prefix and ends in M or F.
const std::vector<SheetBlock>& StatisticsSheet::blocks() {
    // The last non-communicant elimination line holds kSpecify alone: one text field with no M or
    // F suffix, so those prefix sums leave it out.
    static const std::vector<SheetBlock> blocks{
        {kCommunicants,
         QStringLiteral("LblAdmissaoCom"),
         kAdmission,
         {bySex(u"Profissão de Fé:", QStringLiteral("txtCAProfFe")),
          bySex(u"Prof. Fé e Batismo:", QStringLiteral("txtCAProfFeBat")),
          bySex(u"Transferência:", QStringLiteral("txtCATransf")),
          bySex(u"Jurisdição:", QStringLiteral("txtCAJuris")),
          bySex(u"Jurisdição ex-ofício:", QStringLiteral("txtCAJurisEx")),
          bySex(u"Restauração:", QStringLiteral("txtCARestaur")),
          bySex(u"Designação Presbit.:", QStringLiteral("txtCADesig"))}},
        {kCommunicants,
         QStringLiteral("LblEliminacaoCom"),
         kElimination,
         {bySex(u"Transferência:", QStringLiteral("txtCETransf")),
          bySex(u"Jurisdição:", QStringLiteral("txtCEJuris")),
          bySex(u"Jurisdição ex-ofício:", QStringLiteral("txtCEJurisEx")),
          bySex(u"Falecimento:", QStringLiteral("txtCEFalec")),
          bySex(u"Exclusão:", QStringLiteral("txtCEExcl")),
          bySex(u"Designação Presbit.:", QStringLiteral("txtCEDesig"))}},
        {kNonCommunicants,
         QStringLiteral("LblAdmissaoNaoCom"),
         kAdmission,
         {bySex(u"Batismo:", QStringLiteral("txtNABatismo")),
          bySex(u"Transferência:", QStringLiteral("txtNATransf")),
          bySex(u"Jurisdição:", QStringLiteral("txtNAJuris"))}},
        {kNonCommunicants,
         QStringLiteral("LblEliminacaoNaoCom"),
         kElimination,
         {bySex(u"Profissão de Fé:", QStringLiteral("txtNEProfFe")),
          bySex(u"Transferência:", QStringLiteral("txtNETransf")),
          bySex(u"Falecimento:", QStringLiteral("txtNEFalec")),
          bySex(u"Exclusão", QStringLiteral("txtNEExcl")),
          {QStringLiteral("(*) Especificar :"), {kSpecify}}}},
    };
    return blocks;
}

const std::vector<SheetLine>& StatisticsSheet::besideBlocks() {
    static const std::vector<SheetLine> lines{single(u"Ordenação:", "txtOrdenacao"),
                                              single(u"Licenciados:", "txtLicenciados")};
    return lines;
}

// The screen's check builds txtCTotalInicio, txtCTotalFim and the matching N pair from the group
// letter, so these names must keep that form.
const std::vector<SheetLine>& StatisticsSheet::totals() {
    static const std::vector<SheetLine> lines{
        single(u"Comungantes em 1º de janeiro:", "txtCTotalInicio"),
        single(u"Comungantes em 31 de dezembro:", "txtCTotalFim"),
        single(u"Não comungantes em 1º de janeiro:", "txtNTotalInicio"),
        single(u"Não comungantes em 31 de dezembro:", "txtNTotalFim")};
    return lines;
}

// Each society contributes its members field, then its departments field, to fields(), one society
// after another.
const std::vector<SocietyLine>& StatisticsSheet::societies() {
    static const std::vector<SocietyLine> societies{
        {QStringLiteral("UPH"), QStringLiteral("txtUPHM"), QStringLiteral("txtUPHD")},
        {QStringLiteral("SAF"), QStringLiteral("txtSAFM"), QStringLiteral("txtSAFD")},
        {QStringLiteral("UMP"), QStringLiteral("txtUMPM"), QStringLiteral("txtUMPD")},
        {QStringLiteral("UPA"), QStringLiteral("txtUPAM"), QStringLiteral("txtUPAD")},
        {QStringLiteral("UCP"), QStringLiteral("txtUCPM"), QStringLiteral("txtUCPD")},
        {QStringLiteral("OUTROS"), QStringLiteral("txtOM"), QStringLiteral("txtOD")},
    };
    return societies;
}

const std::vector<SheetLine>& StatisticsSheet::otherData() {
    static const std::vector<SheetLine> lines{
        single(u"Licenciados:", "txtOutrosLicenciados"),
        single(u"Evangelistas:", "txtEvangelistas"),
        single(u"Missionários:", "txtMissionarios"),
        single(u"Candidatos:", "txtCandidatos"),
        single(u"Pontos Pregação:", "txtPontosPregacao"),
        single(u"Educandários:", "txtEducandarios"),
        single(u"Creches:", "txtCreches"),
        single(u"Crianças:", "txtCriancas"),
        single(u"Outros:", "txtOutros"),
    };
    return lines;
}

// With the tables as shown, this comes to 41 block fields (twenty lines split by sex plus the
// specify line) and 73 fields in all.
const QStringList& StatisticsSheet::fields() {
    static const QStringList fields = [] {
        QStringList all;
        for (const SheetBlock& block : blocks()) {
            for (const SheetLine& line : block.lines) {
                all << line.fields;
            }
        }
        for (const SheetLine& line : besideBlocks()) {
            all << line.fields;
        }
        for (const SheetLine& line : totals()) {
            all << line.fields;
        }
        for (const SocietyLine& society : societies()) {
            all << society.membersField << society.departmentsField;
        }
        for (const SheetLine& line : otherData()) {
            all << line.fields;
        }
        for (const SheetLine& line : sundaySchool()) {
            all << line.fields;
        }
        all << kComments;
        return all;
    }();
    return fields;
}

// Every character is followed by CR LF, the last one included, so "ADMISSÃO" (8 characters) yields
// 24 QChars and ends in a line break.
QString verticalCaption(const QString& text) {
    QString vertical;
    for (const QChar character : text) {
        vertical += character;
        vertical += QStringLiteral("\r\n");
    }
    return vertical;
}

}  // namespace velorina
