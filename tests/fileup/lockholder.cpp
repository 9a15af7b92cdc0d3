// Test helper: holds a table open exclusively, as another running program would, until its
// standard input closes. Prints "locked" once the table is held.
#include "store/table.h"

#include <QCoreApplication>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    korvex::store::Table table;
    table.setTableName(QString::fromLocal8Bit(argv[1]));
    table.setOpenMode(korvex::store::Table::OpenMode::Exclusive);
    try {
        table.open();
    } catch (const korvex::store::DbError& e) {
        std::cout << "failed " << e.what() << std::endl;
        return 1;
    }
    std::cout << "locked" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    table.close();
    return 0;
}
