/*
 * Makes the texts of calendar events from occurrences and inspection records. Free text that is
 * shown passes through calendarText, which settles line breaks and control characters; the
 * one-line texts then turn the remaining breaks into blanks. The export stores the result of
 * inspectedText in the occurrence first, and descriptionText adds it as the last line. No function
 * keeps state, so the same input gives the same text.
 */
#include "calendar/calendartext.h"

#include "scheduling/timetypes.h"

namespace korvex::calendar {

QString categoryName(scheduling::BarState state) {
    return scheduling::barStateName(state);
}

QString calendarText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            out += QLatin1Char('\n');
            // The LF of a CR LF pair is skipped, so "a\r\nb" gets one line break while two bare
            // CRs give two.
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\t')) {
            out += c;
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            out += QLatin1Char(' ');
        } else {
            out += c;
        }
    }
    return out;
}

QString summaryText(const Occurrence& o) {
    return calendarText(o.event).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

namespace {

// "1 day", "2 weeks"; a word that is no time type is shown as it stands.
QString durationText(int quantity, const QString& timeType) {
    if (!scheduling::IsTimeType(timeType))
        return timeType.isEmpty() ? QString::number(quantity)
                                  : QStringLiteral("%1 %2").arg(quantity).arg(timeType);
    // Only a quantity of exactly 1 goes without the s, so 0 takes the plural as well, as in "0
    // days".
    const QString unit = timeType.toLower();
    return QStringLiteral("%1 %2%3").arg(quantity).arg(unit, quantity == 1 ? QString()
                                                                           : QStringLiteral("s"));
}

} // namespace

QString descriptionText(const Occurrence& o) {
    QStringList lines;
    if (!o.checklist.isEmpty())
        lines << QStringLiteral("Checklist: %1").arg(o.checklist);
    lines << QStringLiteral("Duration: %1").arg(durationText(o.duration, o.timeType));
    if (o.finished.isValid())
        lines << QStringLiteral("Finished: %1").arg(o.finished.toString(Qt::ISODate));
    if (!o.inspected.isEmpty())
        lines << o.inspected;
    return calendarText(lines.join(QLatin1Char('\n')));
}

QString inspectedText(const inspections::Inspected& i) {
    auto count = [](int n, const char* one, const char* many) {
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    // The OK count is listed even at zero, the others only above it: no OK and one open defect
    // give "0 OK, 1 defect open".
    QStringList counts{QStringLiteral("%1 OK").arg(i.ok)};
    if (i.notApplicable > 0)
        counts << QStringLiteral("%1 N/A").arg(i.notApplicable);
    if (i.defectsOpen > 0)
        counts << count(i.defectsOpen, "defect open", "defects open");
    if (i.defectsClosed > 0)
        counts << count(i.defectsClosed, "defect put right", "defects put right");
    const QString who =
        i.inspector.isEmpty() ? QString() : QStringLiteral(" by %1").arg(i.inspector);
    return calendarText(
               QStringLiteral("Inspected %1%2: %3")
                   .arg(i.done.toString(Qt::ISODate), who, counts.join(QStringLiteral(", "))))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

QByteArray uidSuffix(const QString& event, const QString& folderIdentity) {
    // FNV-1a over the UTF-8 bytes: the same on every machine and every run.
    quint32 hash = 2166136261u;
    for (const char byte : event.toUtf8()) {
        // char may be signed: without the cast a byte such as 0xC3 would widen to 0xFFFFFFC3 and
        // give another hash on some platforms.
        hash ^= static_cast<unsigned char>(byte);
        hash *= 16777619u;
    }
    // Padding keeps the number at eight digits: a hash of 0x1a2b becomes "00001a2b".
    return '-' + QByteArray::number(hash, 16).rightJustified(8, '0') + '@' +
           folderIdentity.toLatin1();
}

QString calendarName(const QString& companyName) {
    const QString name = calendarText(companyName).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (name.trimmed().isEmpty())
        return QStringLiteral("Korvex plan");
    return QStringLiteral("%1 plan").arg(name.trimmed());
}

} // namespace korvex::calendar
