#include "data/search_indexes.h"

namespace velorina {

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
    };
    return statements;
}

}  // namespace velorina
