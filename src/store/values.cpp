/*
 * Translates field values between Qt types and the cells stored in SQLite. Encoding checks a value
 * against its field and yields null, an integer or UTF-8 text, with dates as yyyy-MM-dd and
 * booleans as 0 or 1; decoding goes back and tolerates cells that do not match the field. Encoded
 * text is not owned by its cell but points into the caller's scratch string, so a cell must be
 * used before that string changes. The typed readers have short paths for the usual cells and send
 * the rest through decode.
 */
#include "store/values.h"

#include "store/errors.h"

#include <QStringEncoder>
#include <string>

namespace korvex::store::values {

namespace {

[[noreturn]] void invalid(const FieldDef& f, const QString& tableName, const QString& why) {
    throw DbError(ErrorCode::InvalidValue,
                  QStringLiteral("Invalid value for field '%1' of table '%2': %3")
                      .arg(f.name, tableName, why));
}

} // namespace

// Takes exactly ten characters with digits in fixed places: 2024-2-3 fails by its length,
// 2024-02-30 at the end as no real day. The length is tested first, so a shorter buffer is not
// read past its end.
QDate parseIsoDate(const char* s, int len) {
    if (len != 10 || s[4] != '-' || s[7] != '-')
        return QDate();
    int v[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lens[3] = {4, 2, 2};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < lens[k]; ++i) {
            const char c = s[starts[k] + i];
            if (c < '0' || c > '9')
                return QDate();
            // The year 2024 builds up as 2, 20, 202, 2024.
            v[k] = v[k] * 10 + (c - '0');
        }
    return QDate(v[0], v[1], v[2]); // invalid days give an invalid date
}

namespace {

// yyyy-MM-dd into out (10 characters) for years 1 to 9999; false for any other year. The
// calendar date comes straight from the day number (the Gregorian calendar, as QDate's), which
// costs a fraction of asking QDate for it.
bool writeIsoDate(QDate date, char* out) {
    constexpr qint64 JulianDayOf0000_03_01 = 1721120;
    // Counting years from 1 March puts the leap day last, so it does not shift the other months.
    // Both callers make sure that the date is valid before they come here.
    const qint64 z = date.toJulianDay() - JulianDayOf0000_03_01; // days since 0000-03-01
    // 25 cycles of 400 years reach from March of year 0 to February of year 10000; the strays at
    // both ends are caught by the year check below.
    if (z < 0 || z >= 146097 * 25)                               // not in years 1 to 9999
        return false;
    // For 2024-02-29, z is 739250: era 5, doe 8765, yoe 23, doy 365 and mp 11, which give day 29,
    // m 2 and y 23 + 2000 + 1 = 2024.
    const int era = int(z / 146097); // 400-year cycles
    const int doe = int(z % 146097);
    // The terms take out the leap days, allow for the century years without one and for the 400th
    // year with one, so that dividing by 365 gives 0 to 399.
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Five months from March have 153 days (31, 30, 31, 30, 31), and the pattern then repeats.
    const int mp = (5 * doy + 2) / 153; // months from March
    const int day = doy - (153 * mp + 2) / 5 + 1;
    const int m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the counted year that began the March before, hence the added
    // 1.
    const int y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    if (y < 1 || y > 9999)
        return false;
    out[0] = char('0' + y / 1000);
    out[1] = char('0' + y / 100 % 10);
    out[2] = char('0' + y / 10 % 10);
    out[3] = char('0' + y % 10);
    out[4] = '-';
    out[5] = char('0' + m / 10);
    out[6] = char('0' + m % 10);
    out[7] = '-';
    out[8] = char('0' + day / 10);
    out[9] = char('0' + day % 10);
    return true;
}

Stored integerCell(qint64 n) {
    Stored s;
    s.type = SQLITE_INTEGER;
    s.i = n;
    return s;
}

// The cell borrows the memory of bytes, so that string must outlive it and stay unchanged.
Stored textCell(const std::string& bytes) {
    Stored s;
    s.type = SQLITE_TEXT;
    s.bytes = bytes.data();
    s.len = int(bytes.size());
    return s;
}

// s in UTF-8 into out, reusing its memory. Plain ASCII, the usual text, is copied as it is.
void utf8Into(const QString& s, std::string& out) {
    const qsizetype n = s.size();
    // One byte for each UTF-16 unit is exactly right for ASCII; other text is sized again below.
    out.resize(size_t(n));
    const QChar* u = s.constData();
    qsizetype i = 0;
    for (; i < n && u[i].unicode() < 0x80; ++i)
        out[size_t(i)] = char(u[i].unicode());
    if (i == n)
        return;
    // Kept for each thread to save building one at every call. Stateless, so that half a surrogate
    // pair at the end of one text does not affect the next.
    static thread_local QStringEncoder utf8(QStringEncoder::Utf8,
                                            QStringConverter::Flag::Stateless);
    // The whole text is encoded again from the start, over the ASCII part already copied.
    // requiredSpace is an upper bound, so the string is cut to the real end afterwards.
    out.resize(size_t(utf8.requiredSpace(s.size())));
    const char* end = utf8.appendToBuffer(out.data(), s);
    out.resize(size_t(end - out.data()));
}

} // namespace

QString isoDate(QDate d) {
    char text[10];
    if (d.isValid() && writeIsoDate(d, text))
        return QString::fromLatin1(text, 10);
    // An invalid date gives an empty string here.
    return d.toString(Qt::ISODate);
}

Stored encodeText(const FieldDef& f, const QString& text, const QString& tableName,
                  std::string& scratch) {
    // Empty text is stored as null, so an emptied field and a cleared one are the same afterwards.
    if (text.isEmpty())
        return Stored();
    // The limit holds for Text with a size above 0, not for Memo, and counts UTF-16 units: a
    // character outside the basic plane takes two.
    if (f.type == FieldType::Text && f.size > 0 && text.size() > f.size)
        invalid(f, tableName, QStringLiteral("the text is longer than %1 characters").arg(f.size));
    utf8Into(text, scratch);
    return textCell(scratch);
}

Stored encodeDate(const FieldDef& f, QDate date, const QString& tableName, std::string& scratch) {
    if (!date.isValid())
        return Stored(); // the null date clears the field
    scratch.resize(10);
    if (!writeIsoDate(date, scratch.data()))
        invalid(f, tableName, QStringLiteral("the year is out of range"));
    return textCell(scratch);
}

// Tries the exact type matches first, then null, then the conversions of the field type. The
// result is null, an integer or text in scratch; a value that cannot be converted throws
// InvalidValue.
Stored encode(const FieldDef& f, const QVariant& value, const QString& tableName,
              std::string& scratch) {
    const int tid = value.typeId();
    // What a row is mostly filled with, read straight from the QVariant: appends of many rows
    // spend their time here.
    const bool textField = f.type == FieldType::Text || f.type == FieldType::Memo;
    // Casting constData is valid here and below only because the type id has just been compared. A
    // null string or date still ends as null, through the checks of the encoder called.
    if (tid == QMetaType::QString && textField)
        return encodeText(f, *static_cast<const QString*>(value.constData()), tableName, scratch);
    if (tid == QMetaType::QDate && f.type == FieldType::Date)
        return encodeDate(f, *static_cast<const QDate*>(value.constData()), tableName, scratch);
    if (tid == QMetaType::Int && f.type == FieldType::Integer)
        return integerCell(*static_cast<const int*>(value.constData()));

    if (!value.isValid() || value.isNull())
        return Stored();
    const bool isText = tid == QMetaType::QString || tid == QMetaType::QByteArray;
    const QString text = isText ? value.toString() : QString();
    // Empty text clears a field of any type. Text of blanks is not empty, so an Integer field
    // refuses it further down.
    if (isText && text.isEmpty())
        return Stored();
    switch (f.type) {
    case FieldType::Text:
    case FieldType::Memo: {
        const QString s = tid == QMetaType::QDate ? isoDate(value.toDate())
                          : isText                ? text
                                                  : value.toString();
        return encodeText(f, s, tableName, scratch);
    }
    case FieldType::Integer: {
        bool ok = false;
        qint64 n = 0;
        if (isText) {
            n = text.trimmed().toLongLong(&ok);
        } else if (tid == QMetaType::Double || tid == QMetaType::Float) {
            const double dv = value.toDouble();
            // The cast drops the fraction, so 3.0 passes and 3.5 is refused instead of rounded.
            ok = dv == double(qint64(dv));
            n = qint64(dv);
        } else if (tid == QMetaType::QDate || tid == QMetaType::QDateTime) {
            ok = false;
        } else {
            n = value.toLongLong(&ok);
        }
        if (!ok)
            invalid(f, tableName,
                    QStringLiteral("'%1' is not a whole number").arg(value.toString()));
        // A cell could hold 64 bits, but decode returns an int: 2147483648 would come back as
        // another number, so it is refused.
        if (n < INT32_MIN || n > INT32_MAX)
            invalid(f, tableName, QStringLiteral("%1 is out of range").arg(n));
        return integerCell(n);
    }
    case FieldType::Date: {
        QDate d;
        if (tid == QMetaType::QDate)
            d = value.toDate();
        else if (tid == QMetaType::QDateTime)
            d = value.toDateTime().date();
        else if (isText) {
            // Blanks around the date are allowed, but the rest must have the exact ten-character
            // form.
            const QByteArray u = text.trimmed().toUtf8();
            d = parseIsoDate(u.constData(), int(u.size()));
            if (!d.isValid())
                invalid(f, tableName,
                        QStringLiteral("'%1' is not a date (yyyy-mm-dd)").arg(value.toString()));
        } else {
            invalid(f, tableName, QStringLiteral("'%1' is not a date").arg(value.toString()));
        }
        return encodeDate(f, d, tableName, scratch);
    }
    case FieldType::Boolean: {
        if (tid == QMetaType::Bool)
            return integerCell(value.toBool() ? 1 : 0);
        if (isText) {
            // Case and outer blanks do not matter: ' YES ' is stored as 1.
            const QString s = text.trimmed().toLower();
            if (s == QLatin1String("true") || s == QLatin1String("1") || s == QLatin1String("yes"))
                return integerCell(1);
            if (s == QLatin1String("false") || s == QLatin1String("0") || s == QLatin1String("no"))
                return integerCell(0);
            invalid(f, tableName, QStringLiteral("'%1' is not true or false").arg(s));
        }
        bool ok = false;
        const qint64 n = value.toLongLong(&ok);
        if (!ok)
            invalid(f, tableName,
                    QStringLiteral("'%1' is not true or false").arg(value.toString()));
        // Any whole number but 0 counts as true.
        return integerCell(n != 0 ? 1 : 0);
    }
    }
    return Stored();
}

// scratch ends with this call, so text is copied into a QString before returning.
QVariant toStorage(const FieldDef& f, const QVariant& value, const QString& tableName) {
    std::string scratch;
    const Stored s = encode(f, value, tableName, scratch);
    if (s.type == SQLITE_INTEGER)
        return QVariant(s.i);
    if (s.type == SQLITE_TEXT)
        return QVariant(QString::fromUtf8(s.bytes, s.len));
    return QVariant();
}

// The cell's own type is looked at before the field's, because SQLite can hold a cell of another
// type than the field expects. What cannot be read as a date gives an invalid QVariant.
QVariant decode(FieldType type, const Stored& v) {
    if (v.type == SQLITE_NULL)
        return QVariant();
    if (v.type == SQLITE_INTEGER) {
        switch (type) {
        case FieldType::Integer:
            return QVariant(int(v.i));
        case FieldType::Boolean:
            return QVariant(v.i != 0);
        case FieldType::Date:
            return QVariant();
        case FieldType::Text:
        case FieldType::Memo:
            return QVariant(QString::number(v.i));
        }
    }
    // Text, and anything else by its text.
    switch (type) {
    case FieldType::Date: {
        const QDate d = parseIsoDate(v.bytes, v.len);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::Integer:
        // Text '12' reads as 12; text that is no number reads as 0.
        return QVariant(QByteArray(v.bytes, v.len).toInt());
    case FieldType::Boolean:
        return QVariant(QByteArray(v.bytes, v.len).toInt() != 0);
    case FieldType::Text:
    case FieldType::Memo:
        break;
    }
    return QVariant(QString::fromUtf8(v.bytes, v.len));
}

QString textOf(FieldType type, const Stored& v) {
    if (v.type == SQLITE_NULL)
        return QString(QLatin1String(""));
    if (v.type == SQLITE_TEXT) {
        if (type == FieldType::Text || type == FieldType::Memo)
            return QString::fromUtf8(v.bytes, v.len);
        if (type == FieldType::Date) // a valid date is stored as its ISO text already
            return parseIsoDate(v.bytes, v.len).isValid() ? QString::fromLatin1(v.bytes, v.len)
                                                          : QString(QLatin1String(""));
    }
    // Narrowed to int as in decode, so both paths show the same number.
    if (v.type == SQLITE_INTEGER && type == FieldType::Integer)
        return QString::number(int(v.i));
    // decode returns a QVariant, so this calls the other overload and not itself. A Boolean cell
    // of 1 becomes True this way.
    return textOf(decode(type, v));
}

int integerOf(FieldType type, const Stored& v) {
    if (v.type == SQLITE_INTEGER && type == FieldType::Integer)
        return int(v.i);
    if (v.type == SQLITE_NULL)
        return 0;
    // A Boolean cell gives 0 or 1 here, and a Text cell its number, or 0 if it holds none.
    return integerOf(decode(type, v));
}

QDate dateOf(FieldType type, const Stored& v) {
    if (v.type == SQLITE_TEXT && type == FieldType::Date)
        return parseIsoDate(v.bytes, v.len);
    if (v.type == SQLITE_NULL)
        return QDate();
    // This lets a Text field that holds an ISO date be read as a date.
    return dateOf(decode(type, v));
}

QString textOf(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QDate:
        return isoDate(v.toDate());
    case QMetaType::Bool:
        // QVariant's own text would be true or false in lower case.
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.isValid() ? v.toString() : QString(QLatin1String(""));
    }
}

int integerOf(const QVariant& v) {
    // A date has no whole-number value and counts as 0.
    if (v.typeId() == QMetaType::QDate)
        return 0;
    return v.toInt();
}

QDate dateOf(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QString) {
        const QByteArray u = v.toString().toUtf8();
        return parseIsoDate(u.constData(), int(u.size()));
    }
    return QDate();
}

QString typeWord(FieldType t) {
    switch (t) {
    case FieldType::Integer:
        return QStringLiteral("integer");
    case FieldType::Text:
        return QStringLiteral("text");
    case FieldType::Date:
        return QStringLiteral("date");
    case FieldType::Boolean:
        return QStringLiteral("boolean");
    case FieldType::Memo:
        return QStringLiteral("memo");
    }
    return QString();
}

// Compares with the words of typeWord, so both directions agree, and case matters. A new type has
// to be added to this list too, or its word is not found; t is left alone when nothing matches.
bool typeFromWord(const QString& word, FieldType* t) {
    for (FieldType c : {FieldType::Integer, FieldType::Text, FieldType::Date, FieldType::Boolean,
                        FieldType::Memo})
        if (typeWord(c) == word) {
            *t = c;
            return true;
        }
    return false;
}

} // namespace korvex::store::values
