// Writes the database a new installation ships with, unless one is already there.
#include "data/data_store.h"
#include "data/fresh_schema.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: velorina-newdb CAMINHO/BDAROLVASTRA.mdb\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (QFileInfo::exists(path)) {
        return 0;  // an existing database is never replaced
    }
    // The fresh database holds no one's data and is not enciphered: at the first login it
    // is written afresh under the church's own key.
    const QString password;
    QString reason;
    if (!velorina::createFreshDatabase(path, password, QDate::currentDate(), &reason)) {
        std::fprintf(stderr, "velorina-newdb: %s\n", reason.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
