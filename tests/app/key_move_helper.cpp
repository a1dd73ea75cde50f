// Moves the database file of a program folder to a church key of its own, as the first
// login does (slots at the tests' low cost for every user whose password the file keeps in
// clear), for a test that kills it at random moments:
//   velorina-key-move-helper FOLDER
// Exits 0 when the move was made, 1 otherwise.
#include "scenario/scenario_church_key.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        return 2;
    }
    return velorina::testing::keyDatabaseLikeFirstLogin(QString::fromLocal8Bit(argv[1])).isEmpty()
               ? 1
               : 0;
}
