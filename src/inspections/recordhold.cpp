/*
 * Lets one user at a time hold the inspection record of an occurrence, by a lock in the companion
 * file of the Inspections table. take tries the lock once: the winner writes its name to a side
 * file, and whoever finds the lock busy reads the name from there. held only asks whether the
 * companion is open, so take closes it again when the lock is not obtained.
 */
#include "inspections/recordhold.h"

#include "inspections/recordfields.h"
#include "store/files.h"

#include <QFile>
#include <QSaveFile>

namespace korvex::inspections {

namespace {
// Beyond the bytes the store locks in the companion (from 1 << 40).
constexpr std::uint64_t HoldBase = std::uint64_t(1) << 41;

QString namePath(const QString& folder, qint64 occurrence) {
    return folder + QStringLiteral("/Inspections-%1.open").arg(occurrence);
}
} // namespace

QString heldByMessage(const QString& holder) {
    return QStringLiteral("The inspection record of this occurrence is open for %1.").arg(holder);
}

RecordHold::Outcome RecordHold::take(const QString& databasesFolder, qint64 occurrence,
                                     const QString& name) {
    // One object holds at most one record, so taking another gives up the earlier one, even if the
    // new attempt then fails.
    release();
    m_holder.clear();
    m_error.clear();
    const QString dat =
        store::resolveFile(databasesFolder, tables::Inspections + QStringLiteral(".DAT"));
    const QString idx = store::companionPath(dat);
    using store::native::Status;
    if (m_file.open(store::nativePath(idx), true, true) != Status::Ok) {
        m_error = QStringLiteral("The inspection record cannot be held open: '%1': %2")
                      .arg(idx, QString::fromLocal8Bit(m_file.errorText().c_str()));
        return Outcome::Failed;
    }
    // Occurrence 12 locks the byte at HoldBase + 12 and has its name in Inspections-12.open, so
    // different occurrences do not block each other.
    const Status s = m_file.lock(HoldBase + std::uint64_t(occurrence), true);
    if (s == Status::Ok) {
        m_namePath = namePath(databasesFolder, occurrence);
        // QSaveFile puts the finished file in place on commit, so a reader does not meet a
        // half-written name.
        QSaveFile file(m_namePath);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(name.toUtf8());
            file.commit(); // only says who: without it the holder is "another user"
        }
        return Outcome::Held;
    }
    // The text is fetched before close, so that closing cannot replace it.
    m_error = QString::fromLocal8Bit(m_file.errorText().c_str());
    m_file.close();
    if (s != Status::Busy) {
        m_error = QStringLiteral("The inspection record cannot be held open: %1").arg(m_error);
        return Outcome::Failed;
    }
    // The name can be absent even though the lock is busy, since the holder writes it only after
    // locking.
    QFile file(namePath(databasesFolder, occurrence));
    if (file.open(QIODevice::ReadOnly))
        m_holder = QString::fromUtf8(file.read(200)).trimmed();
    if (m_holder.isEmpty())
        m_holder = QStringLiteral("another user");
    return Outcome::HeldElsewhere;
}

void RecordHold::release() {
    if (!m_file.isOpen())
        return;
    QFile::remove(m_namePath); // while still held, so a new holder's name is never removed
    m_file.close();
}

} // namespace korvex::inspections
