/*
 * Reads the finished inspection records into memory, with their findings reduced to counts. read
 * goes through Inspections first and keys the finished records by number, then goes through
 * Findings and counts each result at its record. Last, it regroups the records by occurrence, so
 * that of can answer without touching the tables again.
 */
#include "inspections/finishedrecords.h"

#include "inspections/recordfields.h"
#include "store/table.h"

namespace korvex::inspections {

namespace {

bool openReadOnly(store::Table& t, const QString& folder, const QString& name) {
    t.setDatabaseName(folder);
    t.setTableName(name);
    // A missing table is reported as false before any attempt to open it; a table that exists but
    // fails to open throws from open.
    if (!t.exists())
        return false;
    t.setOpenMode(store::Table::OpenMode::ReadOnly);
    t.open();
    return true;
}

} // namespace

FinishedRecords FinishedRecords::read(const QString& databasesFolder) {
    FinishedRecords result;
    store::Table inspections;
    store::Table findings;
    if (!openReadOnly(inspections, databasesFolder, tables::Inspections) ||
        !openReadOnly(findings, databasesFolder, tables::Findings))
        return result;
    struct Record {
        qint64 occurrence;
        QString event;
        Inspected inspected;
    };
    QHash<int, Record> byNumber;
    for (inspections.first(); !inspections.eof(); inspections.next())
        if (inspections.text(fields::State) == states::Finished)
            byNumber.insert(
                inspections.integer(fields::Record),
                {inspections.integer(fields::Occurrence),
                 inspections.text(fields::Event),
                 {inspections.date(fields::Done), inspections.text(fields::Inspector)}});
    for (findings.first(); !findings.eof(); findings.next()) {
        const auto it = byNumber.find(findings.integer(fields::Record));
        // The finding belongs to a record that is not finished, such as a draft, and is not
        // counted.
        if (it == byNumber.end())
            continue;
        Inspected& i = it->inspected;
        // A defect counts as open while its Closed field is null and as closed once that is filled
        // in. Any other word than the three results changes no count.
        const QString found = findings.text(fields::Result);
        if (found == results::OK)
            ++i.ok;
        else if (found == results::NA)
            ++i.notApplicable;
        else if (found == results::Defect)
            ++(findings.isNull(fields::Closed) ? i.defectsOpen : i.defectsClosed);
    }
    for (const Record& r : std::as_const(byNumber))
        result.m_records[r.occurrence].append({r.event, r.inspected});
    return result;
}

// Both the row and the exact event text must match; otherwise the result is empty. Of two matches
// done on 3 and 10 March, the one of 10 March is returned.
std::optional<Inspected> FinishedRecords::of(qint64 occurrence, const QString& event) const {
    std::optional<Inspected> latest;
    const auto it = m_records.constFind(occurrence);
    if (it == m_records.cend())
        return latest;
    for (const Entry& e : *it)
        if (e.event == event && (!latest || e.inspected.done >= latest->done))
            latest = e.inspected;
    return latest;
}

} // namespace korvex::inspections
