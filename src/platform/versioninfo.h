#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <optional>

namespace korvex::platform {

// The version information a program file carries: values looked up by a path such as
// "\VarFileInfo\Translation" or "\StringFileInfo\040904E4\FileVersion" (letter case ignored).
// On Linux it is the ELF section ".korvex_version", a run of NUL-terminated UTF-8 entries
// "path=value"; on Windows the file's version resource.
class VersionInfo {
public:
    static constexpr const char* SectionName = ".korvex_version";

    // Nothing when the file is missing, unreadable or carries no version information.
    static std::optional<VersionInfo> read(const QString& programFile);

    // The section's bytes for the given entries, as the build puts them into the program.
    static QByteArray encode(const QList<QPair<QString, QString>>& entries);
    // Entries of a section's bytes; damaged or foreign bytes give what can be read.
    static VersionInfo decode(const QByteArray& section);

    std::optional<QString> value(const QString& path) const;
    bool isEmpty() const { return m_values.isEmpty(); }

private:
    QMap<QString, QString> m_values; // by lower-case path
};

// The bytes of the named section of an ELF file (32 or 64 bit, either byte order); nothing
// when the file is not ELF or has no such section.
std::optional<QByteArray> readElfSection(const QString& file, const QByteArray& sectionName);

} // namespace korvex::platform
