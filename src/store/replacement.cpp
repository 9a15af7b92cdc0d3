#include "store/replacement.h"

#include "store/errors.h"
#include "store/files.h"
#include "store/idxlock.h"
#include "store/nativefile.h"
#include "store/table.h"

#include <QFile>
#include <QFileInfo>

namespace korvex::store {

TableReplacement::TableReplacement(const QString& datPath, const TableDefs& defs) {
    const QFileInfo fi(datPath);
    const QString folder = fi.absolutePath();
    m_title = listName(fi.fileName());
    m_target = resolveFile(folder, m_title + QStringLiteral(".DAT"));
    try {
        m_build = std::make_unique<Building>(folder, m_title, m_title);
        Table t;
        t.setTableName(m_build->datPath());
        t.setDefs(defs);
        t.createTable();
    } catch (const DbError& e) {
        throw DbError(
            e.code(),
            QStringLiteral("The table '%1' cannot be replaced: %2").arg(m_title, e.message()));
    }
}

TableReplacement::~TableReplacement() = default;

void TableReplacement::finish() {
    if (!m_build)
        return;
    IdxLock lock;
    lock.acquire(companionPath(m_target), IdxLock::Kind::Exclusive, m_title);
    // A journal of the old table that a killed writer left would be applied to the new file:
    // let SQLite roll it back into the old one first, then drop what is left of it.
    const QString journal = m_target + QStringLiteral("-journal");
    if (QFileInfo::exists(journal)) {
        try {
            Table old;
            old.setTableName(m_target);
            old.readDefs();
        } catch (const DbError&) {
            // The old table is going: a journal it cannot take is dropped with it.
        }
        QFile::remove(journal);
    }
    const QString temp = m_build->datPath();
    giveRights(temp, rightsFor(m_target));
    std::string why;
    const native::Status s = native::replace(nativePath(temp), nativePath(m_target), &why);
    if (s != native::Status::Ok)
        throw DbError(s == native::Status::Denied ? ErrorCode::ReadOnlyFile : ErrorCode::IoError,
                      QStringLiteral("The table '%1' cannot be replaced: %2")
                          .arg(m_title, QString::fromLocal8Bit(why.c_str())));
    m_build.reset();
    lock.release();
}

} // namespace korvex::store
