/*
 * Loads a sectioned text file into an ordered list of sections and lines, and writes that list
 * back as a whole. The constructor decodes and parses once; lookups and changes then work on
 * memory alone until save() replaces the file. Reading and changing share one search, so both
 * reach the first section and the first entry of a repeated name. Order and lines without "="
 * survive a round trip, but spacing around names and values does not.
 */
#include "settingsfile.h"

#include "platform/oneline.h"
#include "store/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace korvex::platform {

QString decodeSettingsText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion runs when the result becomes a QString, so hasError() means something only
    // after this line. A lone byte E9, for instance, is not valid UTF-8 and leads to the code page
    // below.
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1252("windows-1252");
    if (cp1252.isValid())
        return cp1252(bytes);
    // Latin-1 takes any byte but differs from 1252 between 80 and 9F.
    return QString::fromLatin1(bytes);
}

SettingsFile::SettingsFile(QString path) : m_path(std::move(path)) {
    QFile file(m_path);
    if (file.open(QIODevice::ReadOnly))
        parse(decodeSettingsText(file.readAll()));
}

void SettingsFile::parse(const QString& text) {
    // Points into m_sections, so it is set again after each append, which may move the elements.
    Section* current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        // Trimming also takes off the CR of a CR LF ending.
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            m_sections.append({line.mid(1, line.size() - 2).trimmed(), {}});
            current = &m_sections.last();
            continue;
        }
        // Lines before the first section header belong nowhere and are dropped.
        if (!current)
            continue;
        // Only the first sign divides: "a=b=c" gives key "a" and value "b=c".
        const auto equals = line.indexOf(QLatin1Char('='));
        if (equals >= 0)
            current->lines.append(
                {line.left(equals).trimmed(), line.mid(equals + 1).trimmed(), true});
        else
            current->lines.append({{}, line, false});
    }
}

SettingsFile::Section* SettingsFile::findSection(const QString& name) {
    for (Section& s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const SettingsFile::Section* SettingsFile::findSection(const QString& name) const {
    return const_cast<SettingsFile*>(this)->findSection(name);
}

QString SettingsFile::value(const QString& section, const QString& key, const QString& def) const {
    if (const Section* s = findSection(section))
        for (const Line& l : s->lines)
            if (l.entry && l.key.compare(key, Qt::CaseInsensitive) == 0)
                return l.text;
    return def;
}

void SettingsFile::setValue(const QString& section, const QString& key, const QString& text) {
    const QString value = oneLine(text);
    Section* s = findSection(section);
    if (!s) {
        m_sections.append({section, {}});
        s = &m_sections.last();
    }
    for (Line& l : s->lines) {
        if (l.entry && l.key.compare(key, Qt::CaseInsensitive) == 0) {
            // The key takes the caller's spelling, while the line keeps its place.
            l = {key, value, true};
            return;
        }
    }
    s->lines.append({key, value, true});
}

QByteArray SettingsFile::serialized() const {
    QString text;
    const QLatin1String eol("\r\n");
    for (const Section& s : m_sections) {
        text += QLatin1Char('[') + s.name + QLatin1Char(']') + eol;
        for (const Line& l : s.lines)
            text += (l.entry ? l.key + QLatin1Char('=') + l.text : l.text) + eol;
        text += eol;
    }
    // Text that was read as 1252 comes out as UTF-8, so the next load takes the decoder's first
    // branch.
    return text.toUtf8();
}

bool SettingsFile::save() {
    m_error.clear();
    const QString native = QDir::toNativeSeparators(m_path);
    // Refuse a file marked read-only even where the user could write it anyway (root).
    const QFileInfo info(m_path);
    // WriteUser is left out: for root it is always set.
    constexpr auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    // A file that does not exist yet passes; a folder of that name does not.
    if (info.exists() && (!info.isFile() || !(info.permissions() & anyWrite))) {
        m_error = QStringLiteral("The settings file \"%1\" is read-only.").arg(native);
        return false;
    }
    // The file is written anew beside the old one: its folder must take it, as the tables'
    // folder must take theirs.
    const QFileInfo folder(info.absolutePath());
    // A missing folder passes here, and open() below reports it.
    if (folder.isDir() && !(folder.permissions() & anyWrite)) {
        m_error = QStringLiteral("The settings file \"%1\" cannot be written: its folder is "
                                 "read-only.")
                      .arg(native);
        return false;
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("The settings file \"%1\" cannot be written:\r\n%2")
                      .arg(native, file.errorString());
        return false;
    }
    // The handle is the new file's, written beside the old one until commit moves it over.
    store::giveRights(file, store::rightsFor(m_path));
    // A failed write is remembered by QSaveFile and makes commit() fail.
    file.write(serialized());
    if (!file.commit()) {
        m_error = QStringLiteral("The settings file \"%1\" cannot be written:\r\n%2")
                      .arg(native, file.errorString());
        return false;
    }
    return true;
}

} // namespace korvex::platform
