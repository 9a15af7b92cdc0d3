#include "store/replacement.h"

#include "store/errors.h"
#include "store/files.h"
#include "store/idxlock.h"
#include "store/nativefile.h"
#include "store/table.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace korvex::store {

TableReplacement::TableReplacement(const QString& datPath, const TableDefs& defs) {
    const QFileInfo fi(datPath);
    const QString folder = fi.absolutePath();
    m_title = listName(fi.fileName());
    m_target = resolveFile(folder, m_title + QStringLiteral(".DAT"));
    m_temp =
        buildingPath(folder, m_title, QCoreApplication::applicationPid()) + QStringLiteral(".DAT");
    removeTemp(); // a replacement of this process that did not finish
    Table t;
    t.setTableName(m_temp);
    t.setDefs(defs);
    try {
        t.createTable();
    } catch (const DbError& e) {
        removeTemp();
        throw DbError(
            e.code(),
            QStringLiteral("The table '%1' cannot be replaced: %2").arg(m_title, e.message()));
    }
}

TableReplacement::~TableReplacement() {
    if (!m_done)
        removeTemp();
}

void TableReplacement::removeTemp() {
    QFile::remove(m_temp);
    QFile::remove(m_temp + QStringLiteral("-journal"));
    QFile::remove(companionPath(m_temp));
}

void TableReplacement::finish() {
    if (m_done)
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
    std::string why;
    const native::Status s = native::replace(nativePath(m_temp), nativePath(m_target), &why);
    if (s != native::Status::Ok)
        throw DbError(s == native::Status::Denied ? ErrorCode::ReadOnlyFile : ErrorCode::IoError,
                      QStringLiteral("The table '%1' cannot be replaced: %2")
                          .arg(m_title, QString::fromLocal8Bit(why.c_str())));
    m_done = true;
    QFile::remove(companionPath(m_temp));
    lock.release();
}

} // namespace korvex::store
