#pragma once

#include <QString>
#include <QStringList>

namespace korvex::test {

// Every entry below folder, hidden ones too, as sorted relative paths; folders end with '/'.
QStringList treeOf(const QString& folder);

// The data part of an application folder as the installation makes it from the lists kept as
// text in listsSource: Databases/ and Lists/ with every folder and file.
QStringList expectedDataTree(const QString& listsSource);

// The text files of one kind of list in listsSource ("Standardlists" or "Source lists").
QStringList listSources(const QString& listsSource, const QString& kind);

// Reads a list text file: its header and rows of tab-separated fields, comments skipped.
struct ListText {
    QStringList columns;
    QList<QStringList> rows;
};
ListText readListText(const QString& path);

} // namespace korvex::test
