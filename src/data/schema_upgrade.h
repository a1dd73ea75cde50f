#pragma once

#include <QDate>
#include <QStringList>

#include <optional>

namespace velorina {

class DataStore;
class Connection;
class WriteUnit;

// The upgrade procedures that bring an older database up to the current tables. Each issues
// its fixed statements in order, ignoring every error, so running one again changes nothing.
class SchemaUpgrade {
  public:
    explicit SchemaUpgrade(DataStore& store) : store_(store) {}

    void AtualizaJunta();
    void AtualizaPastores();
    void AtualizaMembros();
    void AtualizaCongregacoes();
    void AtualizaFalecido();
    void AtualizaInstrucao();
    void AtualizaIgrejas();
    void AtualizaMeses();
    void AtualizaEstatistica();  // the statistics sheet's figures per year and its printout
    // The member's form and date of admission, and the history of movements: when the file
    // has no history yet it is created, and every member without an admission row gets the
    // rows his roll dates tell (see fillMissingHistory), in one unit of work (all or
    // nothing). A file whose every member has his admission is only read.
    void AtualizaMovimentos();
    // Ties each officer record to its member by the member's code. The first run on a file
    // also trims the blanks around stored member, pastor and officer names and links the
    // officer rows whose name belongs to exactly one member; a shared name stays unlinked.
    void AtualizaOficiais();
    // The internal societies: their members by member code, their boards and departments
    // per year, and the staging table of a society's member list.
    void AtualizaSociedades();
    // The staging table of the whole roll's printout.
    void AtualizaRol();
    // The record of the members whose personal data were erased on their request.
    void AtualizaAnonimizacoes();
    // The wording of the church's letters and certificates, and the table they print from.
    void AtualizaDocumentos();
    // The members' photos with their consent, the church's card-signing key (sealed under
    // the church key) and the public keys of the churches whose cards this copy checks.
    void AtualizaCarteirinhas();
    // The Sunday school's classes, teachers, students, enrolments, lessons and attendance,
    // and the staging table of its printouts.
    void AtualizaEscolaDominical();
    // The members' consent to receive messages, the log of the messages sent, and the
    // settings of the church's e-mail account.
    void AtualizaComunicacao();
    // The minutes book: the minutes of the council, the deacons' board and the general
    // assembly, who was present at each, the quorum rule of each body, and the staging table
    // of its printouts. The minute numbers already typed on movements and boards stay as
    // they are: a number no minute bears reads as a minute not recorded.
    void AtualizaAtas();
    // The indexes of searchIndexStatements(), on a file made before they existed.
    void AtualizaIndices();
    void runAll();  // every procedure above, in this order

    // Makes sure the years table holds the year ten years after today.
    void keepYearsAhead(const QDate& today);

    // The statements each procedure issues (exposed for tests and tools).
    static const QStringList& juntaStatements();
    static const QStringList& pastoresStatements();
    static const QStringList& membrosStatements();
    static const QStringList& congregacoesStatements();
    static const QStringList& falecidoStatements();
    static const QStringList& instrucaoStatements();
    static const QStringList& igrejasStatements();
    static const QStringList& mesesStatements();
    static const QStringList& estatisticaStatements();
    static const QStringList& admissaoStatements();
    static const QStringList& movimentosStatements();
    static const QStringList& oficiaisStatements();
    static const QStringList& sociedadesStatements();
    static const QStringList& rolStatements();
    static const QStringList& anonimizacoesStatements();
    static const QStringList& documentosStatements();
    static const QStringList& carteirinhasStatements();
    static const QStringList& escolaDominicalStatements();
    static const QStringList& comunicacaoStatements();
    static const QStringList& atasStatements();

    // Trims the names and links the officer rows to their members, as the first run of
    // AtualizaOficiais does; for a database just filled from another file. Throws DbError.
    static void tidyNamesAndLinkOfficers(Connection& connection);

  private:
    void run(const QStringList& statements);
    bool begin(std::optional<WriteUnit>& unit);

    DataStore& store_;
};

}  // namespace velorina
