/*
 * Edits rows, reads and writes their fields and holds back screen updates, all on the state shared
 * through d. Starting an edit or a new row fills the one-row buffer pending; the setters put
 * encoded values there and flag the field in changed. Posting writes pending in a transaction and
 * returns to Browse, cancelling drops it, and finishEdit picks one of the two by the modified
 * flag. Reads by record number try the loaded window rows first and fall back on the separate
 * window peek.
 */
#include "store/tableprivate.h"

namespace korvex::store {

// --- editing ---

Table::State Table::state() const {
    return d->state;
}
bool Table::isEditing() const {
    return d->editing();
}
bool Table::isModified() const {
    return d->modified;
}

void Table::edit() {
    d->requireWritable();
    if (d->editing())
        return;
    if (d->cur < 0) {
        append(); // editing an empty table starts a new row, as data-aware views expect
        return;
    }
    // The latest stored values; a row deleted by another user keeps the values shown, and
    // its post then says what happened.
    const qint64 rowid = d->currentRowid();
    if (!d->order.readRow(rowid, d->pending)) {
        const int n = int(d->defs.fields.size());
        // full can stand in only when it holds this same rowid; otherwise its cells would belong
        // to another record.
        const bool whole = !d->full.isEmpty() && d->full.rowid(0) == rowid;
        d->pending.blank(rowid, n);
        for (int c = 0; c < n; ++c)
            if (d->rows.has(c))
                d->pending.setCell(c, d->rows.cell(d->cur, c));
            else if (whole)
                d->pending.setCell(c, d->full.cell(0, c));
    }
    // post builds its UPDATE from these flags, so one left over from an earlier edit would write a
    // field nobody set.
    d->changed.assign(d->defs.fields.size(), 0);
    d->editRowid = rowid;
    d->modified = false;
    d->setState(State::Edit);
}

void Table::append() {
    d->requireWritable();
    // pending holds a single row, so an open edit must be settled before it is blanked. If post
    // throws here, the new row is not started.
    finishEdit();
    if (d->heard(TablePrivate::BeforeInsert))
        emit beforeInsert();
    d->pending.blank(0, int(d->defs.fields.size()));
    d->changed.assign(d->defs.fields.size(), 0);
    d->modified = false;
    // Rowid 0 stands for a row not stored yet; post replaces it with the one SQLite gives out.
    d->editRowid = 0;
    d->setState(State::Insert);
    d->notifyCurrent();
    // Sent after the state is Insert and pending is blank, so a listener can fill in default
    // values through the setters. Doing so sets modified, and finishEdit will then store the row
    // even if nothing else is entered.
    if (d->heard(TablePrivate::NewRecord))
        emit newRecord();
}

void Table::insert() {
    append();
}

// The state goes back to Browse only after the commit, so when a statement throws, the code here
// has not yet touched pending and the edit can be corrected or cancelled. A row that has vanished
// is the exception: its change is dropped at once.
void Table::post() {
    d->requireOpen();
    if (!d->editing())
        d->throwError(ErrorCode::NotEditing,
                      QStringLiteral("The table '%1' is not being edited").arg(d->title()));
    d->beginWrite();
    const int n = int(d->defs.fields.size());
    const bool inserting = d->state == State::Insert;
    qint64 rowid = d->editRowid;
    {
        TablePrivate::WriteTransaction t(*d, d->storingContext);
        if (inserting) {
            sql::Statement& st = d->insertRow; // left reset by its last run; binds all
            // Fields count from 0, SQLite parameters from 1.
            for (int c = 0; c < n; ++c)
                d->pending.bind(0, c, st.handle(), c + 1);
            st.run();
            // SQLite remembers just the latest insert of the connection, so the id is taken before
            // anything else can run.
            rowid = sqlite3_last_insert_rowid(d->db);
        } else {
            // Only the fields set here are written, so what another user changed in other
            // fields meanwhile stays.
            std::vector<int> written;
            for (int c = 0; c < n; ++c)
                if (d->changed[size_t(c)])
                    written.push_back(c);
            bool there = false;
            // Without a field to write there is no UPDATE whose result could show that the row is
            // gone, so its existence is asked for directly.
            if (written.empty()) {
                there = d->order.exists(rowid);
            } else {
                sql::Statement& st = d->updateFor(written);
                st.reset();
                // With fields 2 and 5 set, cell 2 goes to parameter 1, cell 5 to parameter 2 and
                // the rowid to parameter 3.
                for (size_t i = 0; i < written.size(); ++i)
                    d->pending.bind(0, written[i], st.handle(), int(i) + 1);
                st.bindInt(int(written.size()) + 1, rowid);
                st.run();
                // SQLite counts a matched row even when the new values equal the old ones, so zero
                // means that no row has this rowid.
                there = sqlite3_changes(d->db) > 0;
            }
            if (!there) {
                // The change can never be stored now; kept, it would fail every later move.
                d->dropChange();
                d->notifyCurrent();
                d->rowDeleted();
            }
        }
        t.commit();
    }
    d->changed.clear();
    d->modified = false;
    if (inserting) {
        // The row is stored as it was posted: it becomes the current row without a read, and
        // a move from it reads on from its key.
        if (d->count >= 0)
            ++d->count;
        // The row still carries rowid 0 from append and needs its stored id before it becomes the
        // window.
        d->pending.setRowid(0, rowid);
        d->setWindow(d->pending, 0, -1);
        d->pending.clear();
        d->setState(State::Browse);
    } else {
        d->pending.clear();
        d->setState(State::Browse);
        // A changed key field can give the row another place in the order, so it is looked up
        // again by rowid; if that fails, the first row becomes current.
        if (!d->moveToRow(rowid))
            d->moveToFirst();
    }
    d->notifyRows();
    d->notifyCurrent();
}

void Table::cancel() {
    if (!d->editing())
        return;
    d->dropChange();
    d->notifyCurrent();
}

// A row on which no field was set is given up, not stored: two appends in a row leave no blank
// record behind, unless a newRecord listener set a value.
void Table::finishEdit() {
    if (!d->editing())
        return;
    if (d->modified)
        post();
    else
        cancel();
}

// A row in Insert state is not in the database yet, so removing it just cancels it. An open edit
// is dropped, not posted, before its row is deleted.
void Table::remove() {
    d->requireOpen();
    if (d->state == State::Insert) {
        cancel();
        return;
    }
    if (d->state == State::Edit)
        d->dropChange();
    d->beginWrite();
    if (d->cur < 0)
        d->throwError(ErrorCode::RecordNotFound,
                      QStringLiteral("The table '%1' has no row to delete").arg(d->title()));
    // Taken before the delete, because the neighbours are later found by comparing with this key.
    const RowKey key = d->order.keyOf(d->rows, d->cur);
    {
        TablePrivate::WriteTransaction t(*d, d->ctx("Deleting a row of"));
        sql::Statement& st = d->deleteRow;
        st.reset();
        st.bindInt(1, key.rowid);
        st.run();
        if (sqlite3_changes(d->db) == 0)
            d->rowDeleted();
        t.commit();
    }
    if (d->count > 0)
        --d->count;
    // The row that followed takes the deleted row's place; after the last row, the one before.
    const int at = d->pos;
    RowWindow& w = d->spare;
    // If the deleted row stood at position 4, the row after it now stands at 4.
    if (d->order.readAfter(key, false, WindowRows, w, d->walkFields()) > 0) {
        d->setWindow(w, 0, at);
    } else if (d->order.readBefore(&key, WindowRows, w, d->walkFields()) > 0) {
        // The rows before the key are in order, so the nearest one is the last of the window. With
        // the deleted row at 4 it stands at 3; when at cannot be lowered, -1 is passed on instead.
        d->setWindow(w, w.size() - 1, at > 0 ? at - 1 : -1);
    } else {
        d->setEmpty();
    }
    d->notifyRows();
    d->notifyCurrent();
}

// --- fields ---

int Table::fieldCount() const {
    return int(d->defs.fields.size());
}
QString Table::fieldName(int i) const {
    return d->defs.fields.value(i).name;
}
bool Table::hasField(const QString& name) const {
    return d->defs.fieldIndex(name) >= 0;
}

bool Table::isNull(const QString& field) const {
    const int c = d->fieldPos(field);
    values::Stored cell;
    // A closed table, or a field for which there is no cell to read, counts as null.
    return !d->open || !d->cellOf(c, &cell) || cell.type == SQLITE_NULL;
}

QVariant Table::value(const QString& field) const {
    const int c = d->fieldPos(field);
    if (!d->open)
        return QVariant();
    return d->currentValue(c);
}

// Hands the stored cell to the value helpers, which need no QVariant when the cell has the field's
// usual form; integer and date work the same way.
QString Table::text(const QString& field) const {
    const int c = d->fieldPos(field);
    values::Stored cell;
    if (d->open && d->cellOf(c, &cell))
        return values::textOf(d->defs.fields[c].type, cell);
    return QString(QLatin1String(""));
}

int Table::integer(const QString& field) const {
    const int c = d->fieldPos(field);
    values::Stored cell;
    if (d->open && d->cellOf(c, &cell))
        return values::integerOf(d->defs.fields[c].type, cell);
    return 0;
}

QDate Table::date(const QString& field) const {
    const int c = d->fieldPos(field);
    values::Stored cell;
    if (d->open && d->cellOf(c, &cell))
        return values::dateOf(d->defs.fields[c].type, cell);
    return QDate();
}

bool Table::boolean(const QString& field) const {
    return value(field).toBool();
}

// Every setter that succeeds ends here. While controls are disabled no fieldChanged is sent;
// pendingReset makes enableControls refresh everything once instead.
void TablePrivate::setField(int c, const values::Stored& v) {
    pending.setCell(c, v);
    changed[size_t(c)] = 1;
    modified = true;
    if (disabled > 0)
        pendingReset = true;
    else if (heard(FieldChanged))
        emit q->fieldChanged(defs.fields[c].name);
}

void Table::setValue(const QString& field, const QVariant& value) {
    const int c = d->fieldPos(field);
    if (!d->editing())
        d->throwError(ErrorCode::NotEditing,
                      QStringLiteral("The table '%1' is not being edited").arg(d->title()));
    d->setField(c, values::encode(std::as_const(d->defs).fields[c], value, d->title(), d->scratch));
}

// The typed setters take the common case (the field of the value's own type) straight to its
// stored form, and leave every other to setValue's conversions.
void Table::setText(const QString& field, const QString& value) {
    const int c = d->fieldPos(field);
    const FieldDef& f = std::as_const(d->defs).fields[c];
    // Outside an edit the call goes to setValue too, since that is where the NotEditing error is
    // raised.
    if (!d->editing() || (f.type != FieldType::Text && f.type != FieldType::Memo))
        return setValue(field, value);
    d->setField(c, values::encodeText(f, value, d->title(), d->scratch));
}

void Table::setInteger(const QString& field, int value) {
    const int c = d->fieldPos(field);
    if (!d->editing() || std::as_const(d->defs).fields[c].type != FieldType::Integer)
        return setValue(field, value);
    values::Stored cell;
    cell.type = SQLITE_INTEGER;
    // An int cannot leave the 32-bit range that encode enforces, so no check is needed.
    cell.i = value;
    d->setField(c, cell);
}

void Table::setDate(const QString& field, QDate value) {
    const int c = d->fieldPos(field);
    const FieldDef& f = std::as_const(d->defs).fields[c];
    if (!d->editing() || f.type != FieldType::Date)
        return setValue(field, value);
    d->setField(c, values::encodeDate(f, value, d->title(), d->scratch));
}

void Table::clear(const QString& field) {
    // An invalid QVariant is encoded as null whatever the type of the field.
    setValue(field, QVariant());
}

// --- screen updates ---

void Table::disableControls() {
    // Calls nest: after two of these, only the second enableControls refreshes.
    ++d->disabled;
}

void Table::enableControls() {
    if (d->disabled == 0)
        return;
    if (--d->disabled == 0 && d->pendingReset) {
        // Cleared before the signals, so a listener that disables and enables controls itself does
        // not start the same refresh again.
        d->pendingReset = false;
        emit rowsChanged();
        emit currentChanged();
    }
}

bool Table::controlsDisabled() const {
    return d->disabled > 0;
}

// Record numbers count from 1, positions from 0. An argument out of range gives an invalid
// QVariant, not an error.
QVariant Table::valueAt(int recNo, int fieldIndex) const {
    if (!d->open || fieldIndex < 0 || fieldIndex >= d->defs.fields.size() || recNo < 1)
        return QVariant();
    const int p = recNo - 1;
    const FieldType type = d->defs.fields[fieldIndex].type;
    if (d->cur >= 0) {
        const int at = d->position();
        // The current row is read the way value reads it, so both agree during an edit.
        if (p == at)
            return d->currentValue(fieldIndex);
        // With window row 10 current at position 40, position 43 is row 13, while position 25
        // gives row -5 and has to come from peek.
        const int row = d->cur + (p - at);
        if (row >= 0 && row < d->rows.size() && d->rows.has(fieldIndex))
            return values::decode(type, d->rows.cell(row, fieldIndex));
    }
    if (!d->peekAt(p))
        return QVariant();
    return values::decode(type, d->peek.cell(p - d->peek.start(), fieldIndex));
}

// Finds the row as valueAt does, but needs no check for a loaded field, as it takes only the
// rowid. 0 means that there is no such row.
Table::Bookmark Table::bookmarkAt(int recNo) const {
    if (!d->open || recNo < 1)
        return 0;
    const int p = recNo - 1;
    if (d->cur >= 0) {
        const int row = d->cur + (p - d->position());
        if (row >= 0 && row < d->rows.size())
            return d->rows.rowid(row);
    }
    return d->peekAt(p) ? d->peek.rowid(p - d->peek.start()) : 0;
}

bool TablePrivate::peekAt(int p) const {
    if (!peek.covers(p)) {
        // Blocks start at multiples of WindowRows, so neighbouring requests share one read: with
        // blocks of 100, position 257 would load from 200.
        const int start = p / WindowRows * WindowRows;
        // valueAt takes cells from peek without asking whether the field is loaded, so all fields
        // must be read.
        order.readFrom(start, WindowRows, peek, order.allFields());
    }
    return peek.covers(p);
}

} // namespace korvex::store
