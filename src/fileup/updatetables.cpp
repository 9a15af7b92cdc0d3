#include "fileup/updatetables.h"

#include "platform/dialogs.h"
#include "store/catalogue.h"
#include "store/table.h"

namespace korvex::fileup {

bool UpdateTables(const QString& folder, platform::Dialogs& dialogs) {
    store::Table dbRep;
    const QStringList entries = store::tableFiles(folder);
    for (const QString& path : entries) {
        dbRep.setTableName(path);
        try {
            dbRep.open();
        } catch (const store::DbError& openFailure) {
            // Only an older format is ours to mend; locked, foreign or damaged entries stay
            // as they are.
            if (openFailure.code() == store::ErrorCode::NotCorrectVersion) {
                try {
                    dbRep.upgradeTable();
                } catch (const store::DbError& upgradeFailure) {
                    dialogs.error(upgradeFailure.message());
                    return false;
                }
            }
        }
        if (dbRep.isOpen())
            dbRep.close();
    }
    return true;
}

} // namespace korvex::fileup
