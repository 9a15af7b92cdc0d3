#pragma once

#include <QString>
#include <QtGlobal>

namespace korvex::checklists {

// What the checklist windows keep for the whole program run. Whoever lives that long (the main
// window) owns one and hands it to every editor it opens.
struct ChecklistSession {
    // The Key the next new row of the open list takes; written just before a row is added.
    qint32 insertPosition = 1;
    // Once a source list has been seen, "Open source" stays offered for the rest of the run.
    bool sourceListsFound = false;
};

// The folders the checklist windows work in. Paths use '/'.
struct ListFolders {
    QString databases;     // holds the template Glist
    QString standardLists; // where every checklist file dialog starts
    QString sourceLists;   // the ready-made source lists
};

} // namespace korvex::checklists
