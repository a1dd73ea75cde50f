#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace velorina {

// One captioned line of the statistics sheet: its caption and its fields, either one
// figure, or the men's figure then the women's ("MASC", "FEM").
struct SheetLine {
    QString caption;
    QStringList fields;
};

// An admissions or eliminations block of the communicant or non-communicant members, with
// the caption drawn down its side.
struct SheetBlock {
    QString group;         // "Comungantes" or "Não Comungantes"
    QString captionLabel;  // the label that carries the side caption
    QString caption;       // "ADMISSÃO" or "ELIMINAÇÃO"
    std::vector<SheetLine> lines;
};

// An internal society's row: its name and its members' and departments' fields.
struct SocietyLine {
    QString name;
    QString membersField;
    QString departmentsField;
};

// The statistics sheet as data: every caption and field, in the order the sheet shows them.
// The window lays these out and the printout prints them, so both always agree.
struct StatisticsSheet {
    static const QString kCaption;             // "Estatísticas para o Presbitério"
    static const QString kMale;                // "MASC"
    static const QString kFemale;              // "FEM"
    static const QString kSocietiesCaption;    // "Sociedades Internas:"
    static const QString kSocietyMembers;      // "Nº Membros:"
    static const QString kSocietyDepartments;  // "Nº Dptos:"
    static const QString kOtherDataCaption;  // "Outros dados da Estatística para o Presbitério:"
    static const QString kCommentsCaption;   // "Comentários:"
    static const QString kComments;          // txtcomentarios
    static const QString kSpecify;           // txtespecificar

    static const std::vector<SheetBlock>& blocks();
    static const std::vector<SheetLine>& besideBlocks();  // "Ordenação:", "Licenciados:"
    // The members on the roll on 1 January and on 31 December, communicant or not.
    static const std::vector<SheetLine>& totals();
    static const QString kTotalsCaption;  // "Membros no rol:"
    static const std::vector<SocietyLine>& societies();
    static const std::vector<SheetLine>& otherData();
    // The Sunday school's classes, teachers, students and average attendance.
    static const QString kSundaySchoolCaption;  // "Escola Dominical:"
    static const std::vector<SheetLine>& sundaySchool();

    // Every field of the sheet, in sheet order, the comments last.
    static const QStringList& fields();
};

// A caption written down a label: each character followed by a line break (CR LF), so
// "ADMISSÃO" shows as eight one-letter lines.
QString verticalCaption(const QString& text);

}  // namespace velorina
