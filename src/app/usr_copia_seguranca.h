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

  private:
    void loadCopies();
    QString churchName();
    // Asks, restores and, when done, returns to the login on the restored database.
    void restore(const QString& copy, const DatabaseInspection& inspection);
    // The server named in velorina.ini, or null after the user was told why there is none.
    std::unique_ptr<Connection> openServer();

    std::vector<KnownCopy> copies_;
};

}  // namespace velorina
