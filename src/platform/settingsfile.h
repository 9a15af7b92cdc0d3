#pragma once

#include <QList>
#include <QString>

namespace korvex::platform {

// A sectioned settings file ("[Section]" lines and "Key=Value" entries), read whole when
// constructed and written whole by save(). Our own small format rules, not QSettings: values are
// kept as typed (no escaping or types), section and key names match without regard to letter
// case, comments (";") and blank lines are dropped, other lines of a section are kept.
class SettingsFile {
public:
    // Reads path now; a missing or unreadable file gives no sections.
    explicit SettingsFile(QString path);

    const QString& path() const { return m_path; }

    // The value after the first "=" of key in section; def when either is missing.
    QString value(const QString& section, const QString& key, const QString& def = {}) const;
    // Replaces the key's line in its section, else adds it at the section's end; a missing
    // section is added at the end of the file. The value is stored as platform::oneLine(value).
    void setValue(const QString& section, const QString& key, const QString& value);

    // Writes the whole file anew and atomically, lines ending in CR LF, an empty line after
    // each section. False, with errorString() set, when it cannot be written; the file on disk
    // is then unchanged.
    bool save();
    QString errorString() const { return m_error; }

    // The text save() writes.
    QByteArray serialized() const;

private:
    struct Line {
        QString key;  // entries only
        QString text; // the value of an entry, else the whole (trimmed) line
        bool entry = false;
    };
    struct Section {
        QString name;
        QList<Line> lines;
    };

    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;
    void parse(const QString& text);

    QString m_path;
    QList<Section> m_sections;
    QString m_error;
};

// Decodes a settings file: UTF-8 when it is valid UTF-8, else the Windows code page 1252 that
// older installations wrote.
QString decodeSettingsText(const QByteArray& bytes);

} // namespace korvex::platform
