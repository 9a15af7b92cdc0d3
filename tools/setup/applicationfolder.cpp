/*
 * Fills an application folder with the tables, settings, logo, calendar identity and lists it
 * lacks. makeApplicationFolder works from the folders inwards, tests for each item before making
 * it, and collects the paths of new files. Text lists are read by readListFile, checked against
 * the table layout, and only then turned into tables by fillTable. Errors of the store and
 * calendar code are converted to SetupError, so callers have one type to catch. A run that fails
 * midway keeps what it finished, and the next run continues from there.
 */
#include "applicationfolder.h"

#include "calendar/calendarerror.h"
#include "calendar/folderidentity.h"
#include "listfile.h"
#include "logo.h"
#include "setuperror.h"
#include "store/catalogue.h"
#include "store/table.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <functional>

namespace korvex::setup {

namespace {

// An entry counts as present in any letter case, as the programs find it.
bool present(const QString& folder, const QString& name) {
    return QFileInfo::exists(store::resolveFile(folder, name));
}

void makeFolder(const QString& path) {
    // mkpath also makes missing parents and succeeds if the folder already exists, so repeated
    // runs pass.
    if (!QDir().mkpath(path))
        throw SetupError{QStringLiteral("Cannot make the folder %1").arg(path)};
}

// QSaveFile writes to a temporary file and puts it at path only on commit(). If write returns
// false, commit() is not reached and nothing appears at path, so a later run does not mistake a
// partial file for a finished one.
void writeFile(const QString& path, const std::function<bool(QIODevice&)>& write) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !write(file) || !file.commit())
        throw SetupError{QStringLiteral("Cannot write %1: %2").arg(path, file.errorString())};
}

// Turns a text field into the value to store. Only Boolean fields are interpreted, in any letter
// case: "YES" and "1" give true. An empty Boolean gives an invalid QVariant, meaning no value,
// which is distinct from false.
QVariant fieldValue(const store::FieldDef& field, const QString& text, const QString& where) {
    if (field.type != store::FieldType::Boolean)
        return text;
    const QString word = text.toLower();
    if (word == QLatin1String("yes") || word == QLatin1String("true") || word == QLatin1String("1"))
        return true;
    if (word == QLatin1String("no") || word == QLatin1String("false") || word == QLatin1String("0"))
        return false;
    if (word.isEmpty())
        return {};
    throw SetupError{QStringLiteral("%1: \"%2\" is not Yes or No").arg(where, text)};
}

// Every column of list must be a field of defs; checked before a table is made.
void checkColumns(const store::TableDefs& defs, const ListFile& list) {
    // fillTable uses the result of fieldIndex as an index without testing it, so a list has to
    // pass here first.
    for (const QString& column : list.columns) {
        if (defs.fieldIndex(column) < 0)
            throw SetupError{QStringLiteral("%1: unknown column \"%2\"").arg(list.path, column)};
    }
}

// Appends the rows of list to the closed, empty table at path as one transaction. With
// numberKeys the field Key counts the rows from 1. A table left half filled is deleted.
void fillTable(const QString& path, const store::TableDefs& defs, const ListFile& list,
               bool numberKeys) {
    store::Table table;
    table.setTableName(path);
    // Names the place for error messages: the file at first, then the line of the row being added.
    QString where = list.path;
    try {
        table.open();
        table.lockTable();
        for (int r = 0; r < list.rows.size(); ++r) {
            where = QStringLiteral("%1, line %2").arg(list.path).arg(list.lineNumbers[r]);
            table.append();
            // r counts from 0, so the first row gets Key 1.
            if (numberKeys)
                table.setValue(QStringLiteral("Key"), r + 1);
            for (int c = 0; c < list.columns.size(); ++c) {
                const store::FieldDef& field = defs.fields[defs.fieldIndex(list.columns[c])];
                table.setValue(field.name, fieldValue(field, list.rows[r][c], where));
            }
            table.post();
        }
        table.unlockTable();
        table.close();
    } catch (...) {
        // The table is closed before it is deleted. Removing it matters because the next run would
        // find the file present and skip the list for good.
        try {
            table.close();
            table.deleteTable();
        } catch (const store::DbError&) {
            // The first failure is the one to report.
        }
        // Rethrows the original failure to sort it by type. A DbError gains the file and line;
        // anything else, such as the SetupError from fieldValue that already names its place,
        // passes through unchanged.
        try {
            throw;
        } catch (const store::DbError& e) {
            throw SetupError{QStringLiteral("%1: %2").arg(where, e.message())};
        }
    }
}

// Sorted by name, so lists are installed and reported in a stable order. A folder that does not
// exist gives an empty result, not an error.
QStringList listSources(const QString& folder) {
    QStringList paths;
    const QFileInfoList entries =
        QDir(folder).entryInfoList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    for (const QFileInfo& entry : entries)
        paths.append(entry.filePath());
    return paths;
}

} // namespace

QStringList makeApplicationFolder(const QString& appFolder, const QString& listsSource,
                                  FolderKind kind) {
    const QDir app(appFolder);
    const QString databases = app.filePath(QStringLiteral("Databases"));
    const QString standardLists = app.filePath(QStringLiteral("Lists/Standardlists"));
    const QString sourceLists = app.filePath(QStringLiteral("Lists/Source lists"));
    QStringList made;
    const auto note = [&](const QString& path) { made.append(app.relativeFilePath(path)); };

    // Folders are made without being noted, so the returned list names files only.
    for (const QString& folder : {databases, standardLists, sourceLists})
        makeFolder(folder);

    try {
        const std::pair<QString, store::TableDefs> tables[] = {
            {store::tables::Schedule, store::layouts::schedule()},
            {store::tables::ScheduleTemp, store::layouts::scheduleTemp()},
            {store::tables::Glist, store::layouts::glist()},
        };
        for (const auto& [name, defs] : tables) {
            if (store::createTableIfMissing(databases, name, defs))
                note(store::resolveFile(databases, name + QStringLiteral(".DAT")));
        }
    } catch (const store::DbError& e) {
        throw SetupError{
            QStringLiteral("Cannot make the tables in %1: %2").arg(databases, e.message())};
    }

    if (!present(databases, QStringLiteral("Korvex.ini"))) {
        const QString path = QDir(databases).filePath(QStringLiteral("Korvex.ini"));
        // The count is 9 characters for "[Company]" plus two line ends of 2 each, 13 in all; a
        // short write therefore counts as a failure.
        writeFile(path, [](QIODevice& out) { return out.write("[Company]\r\n\r\n") == 13; });
        note(path);
    }
    if (!present(databases, QStringLiteral("Logo.bmp"))) {
        const QString path = QDir(databases).filePath(QStringLiteral("Logo.bmp"));
        const QImage logo = placeholderLogo();
        // The format is named because a device, unlike a file name, has no extension to derive it
        // from.
        writeFile(path, [&logo](QIODevice& out) { return logo.save(&out, "BMP"); });
        note(path);
    }

    // The identity that the folder's calendar gives its UIDs, made now so that a user who may
    // only read the folder can export the calendar too.
    try {
        // Stays false for a Template, where the call is skipped, and then nothing is noted.
        bool identityMade = false;
        if (kind == FolderKind::Application)
            calendar::folderIdentity(databases, &identityMade);
        if (identityMade)
            note(QDir(databases).filePath(calendar::IdentityFileName));
    } catch (const calendar::CalendarError& e) {
        throw SetupError{e.message()};
    }

    const QString listsFrom[] = {QDir(listsSource).filePath(QStringLiteral("Standardlists")),
                                 QDir(listsSource).filePath(QStringLiteral("Source lists"))};
    // Both source folders must hold at least one list, even if every list is already installed.
    // The check runs before the first list is made.
    if (listSources(listsFrom[0]).isEmpty() || listSources(listsFrom[1]).isEmpty())
        throw SetupError{QStringLiteral("No lists to install in %1").arg(listsSource)};

    for (const QString& source : listSources(listsFrom[0])) {
        // completeBaseName() drops only the last suffix, so "A.b.tsv" becomes "A.b.DAT".
        const QString fileName = QFileInfo(source).completeBaseName() + QStringLiteral(".DAT");
        if (present(standardLists, fileName))
            continue;
        // Reading and checking come before the table is created, so a faulty list leaves no empty
        // table behind that would count as present next time.
        const ListFile list = readListFile(source);
        const QString path = QDir(standardLists).filePath(fileName);
        const store::TableDefs defs = store::layouts::checklistFields();
        checkColumns(defs, list);
        try {
            store::createChecklistFile(path, defs.fields);
        } catch (const store::DbError& e) {
            throw SetupError{QStringLiteral("Cannot make %1: %2").arg(path, e.message())};
        }
        fillTable(path, defs, list, true);
        note(path);
    }

    // Same steps as for the standard lists, but with the source list layout and without numbered
    // keys.
    for (const QString& source : listSources(listsFrom[1])) {
        const QString name = QFileInfo(source).completeBaseName();
        if (present(sourceLists, name + QStringLiteral(".DAT")))
            continue;
        const ListFile list = readListFile(source);
        const QString path = QDir(sourceLists).filePath(name + QStringLiteral(".DAT"));
        const store::TableDefs defs = store::layouts::sourceList();
        checkColumns(defs, list);
        try {
            // Takes the name without its extension. The result can be ignored, because present()
            // has already ruled out an existing table.
            store::createTableIfMissing(sourceLists, name, defs);
        } catch (const store::DbError& e) {
            throw SetupError{QStringLiteral("Cannot make %1: %2").arg(path, e.message())};
        }
        fillTable(path, defs, list, false);
        note(path);
    }
    return made;
}

} // namespace korvex::setup
