/*
 * Defines the printed list of a society's members: the fixed DRSociedade designer and the rows
 * staged for it.
 */
#include "societies/society_report.h"

#include "registers/phone_number.h"
#include "reports/report_designer.h"

namespace velorina {

const ReportDesigner& designerDRSociedade() {
    // Built once. Its five columns match the five cells of the caption row and of each member row.
    static const ReportDesigner designer{.name = QStringLiteral("DRSociedade"),
                                         .table = QStringLiteral("TBRelSociedade"),
                                         .caption = QStringLiteral("MEMBROS DA SOCIEDADE INTERNA"),
                                         .columns = {{QStringLiteral("Membro"), 62},
                                                     {QStringLiteral("Registro"), 18},
                                                     {QStringLiteral("OndeCongrega"), 34},
                                                     {QStringLiteral("Celular"), 30},
                                                     {QStringLiteral("Cargo"), 36}},
                                         .fileName = QStringLiteral("sociedade")};
    return designer;
}

std::vector<StagingRow> societyReportRows(const ChurchHeader& header, const QString& society,
                                          const QString& year,
                                          const std::vector<SocietyListMember>& members) {
    // Six header rows (a blank, the four church levels, a blank), then four title rows, the
    // captions and the underscore rule. That makes twelve rows before the members, so three
    // members give fifteen rows.
    std::vector<StagingRow> rows{{QString()},          {header.nacional}, {header.sinodo},
                                 {header.presbiterio}, {header.igreja},   {QString()}};
    rows.push_back({QStringLiteral("SOCIEDADE: ") + society});
    rows.push_back({QStringLiteral("Total de Membros: %1").arg(members.size())});
    rows.push_back({QStringLiteral("Diretoria de ") + year});
    rows.push_back({QString()});
    rows.push_back({QStringLiteral("NOME DO MEMBRO"), QStringLiteral("ROL"),
                    QStringLiteral("CONGREGA"), QStringLiteral("CELULAR"),
                    QStringLiteral("CARGO")});
    rows.push_back(
        {underscores(41), underscores(10), underscores(22), underscores(20), underscores(24)});
    for (const SocietyListMember& member : members) {
        rows.push_back(
            {member.name, member.roll, member.place, printedPhone(member.mobile), member.post});
    }
    return rows;
}

}  // namespace velorina
