#pragma once

#include "app/database_copies.h"
#include "app/screen.h"

#include <memory>
#include <vector>

namespace velorina {

class Connection;

// The backup screen: a copy of the database to a folder the secretary chooses (a pen drive
// first), the list of the copies the program knows of, and the restore of one of them or
// of a copy chosen as a file, and gives the church a new key and recovery code. It also moves the
// church to the server named in velorina.ini and back: the file's data sent to an empty server, and
// the server's data saved as a file.
class UsrCopiaSeguranca : public Screen {
  public:
    explicit UsrCopiaSeguranca(ProgramContext& context);

    void Form_Load();
    void LstCopias_Click();
    void cmdCopiarAgora_Click();
    void cmdRestaurar_Click();
    void cmdRestaurarArquivo_Click();
    void cmdFechar_Click();
    void cmdEnviarServidor_Click();
    void cmdCopiarServidor_Click();
    void cmdTrocarChave_Click();
    // Every page of the database checked by the engine, with a progress bar.
    void cmdConferirBanco_Click();
    // The copy that does not open with this computer's key, restored with the recovery code
    // typed in FrameCodigo.
    void cmdRestaurarComCodigo_Click();
    void cmdCancelarCodigo_Click();
    // The recovery sheet printed again, once the user retyped their password.
    void cmdImprimirFolha_Click();

  private:
    void loadCopies();
    QString churchName();
    // Asks, restores and, when done, returns to the login on the restored database.
    void restore(const QString& copy, const DatabaseInspection& inspection);
    // The server named in velorina.ini, or null after the user was told why there is none.
    std::unique_ptr<Connection> openServer();

    // Asks for the recovery code of a copy this computer's key does not open.
    void askRecoveryCode(const QString& copy, DatabaseCondition condition);

    std::vector<KnownCopy> copies_;
    QString codeCopy_;  // the copy the recovery code is asked for
};

}  // namespace velorina
