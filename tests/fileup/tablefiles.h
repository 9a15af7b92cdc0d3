#pragma once

#include "files.h"

#include "store/definitions.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace korvex::test {

// Layout of the tables below: "Name" text and "Due" date.
extern const QString Name;
store::TableDefs nameLayout();

// Tables for the updater's tests, one row per name.
void makeCurrentTable(const QString& path, const QStringList& names);
void makeOldTable(const QString& path, const QStringList& names);
// An old-format table whose upgrade fails.
void makeBrokenOldTable(const QString& path);

// The names of a table's rows, read through a fresh handle; throws DbError when it won't open.
QStringList namesIn(const QString& path);
// The store's error code when opening the table, 0 when it opens.
int openError(const QString& path);

} // namespace korvex::test
