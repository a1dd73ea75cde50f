#include "reports/report_designer.h"

#include <QStringList>

namespace velorina {

QStringList ReportDesigner::fields() const {
    QStringList names;
    for (const DesignerColumn& column : columns) {
        names << column.field;
    }
    return names;
}

// The widths add up to 180 mm, the printable width of an A4 page with 15 mm margins.

const ReportDesigner& designerDRNiver() {
    static const ReportDesigner designer{QStringLiteral("DRNiver"),
                                         QStringLiteral("TBRelNiver"),
                                         QStringLiteral("ANIVERSARIANTES DO MÊS"),
                                         1,
                                         {{QStringLiteral("Membro"), 70},
                                          {QStringLiteral("CIDADE"), 30},
                                          {QStringLiteral("OndeCongrega"), 44},
                                          {QStringLiteral("Dia1"), 10},
                                          {QStringLiteral("Mes1"), 26}}};
    return designer;
}

const ReportDesigner& designerDRCasamentos() {
    static const ReportDesigner designer{QStringLiteral("DRCasamentos"),
                                         QStringLiteral("TBRelNiver"),
                                         QStringLiteral("ANIVERSÁRIOS DE CASAMENTO"),
                                         0,
                                         {{QStringLiteral("Membro"), 56},
                                          {QStringLiteral("CIDADE"), 52},
                                          {QStringLiteral("OndeCongrega"), 38},
                                          {QStringLiteral("Dia1"), 10},
                                          {QStringLiteral("Mes1"), 24}}};
    return designer;
}

const ReportDesigner& designerDRMembros() {
    static const ReportDesigner designer{QStringLiteral("DRMembros"),
                                         QStringLiteral("TBRelMembros"),
                                         QStringLiteral("MEMBROS DA IGREJA"),
                                         1,
                                         {{QStringLiteral("Membro"), 64},
                                          {QStringLiteral("CIDADE"), 36},
                                          {QStringLiteral("OndeCongrega"), 32},
                                          {QStringLiteral("Celular"), 30},
                                          {QStringLiteral("Professo"), 18}}};
    return designer;
}

const ReportDesigner& designerDRLista() {
    static const ReportDesigner designer{
        QStringLiteral("DRLista"),
        QStringLiteral("TBRelLista"),
        QStringLiteral("LISTA DE PRESENÇA"),
        1,
        {{QStringLiteral("Membro"), 80}, {QStringLiteral("Assinatura"), 100}},
        false,
        false,
        7.5};
    return designer;
}

const ReportDesigner& designerDRDados() {
    static const ReportDesigner designer{
        QStringLiteral("DRDados"),
        QStringLiteral("TBRelDados"),
        QStringLiteral("DADOS DE MEMBRO"),
        2,
        {{QStringLiteral("Membro"), 76}, {QStringLiteral("Dados"), 104}},
        true,
        false};
    return designer;
}

}  // namespace velorina
