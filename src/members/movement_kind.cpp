/*
 * Describes each kind of movement the movements screen records: which controls show it, which
 * members it may be applied to, and what it writes on the member's row. movementKinds holds one
 * static table; movementKind picks an entry from it, and offeredMembers narrows that entry's
 * member condition. standingWrites turns a kind and its input texts into column and value pairs,
 * taking from the table whether the year is written. movementMessage gives the text shown
 * afterwards.
 */
#include "members/movement_kind.h"

#include <algorithm>
#include <stdexcept>

namespace velorina {
namespace {

// Shared by the transfer, exclusion and separate-roll kinds, which apply to any active member.
const QString kActive = QStringLiteral("Ativo = 'SIM'");
// The date caption of Frame3 for the exclusion, separate-roll and separate-roll exclusion kinds;
// death, discipline and restoration have their own.
const QString kFrame3Date = QStringLiteral("Data.........................");

}  // namespace

// The two trailing flags are writesYear and officerLeavesOffice, true and false where left out.
// Transfer, exclusion and separate roll write the year and end the officer record; death ends it
// without the year; the separate-roll exclusion, discipline and restoration do neither.
const std::vector<MovementKind>& movementKinds() {
    // Each list leaves out whoever already has the standing its kind records; the profession
    // list also leaves out the deceased: a profession must never bring one back.
    static const std::vector<MovementKind> kinds{
        {Movement::Profession, QStringLiteral("Option1"), QStringLiteral("CBMembroProfesso"),
         QStringLiteral("professo = 'NÃO' and coalesce(falecido, '') <> '1'"),
         QStringLiteral("Frame2"), QStringLiteral("DTPicker1"), QStringLiteral("Text1"),
         QStringLiteral("Data da Profissão de Fé e Batismo")},
        {Movement::Transfer, QStringLiteral("Option2"), QStringLiteral("CBMembroTransferência"),
         kActive, QStringLiteral("Frame5"), QStringLiteral("DTPArrolamento"),
         QStringLiteral("txtAta"), QStringLiteral("Data expedição de Carta  de Transferência..."),
         true, true},
        {Movement::Exclusion, QStringLiteral("Option3"), QStringLiteral("CbMembroExclusão"),
         kActive, QStringLiteral("Frame3"), QStringLiteral("DTPicker2"), QStringLiteral("Text2"),
         kFrame3Date, true, true},
        {Movement::SeparateRoll, QStringLiteral("Option3"), QStringLiteral("CbMembroExclusão"),
         kActive, QStringLiteral("Frame3"), QStringLiteral("DTPicker2"), QStringLiteral("Text2"),
         kFrame3Date, true, true},
        {Movement::Reactivation, QStringLiteral("Option4"), QStringLiteral("CBMembroInativo"),
         QStringLiteral("Ativo = 'NÃO'"), QStringLiteral("Frame4"), QStringLiteral("DTPicker3"),
         QStringLiteral("Text4"),
         QStringLiteral("Data da Reativação de Membro........................")},
        {Movement::ExclusionFromSeparateRoll, QStringLiteral("Option7"),
         QStringLiteral("CBMembroRol"),
         QStringLiteral(
             "Ativo = 'NÃO' and RolSeparado = 'SIM' and coalesce(excluido, '') <> 'SIM'"),
         QStringLiteral("Frame3"), QStringLiteral("DTPicker2"), QStringLiteral("Text2"),
         kFrame3Date, false},
        {Movement::Death, QStringLiteral("Option8"), QStringLiteral("CbMembroExclusão"),
         QStringLiteral("Ativo = 'SIM' and coalesce(falecido, '') <> '1'"),
         QStringLiteral("Frame3"), QStringLiteral("DTPicker2"), QStringLiteral("Text2"),
         QStringLiteral("Data do Falecimento"), false, true},
        {Movement::Discipline, QStringLiteral("Option10"), QStringLiteral("CbMembroExclusão"),
         QStringLiteral("Ativo = 'SIM' and coalesce(disciplina, '') <> '1'"),
         QStringLiteral("Frame3"), QStringLiteral("DTPicker2"), QStringLiteral("Text2"),
         QStringLiteral("Data da Disciplina"), false},
        {Movement::Restoration, QStringLiteral("Option12"), QStringLiteral("CbMembroExclusão"),
         QStringLiteral("Ativo = 'SIM' and Disciplina = '1'"), QStringLiteral("Frame3"),
         QStringLiteral("DTPicker2"), QStringLiteral("Text2"), QStringLiteral("Data da Disciplina"),
         false},
    };
    // Built once, on the first call; callers keep references into it.
    return kinds;
}

QString offeredMembers(const MovementKind& kind) {
    // The parentheses make the added "and" bind to the whole condition. Nulls are dropped from the
    // subquery because "not in" over a list holding a null matches no row, so no member would be
    // offered. "Ativo = 'SIM'" becomes "(Ativo = 'SIM') and Codigo not in (...)".
    return QStringLiteral(
               "(%1) and Codigo not in (Select CodigoMembro from TBAnonimizacoes "
               "where CodigoMembro is not null)")
        .arg(kind.members);
}

const MovementKind& movementKind(Movement movement) {
    // Each of the nine enumerators has an entry, so the throw is reached only for a value from
    // outside them; exclusion and separate roll share controls but are still told apart by
    // movement.
    const auto& kinds = movementKinds();
    const auto found = std::find_if(kinds.begin(), kinds.end(), [movement](const MovementKind& k) {
        return k.movement == movement;
    });
    if (found == kinds.end()) {
        throw std::out_of_range("unknown movement");
    }
    return *found;
}

std::vector<StandingWrite> standingWrites(Movement movement, const MovementInputs& in) {
    const QString yes = QStringLiteral("SIM");
    const QString no = QStringLiteral("NÃO");
    // The writes keep the order they are put in, with Ano last when written. A transfer gives
    // seven columns, Transferido to falecido, then Ano from in.year: eight in all.
    std::vector<StandingWrite> writes;
    auto put = [&writes](const char16_t* column, const QString& value) {
        writes.push_back({QString::fromUtf16(column), value});
    };
    switch (movement) {
        case Movement::Profession:
            put(u"Professo", yes);
            put(u"DataProfesso", in.date);
            put(u"AtaProfesso", in.minute);
            put(u"falecido", QStringLiteral("0"));
            break;
        case Movement::Transfer:
            put(u"Transferido", yes);
            put(u"DataTransferecia", in.date);
            put(u"AtaTransferencia", in.minute);
            put(u"Destino", in.destination);
            // Ativo and contagem change together: leaving the roll sets "NÃO" and "0",
            // reactivation "SIM" and "1", as a new member is registered with.
            put(u"Ativo", no);
            put(u"contagem", QStringLiteral("0"));
            put(u"falecido", QStringLiteral("0"));
            break;
        case Movement::Exclusion:
        case Movement::ExclusionFromSeparateRoll:
            put(u"excluido", yes);
            put(u"DataExclusão", in.date);
            put(u"AtaExclusão", in.minute);
            put(u"Ativo", no);
            put(u"contagem", QStringLiteral("0"));
            put(u"falecido", QStringLiteral("0"));
            break;
        case Movement::SeparateRoll:
            put(u"RolSeparado", yes);
            put(u"DataRol", in.date);
            put(u"AtaRol", in.minute);
            put(u"Ativo", no);
            put(u"contagem", QStringLiteral("0"));
            put(u"falecido", QStringLiteral("0"));
            break;
        case Movement::Reactivation:
            put(u"excluido", no);
            put(u"Ativo", yes);
            put(u"contagem", QStringLiteral("1"));
            put(u"falecido", QStringLiteral("0"));
            break;
        // A death is written as an exclusion with falecido "1" and no minute; the profession
        // kind's condition then never offers that member.
        case Movement::Death:
            put(u"excluido", yes);
            put(u"DataExclusão", in.date);
            put(u"Ativo", no);
            put(u"contagem", QStringLiteral("0"));
            put(u"falecido", QStringLiteral("1"));
            break;
        // Discipline and restoration leave Ativo alone; they change only the discipline flag, its
        // minute and the date, which goes to DataExclusão.
        case Movement::Discipline:
            put(u"DataExclusão", in.date);
            put(u"disciplina", QStringLiteral("1"));
            put(u"AtaDisciplina", in.minute);
            break;
        case Movement::Restoration:
            put(u"DataExclusão", in.date);
            put(u"disciplina", QStringLiteral("0"));
            put(u"AtaDisciplina", in.minute);
            break;
    }
    if (movementKind(movement).writesYear) {
        put(u"Ano", in.year);
    }
    return writes;
}

QString movementMessage(Movement movement, const QString& name) {
    switch (movement) {
        case Movement::Profession:
            return QStringLiteral(" Registro da Profissão de Fé do ") + name +
                   QStringLiteral(" efetuado com sucesso");
        case Movement::Transfer:
            return QStringLiteral("Transferência do ") + name +
                   QStringLiteral(" efetuada com sucesso");
        case Movement::Exclusion:
            return QStringLiteral("Exclusão do ") + name + QStringLiteral(" efetuada com sucesso");
        case Movement::SeparateRoll:
            return QStringLiteral("Colocado  ") + name + QStringLiteral(" em Rol em Separado.");
        case Movement::Reactivation:
            return QStringLiteral("Reativação do ") + name +
                   QStringLiteral(" efetuada com sucesso");
        case Movement::ExclusionFromSeparateRoll:
            return QString();
        case Movement::Death:
            return QStringLiteral("Registro do falecimento do ") + name +
                   QStringLiteral(" efetuado com sucesso");
        case Movement::Discipline:
            return QStringLiteral("Registro da disciplina do ") + name +
                   QStringLiteral(" efetuado com sucesso");
        case Movement::Restoration:
            return QStringLiteral("Restauração do Membro ") + name +
                   QStringLiteral(" efetuada com sucesso");
    }
    // Every case above returns, so this is reached only for a value outside the enumerators.
    return QString();
}

}  // namespace velorina
