// pellorin_database: lays down the empty test database of a program folder.
//
//   pellorin_database <program folder>
#include "common/ClientDatabase.h"
#include "platform/AppPath.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pellorin_database <program folder>\n");
        return 2;
    }
    pellorin::SetAppPath(QString::fromLocal8Bit(argv[1]));
    const QString file = pellorin::ClientDatabaseFile();
    QFile::remove(file);
    const bool ok = pellorin::OpenClientDatabase();
    pellorin::CloseClientDatabase();
    if (!ok) std::fprintf(stderr, "pellorin_database: cannot create %s\n", qPrintable(file));
    return ok ? 0 : 1;
}
