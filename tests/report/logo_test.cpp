// Why a logo cannot be read is told as it is.
#include "report/reportheader.h"
#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace korvex;

namespace {

// A bitmap header (the common 40-byte one) that claims a size, without the pixels.
QByteArray bitmapHeader(qint32 width, qint32 height) {
    // 14 bytes of file header and 40 of picture header. Fields not set below stay zero.
    QByteArray h(54, '\0');
    h[0] = 'B';
    h[1] = 'M';
    // Writes v as four bytes, lowest first, the order bitmap files use: 20000 = 0x4E20 becomes 20
    // 4E 00 00.
    const auto put = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            h[at + i] = char((v >> (8 * i)) & 0xff);
    };
    // Pixels would begin at byte 54, right after the headers.
    put(10, 54);
    put(14, 40);
    put(18, quint32(width));
    put(22, quint32(height));
    h[26] = 1;  // planes
    h[28] = 24; // bits per pixel
    return h;
}

// Each case puts something at the logo's path, or nothing, and the message must end with its
// reason.
TEST(Logo, TheReasonItCannotBeReadIsTheTrueOne) {
    const struct {
        const char* what;
        std::function<void(const QString& path)> make;
        QString reason;
    } cases[] = {
        {"missing", [](const QString&) {}, "The file does not exist."},
        {"folder", [](const QString& p) { QDir().mkpath(p); }, "It is a folder, not a file."},
        {"pipe", [](const QString& p) { ASSERT_EQ(mkfifo(QFile::encodeName(p), 0644), 0); },
         "It is not an ordinary file (a pipe or a device)."},
        {"link loop",
         [](const QString& p) { ASSERT_EQ(symlink("Logo.bmp", QFile::encodeName(p)), 0); },
         "It is a link that leads to no file (or round to itself)."},
        {"20000 x 20000",
         [](const QString& p) {
             // The claimed size alone must be enough to refuse the picture: at 24 bits a pixel it
             // would need 1.2 GB, while the file has 54 bytes.
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(bitmapHeader(20000, 20000));
         },
         "The picture is too large."},
        {"not a bitmap",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("hello");
         },
         "It is not a bitmap picture."},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so that what one left behind cannot meet the next.
        test::TestFolder folder;
        const QString path = folder.path() + "/Logo.bmp";
        c.make(path);
        QString error;
        EXPECT_TRUE(report::readLogo(folder.path(), &error).isNull()) << c.what;
        EXPECT_TRUE(error.endsWith(c.reason)) << c.what << ": " << qPrintable(error);
    }
}

} // namespace
