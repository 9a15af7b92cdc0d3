/*
 * Builds one folder for each sharing case, runs a test's action there under that case's umask, and
 * compares the resulting file's mode and group with what the case expects. A second pair of
 * functions gives a file unusual rights and later checks that they are still there. Changing owner
 * or group needs root, so those steps depend on the effective user.
 */
#include "sharedfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvex::test {

namespace {

// A failed stat fails the test without stopping it; the caller then goes on with zeroed fields.
struct stat statOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << qPrintable(path);
    return st;
}

// The umask for as long as it lives.
class Umask {
public:
    // umask() sets the new mask and returns the previous one, so one call does both.
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t m_old;
};

} // namespace

bool isRoot() {
    return ::geteuid() == 0;
}

const std::vector<SharedFolder>& sharedFolders() {
    // The expected modes are not just 0666 less the umask: the private case would give 0644 but
    // expects 0600, and the sticky one would give 0666 but expects 0644.
    static const std::vector<SharedFolder> kinds = {
        {"private 0700", 0700, 022, 0600},
        {"group-shared 2770, umask 002", 02770, 002, 0660},
        {"group-shared 2770, umask 077", 02770, 077, 0660},
        {"world-readable 0755", 0755, 022, 0644},
        {"world-writable sticky 1777", 01777, 0, 0644},
    };
    return kinds;
}

void forEachSharedFolder(const QString& parent,
                         const std::function<void(const SharedFolder&, const QString&)>& make) {
    int n = 0;
    for (const SharedFolder& kind : sharedFolders()) {
        // A failed ASSERT below leaves the whole function, so later kinds are not tried; one
        // inside make leaves only make. The trace names the kind in either's message.
        SCOPED_TRACE(kind.kind);
        const QString folder = QDir(parent).filePath(QStringLiteral("shared%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QByteArray name = QFile::encodeName(folder);
        if (isRoot() && (kind.mode & S_ISGID)) {
            ASSERT_EQ(::chown(name.constData(), uid_t(-1), OtherGroup), 0);
        }
        // mkpath's mode is cut by the umask in force, so the exact bits, setgid and sticky
        // included, are set afterwards.
        ASSERT_EQ(::chmod(name.constData(), kind.mode), 0);
        // Declared inside the loop, so the old umask is back before the next folder is made.
        const Umask mask(kind.umask);
        make(kind, folder);
    }
}

void expectFolderRights(const QString& file, const SharedFolder& kind) {
    const struct stat made = statOf(file);
    const struct stat folder = statOf(QFileInfo(file).absolutePath());
    // The mask drops the file type but keeps setuid, setgid and sticky: 0100644 compares as 0644.
    EXPECT_EQ(made.st_mode & 07777, kind.fileMode)
        << qPrintable(file) << ": mode 0" << std::oct << (made.st_mode & 07777);
    EXPECT_EQ(made.st_gid, folder.st_gid) << qPrintable(file);
}

void giveOddRights(const QString& file) {
    const QByteArray name = QFile::encodeName(file);
    if (isRoot()) {
        ASSERT_EQ(::chown(name.constData(), OtherUser, OtherGroup), 0);
    }
    ASSERT_EQ(::chmod(name.constData(), 0604), 0);
}

void expectOddRights(const QString& file) {
    const struct stat st = statOf(file);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0604))
        << qPrintable(file) << ": mode 0" << std::oct << (st.st_mode & 07777);
    if (isRoot()) {
        EXPECT_EQ(st.st_uid, OtherUser) << qPrintable(file);
        EXPECT_EQ(st.st_gid, OtherGroup) << qPrintable(file);
    }
}

} // namespace korvex::test
