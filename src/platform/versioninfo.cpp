/*
 * Reads version entries out of a program file and keeps them in a map by lower-case path. Outside
 * Windows the bytes come from a named ELF section: readElfSection() walks the header, the section
 * table and the name table, and decode() splits what it finds. Offsets and sizes taken from the
 * file pass through readAt(), which refuses what the file does not hold. On Windows the system's
 * version functions supply the strings for the same map.
 */
#include "versioninfo.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace korvex::platform {

namespace {

// Reads an unsigned number of width bytes at offset of data in the file's byte order.
quint64 number(const QByteArray& data, qsizetype offset, int width, bool bigEndian) {
    quint64 n = 0;
    for (int i = 0; i < width; ++i) {
        // The most significant byte goes first: little-endian bytes 34 12 are taken from the back
        // and give 0x1234.
        const auto byte = static_cast<quint8>(data[offset + (bigEndian ? i : width - 1 - i)]);
        n = (n << 8) | byte;
    }
    return n;
}

// A read of size bytes at offset, refused when it lies outside the file.
std::optional<QByteArray> readAt(QFile& file, quint64 offset, quint64 size) {
    const auto fileSize = static_cast<quint64>(file.size());
    // Testing offset first keeps the subtraction from wrapping, and no sum of the two is formed
    // that could overflow. Sizes above 1 GiB are refused before memory is taken.
    if (offset > fileSize || size > fileSize - offset || size > (1u << 30))
        return std::nullopt;
    if (!file.seek(static_cast<qint64>(offset)))
        return std::nullopt;
    QByteArray data = file.read(static_cast<qint64>(size));
    // A short read counts as failure, so callers may index the full size they asked for.
    if (static_cast<quint64>(data.size()) != size)
        return std::nullopt;
    return data;
}

} // namespace

std::optional<QByteArray> readElfSection(const QString& fileName, const QByteArray& sectionName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray header = file.read(64);
    // The literal is split because the E would otherwise be read as a further hex digit of the
    // escape. A 32-bit header has 52 bytes; the 64-bit one needs all 64, which is checked once the
    // class is known.
    if (header.size() < 52 || !header.startsWith("\x7f"
                                                 "ELF"))
        return std::nullopt;
    const bool is64 = header[4] == 2;
    const bool bigEndian = header[5] == 2;
    if ((header[4] != 1 && !is64) || (header[5] != 1 && !bigEndian) || (is64 && header.size() < 64))
        return std::nullopt;

    const quint64 shoff =
        is64 ? number(header, 0x28, 8, bigEndian) : number(header, 0x20, 4, bigEndian);
    const quint64 shentsize = number(header, is64 ? 0x3A : 0x2E, 2, bigEndian);
    const quint64 shnum = number(header, is64 ? 0x3C : 0x30, 2, bigEndian);
    const quint64 shstrndx = number(header, is64 ? 0x3E : 0x32, 2, bigEndian);
    const quint64 minEntry = is64 ? 64 : 40;
    // With entries of at least this size, the fields read below stay inside their entry, and the
    // name table's index stays inside the section table.
    if (shoff == 0 || shnum == 0 || shentsize < minEntry || shstrndx >= shnum)
        return std::nullopt;
    // Both factors are 16-bit values, so the product cannot overflow.
    const auto table = readAt(file, shoff, shentsize * shnum);
    if (!table)
        return std::nullopt;

    struct Section {
        quint64 name, offset, size, type;
    };
    auto section = [&](quint64 index) {
        const auto at = static_cast<qsizetype>(index * shentsize);
        Section s;
        s.name = number(*table, at, 4, bigEndian);
        s.type = number(*table, at + 4, 4, bigEndian);
        s.offset =
            is64 ? number(*table, at + 24, 8, bigEndian) : number(*table, at + 16, 4, bigEndian);
        s.size =
            is64 ? number(*table, at + 32, 8, bigEndian) : number(*table, at + 20, 4, bigEndian);
        return s;
    };
    const Section strings = section(shstrndx);
    const auto names = readAt(file, strings.offset, strings.size);
    if (!names)
        return std::nullopt;
    constexpr quint64 NoBits = 8; // SHT_NOBITS: no bytes in the file
    for (quint64 i = 0; i < shnum; ++i) {
        const Section s = section(i);
        if (s.name >= static_cast<quint64>(names->size()))
            continue;
        const char* name = names->constData() + s.name;
        // The length is bounded by the table's end in case the last name lacks its NUL.
        const auto length =
            qstrnlen(name, static_cast<uint>(names->size() - static_cast<qsizetype>(s.name)));
        if (QByteArray(name, static_cast<qsizetype>(length)) != sectionName || s.type == NoBits)
            continue;
        // The first match that has bytes in the file decides; if they cannot be read, no later
        // section is tried.
        return readAt(file, s.offset, s.size);
    }
    return std::nullopt;
}

QByteArray VersionInfo::encode(const QList<QPair<QString, QString>>& entries) {
    QByteArray bytes;
    for (const auto& [path, value] : entries) {
        // decode() cuts at NUL and at the first "=", so a path may contain neither and a value no
        // NUL.
        bytes += (path + '=' + value).toUtf8();
        bytes += '\0';
    }
    return bytes;
}

VersionInfo VersionInfo::decode(const QByteArray& section) {
    VersionInfo info;
    for (const QByteArray& entry : section.split('\0')) {
        const auto equals = entry.indexOf('=');
        // Drops the empty piece after the last NUL, text without "=" and entries with an empty
        // path.
        if (equals <= 0)
            continue;
        const QString path = QString::fromUtf8(entry.left(equals)).toLower();
        // The first of several equal paths wins.
        if (!info.m_values.contains(path))
            info.m_values.insert(path, QString::fromUtf8(entry.mid(equals + 1)));
    }
    return info;
}

std::optional<QString> VersionInfo::value(const QString& path) const {
    const auto it = m_values.constFind(path.toLower());
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

#ifdef Q_OS_WIN

// The version resource: the translation and the string values are copied out once.
std::optional<VersionInfo> VersionInfo::read(const QString& programFile) {
    const auto path = reinterpret_cast<const wchar_t*>(programFile.utf16());
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &handle);
    if (size == 0)
        return std::nullopt;
    QByteArray buffer(static_cast<qsizetype>(size), '\0');
    if (!GetFileVersionInfoW(path, 0, size, buffer.data()))
        return std::nullopt;
    VersionInfo info;
    void* data = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(buffer.data(), L"\\VarFileInfo\\Translation", &data, &length) || length < 4)
        return info;
    const auto* words = static_cast<const WORD*>(data);
    // Words 0x0409 and 0x04E4 give "040904E4", the part of the path under which the strings are
    // queried below.
    const QString translation = QStringLiteral("%1%2")
                                    .arg(words[0], 4, 16, QLatin1Char('0'))
                                    .arg(words[1], 4, 16, QLatin1Char('0'))
                                    .toUpper();
    info.m_values.insert(QStringLiteral("\\varfileinfo\\translation"), translation);
    for (const char* key :
         {"CompanyName", "FileDescription", "FileVersion", "InternalName", "LegalCopyright",
          "LegalTradeMarks", "OriginalFilename", "ProductName", "ProductVersion", "Comments"}) {
        const QString query = QStringLiteral("\\StringFileInfo\\%1\\%2").arg(translation, key);
        // data points into buffer, so the text is copied while buffer still lives.
        if (VerQueryValueW(buffer.data(), reinterpret_cast<const wchar_t*>(query.utf16()), &data,
                           &length) &&
            length > 0)
            info.m_values.insert(query.toLower(),
                                 QString::fromWCharArray(static_cast<const wchar_t*>(data)));
    }
    return info;
}

#else

std::optional<VersionInfo> VersionInfo::read(const QString& programFile) {
    const auto section = readElfSection(programFile, SectionName);
    if (!section)
        return std::nullopt;
    VersionInfo info = decode(*section);
    // A section without one readable entry counts as no version information.
    if (info.isEmpty())
        return std::nullopt;
    return info;
}

#endif

} // namespace korvex::platform
