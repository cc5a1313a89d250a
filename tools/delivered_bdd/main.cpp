// make_delivered_bdd PATH: writes a new store database at PATH, replacing the
// file of an earlier build.
#include "store/delivered_database.h"

#include <QFile>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_delivered_bdd PATH\n");
        return 2;
    }
    const QString path = QFile::decodeName(argv[1]);
    QFile::remove(path);
    const kestrane::Status created = kestrane::store::createDatabase(path);
    if (!created) {
        std::fprintf(stderr, "%s\n", qPrintable(created.message()));
        return 1;
    }
    return 0;
}
