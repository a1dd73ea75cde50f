#include "data/search_indexes.h"

namespace velorina {

const QStringList& searchIndexStatements() {
    // Registering a member looks for the stored members of the typed name, blanks around
    // the stored name aside ("trim(Membro) = ?"); the index holds that very expression.
    static const QStringList statements{
        QStringLiteral("CREATE INDEX IF NOT EXISTS TBMembros_NomeAparado ON TBMembros "
                       "(trim(Membro))"),
    };
    return statements;
}

}  // namespace velorina
