#include "calendar/icalwriter.h"

#include "calendar/calendarerror.h"
#include "calendar/calendartext.h"
#include "calendar/options.h"

#include <QHash>
#include <QIODevice>
#include <array>
#include <charconv>
#include <limits>

#include <libical/ical.h>

namespace korvex::calendar {

namespace {

constexpr qsizetype FlushBytes = 1 << 20;
constexpr int StateCount = 4;
constexpr int MaxYear = 9999;
// Kept lines of descriptions; beyond this many the store of them starts again.
constexpr qsizetype MaxKeptDescriptions = 20000;

struct PropertyDeleter {
    void operator()(icalproperty* p) const { icalproperty_free(p); }
};
struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Property = std::unique_ptr<icalproperty, PropertyDeleter>;
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// The text libical makes of a property or component: its lines, folded, each ending in CR LF.
QByteArray take(char* text) {
    QByteArray lines(text);
    icalmemory_free_buffer(text);
    return lines;
}
QByteArray linesOf(icalproperty* p) {
    return take(icalproperty_as_ical_string_r(p));
}
QByteArray linesOf(Property p) {
    return linesOf(p.get());
}
QByteArray linesOf(icalcomponent* c) {
    return take(icalcomponent_as_ical_string_r(c));
}

// A component's text split where its END line begins: what opens it and what closes it.
std::pair<QByteArray, QByteArray> splitAtEnd(icalcomponent* c) {
    const QByteArray text = linesOf(c);
    const qsizetype end = text.lastIndexOf("END:");
    return {text.left(end), text.mid(end)};
}

icaltimetype dateOf(QDate date) {
    icaltimetype t = icaltime_null_date();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    return t;
}

Property textProperty(icalproperty_kind kind, const QString& text) {
    Property p(icalproperty_new(kind));
    icalproperty_set_value(p.get(), icalvalue_new_text(text.toUtf8().constData()));
    return p;
}

// What a description is made of.
struct DescriptionKey {
    QString checklist;
    int duration = 0;
    QString timeType;
    QDate finished;
    QString inspected;
    bool operator==(const DescriptionKey&) const = default;
};
size_t qHash(const DescriptionKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.checklist, k.duration, k.timeType, k.finished.toJulianDay(),
                      k.inspected);
}

} // namespace

struct ICalWriter::Private {
    QIODevice& out;
    QByteArray buffer;
    QByteArray eventBegin, eventEnd, calendarEnd, stampLine;
    std::array<QByteArray, StateCount> categoryLines;
    QString identity;
    int remindDays = -1;
    int count = 0;

    // Rows come grouped by event: the title and the end of the UID line are made once for all
    // rows of an event.
    bool firstEvent = true;
    QString lastEvent;
    QByteArray summaryLine;
    QByteArray alarmLines;  // the reminder of the event's occurrences, when asked for
    QByteArray uidTail;     // what follows the row id in the UID
    QByteArray uidLineTail; // the same, as libical ends the line; empty when it must make each
    Property uid{icalproperty_new_uid("")};
    // Dates and descriptions repeat across a plan; their lines are made once.
    QHash<qint64, QByteArray> startLines, endLines;
    QHash<DescriptionKey, QByteArray> descriptionLines;
    DescriptionKey lastDescription;
    QByteArray descriptionLine;

    explicit Private(QIODevice& device) : out(device) { buffer.reserve(FlushBytes + 4096); }

    void write(const QByteArray& bytes) {
        buffer += bytes;
        if (buffer.size() >= FlushBytes)
            flush();
    }
    void flush() {
        if (buffer.isEmpty())
            return;
        if (out.write(buffer) != buffer.size())
            throw CalendarError(Failure::Output, out.errorString());
        buffer.resize(0); // keeps the room for the next
    }

    const QByteArray& dateLine(QHash<qint64, QByteArray>& lines, QDate date, bool start) {
        auto it = lines.find(date.toJulianDay());
        if (it == lines.end()) {
            it = lines.insert(date.toJulianDay(),
                              linesOf(Property(start ? icalproperty_new_dtstart(dateOf(date))
                                                     : icalproperty_new_dtend(dateOf(date)))));
        }
        return *it;
    }

    void beginEvent(const Occurrence& o) {
        lastEvent = o.event;
        summaryLine =
            linesOf(Property(icalproperty_new_summary(summaryText(o).toUtf8().constData())));
        uidTail = uidSuffix(o.event, identity);
        if (remindDays >= 0)
            alarmLines = alarm(summaryText(o));
        // The UIDs of an event differ in the row id only. libical makes the line of the
        // longest row id there can be: when that comes out as the plain text (nothing to
        // escape, no fold), every shorter one does too, and the row id is set into the line.
        const QByteArray widest = QByteArray::number(std::numeric_limits<qint64>::max()) + uidTail;
        icalproperty_set_uid(uid.get(), widest.constData());
        const QByteArray made = linesOf(uid.get());
        uidLineTail = made == "UID:" + widest + "\r\n" ? uidTail + "\r\n" : QByteArray();
    }

    // A display alarm remindDays days before the start, saying the event's name.
    QByteArray alarm(const QString& summary) const {
        Component c(icalcomponent_new(ICAL_VALARM_COMPONENT));
        icalcomponent_add_property(c.get(), icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icalcomponent_add_property(c.get(),
                                   icalproperty_new_description(summary.toUtf8().constData()));
        icaltriggertype trigger;
        trigger.time = icaltime_null_time();
        trigger.duration = icaldurationtype_null_duration();
        trigger.duration.is_neg = remindDays > 0 ? 1 : 0;
        trigger.duration.days = static_cast<unsigned int>(remindDays);
        icalcomponent_add_property(c.get(), icalproperty_new_trigger(trigger));
        return linesOf(c.get());
    }

    void writeUid(qint64 rowId) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, rowId).ptr;
        if (!uidLineTail.isEmpty()) {
            buffer += "UID:";
            buffer.append(digits, end - digits);
            write(uidLineTail);
            return;
        }
        const QByteArray value = QByteArray(digits, end - digits) + uidTail;
        icalproperty_set_uid(uid.get(), value.constData());
        write(linesOf(uid.get()));
    }

    const QByteArray& description(const Occurrence& o) {
        DescriptionKey key{o.checklist, o.duration, o.timeType, o.finished, o.inspected};
        if (key == lastDescription && !descriptionLine.isEmpty())
            return descriptionLine;
        auto it = descriptionLines.find(key);
        if (it == descriptionLines.end()) {
            if (descriptionLines.size() >= MaxKeptDescriptions)
                descriptionLines.clear();
            it = descriptionLines.insert(key, linesOf(Property(icalproperty_new_description(
                                                  descriptionText(o).toUtf8().constData()))));
        }
        lastDescription = std::move(key);
        descriptionLine = *it;
        return descriptionLine;
    }
};

ICalWriter::ICalWriter(QIODevice& out, const CalendarHeader& header)
    : d(std::make_unique<Private>(out)) {
    d->identity = header.folderIdentity;
    d->remindDays = header.remindDays;

    Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    const QByteArray product =
        QStringLiteral("-//Korvex//korvex-calendar %1//EN").arg(programVersion()).toUtf8();
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(product.constData()));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_method(ICAL_METHOD_PUBLISH));
    icalcomponent_add_property(calendar.get(),
                               textProperty(ICAL_NAME_PROPERTY, header.name).release());
    // The name most calendars read; libical writes an extension property's value with its
    // backslashes escaped and the rest as it stands, which is how calendars read this one.
    Property calName(icalproperty_new_x(header.name.toUtf8().constData()));
    icalproperty_set_x_name(calName.get(), "X-WR-CALNAME");
    icalcomponent_add_property(calendar.get(), calName.release());
    auto [calendarBegin, calendarEnd] = splitAtEnd(calendar.get());
    d->calendarEnd = calendarEnd;

    Component event(icalcomponent_new(ICAL_VEVENT_COMPONENT));
    std::tie(d->eventBegin, d->eventEnd) = splitAtEnd(event.get());

    const QDateTime utc = header.stamp.toUTC();
    icaltimetype stamp = icaltime_null_time();
    stamp.year = utc.date().year();
    stamp.month = utc.date().month();
    stamp.day = utc.date().day();
    stamp.hour = utc.time().hour();
    stamp.minute = utc.time().minute();
    stamp.second = utc.time().second();
    stamp.zone = icaltimezone_get_utc_timezone();
    d->stampLine = linesOf(Property(icalproperty_new_dtstamp(stamp)));
    for (int s = 0; s < StateCount; ++s) {
        const QByteArray word = categoryName(static_cast<scheduling::BarState>(s)).toUtf8();
        d->categoryLines[s] = linesOf(Property(icalproperty_new_categories(word.constData())));
    }
    d->write(calendarBegin);
}

ICalWriter::~ICalWriter() = default;

void ICalWriter::add(const Occurrence& o) {
    if (d->firstEvent || o.event != d->lastEvent)
        d->beginEvent(o);
    d->firstEvent = false;

    // The end date is the last day of the occurrence; a calendar's end is the day after.
    const QDate dayAfter =
        o.end.isValid() && o.end >= o.start ? o.end.addDays(1) : o.start.addDays(1);
    d->write(d->eventBegin);
    d->writeUid(o.rowId);
    d->write(d->stampLine);
    d->write(d->dateLine(d->startLines, o.start, true));
    // Beyond 9999 a date has no form in the file: such an event shows on its first day.
    if (dayAfter.year() <= MaxYear)
        d->write(d->dateLine(d->endLines, dayAfter, false));
    d->write(d->summaryLine);
    d->write(d->description(o));
    d->write(d->categoryLines[static_cast<int>(o.state)]);
    if (d->remindDays >= 0 && !o.finished.isValid())
        d->write(d->alarmLines);
    d->write(d->eventEnd);
    ++d->count;
}

void ICalWriter::finish() {
    d->write(d->calendarEnd);
    d->flush();
}

int ICalWriter::count() const {
    return d->count;
}

} // namespace korvex::calendar
