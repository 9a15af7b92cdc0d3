#pragma once

#include <QObject>
#include <QString>

namespace korvex::store {
class Table;
}
namespace korvex::platform {
class Dialogs;
}

namespace korvex::checklists {

// The source list window without its window: picks a source list, opens it shared in its
// stored order, and copies the "Check" of its current row into the editor's open list, where
// the row order numbers it like any other new row. Engine errors show in the error box.
class SourceList : public QObject {
    Q_OBJECT
public:
    SourceList(store::Table& source, platform::Dialogs& dialogs, const QString& sourceListsFolder,
               QObject* parent = nullptr);

    // "Open source": the editor's open-list handle, which copies go into.
    void setTarget(store::Table* list) { m_target = list; }
    // The window became active: without an open source list, asks for one. A file without a
    // "Check" field is refused at once.
    void activate();
    // A double click on a row: copies its "Check" into the open list as a new row.
    void copyCurrent();
    // Exit: closes the source list, so the next activation asks again.
    void exit();

    bool isOpen() const;

private:
    store::Table& m_source;
    platform::Dialogs& m_dialogs;
    QString m_folder;
    store::Table* m_target = nullptr;
};

} // namespace korvex::checklists
