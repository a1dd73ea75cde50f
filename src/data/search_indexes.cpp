#include "data/search_indexes.h"

namespace velorina {

// A member's history and society rows are read, rewritten and deleted by the member's
// code whenever the member is registered, altered or deleted: without these indexes each
// of those writes would read the whole history.
QString historyIndexStatement() {
    return QStringLiteral(
        "CREATE INDEX IF NOT EXISTS TBMovimentos_Membro ON TBMovimentos (CodigoMembro)");
}

QString societyRollIndexStatement() {
    return QStringLiteral(
        "CREATE INDEX IF NOT EXISTS TBSociedadeMembros_Membro ON "
        "TBSociedadeMembros (CodigoMembro)");
}

const QStringList& searchIndexStatements() {
    // Registering a member looks for the stored members of the typed name, blanks around
    // the stored name aside ("trim(Membro) = ?"); the index holds that very expression.
    static const QStringList statements{
        QStringLiteral("CREATE INDEX IF NOT EXISTS TBMembros_NomeAparado ON TBMembros "
                       "(trim(Membro))"),
        // The statistics read each member's sex through this narrow index rather than the
        // pages of the roll.
        QStringLiteral("CREATE INDEX IF NOT EXISTS TBMembros_CodigoSexo ON TBMembros "
                       "(Codigo, Sexo)"),
        // The screens that offer or count the members (the member boxes, the roll, the
        // movements, the officers, the council) read these few columns of every member;
        // read from this narrow index instead of the pages of the roll, a large roll is read
        // in a fraction of the pages. The code comes first: each entry is told from the
        // others by it alone, so the order of the texts after it never matters.
        QStringLiteral("CREATE INDEX IF NOT EXISTS TBMembros_Escolha ON TBMembros "
                       "(Codigo, Ativo, Membro, registro, Dia1, Mes1, Ano1, Sexo, Professo, "
                       "OndeCongrega, falecido, excluido, Transferido, RolSeparado, disciplina)"),
        historyIndexStatement(),
        societyRollIndexStatement(),
    };
    return statements;
}

}  // namespace velorina
