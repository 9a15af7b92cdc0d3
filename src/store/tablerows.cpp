#include "store/tableprivate.h"

namespace korvex::store {

// --- editing ---

Table::State Table::state() const {
    return d->state;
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
    RowWindow latest;
    const bool found = d->order.readRow(d->currentRowid(), latest);
    const int n = int(d->defs.fields.size());
    d->buf.assign(size_t(n), QVariant());
    for (int c = 0; c < n; ++c)
        d->buf[size_t(c)] =
            found ? values::decode(d->defs.fields[c].type, latest.cell(0, c)) : d->currentValue(c);
    d->changed.assign(size_t(n), false);
    d->editRowid = d->currentRowid();
    d->modified = false;
    d->setState(State::Edit);
}

void Table::append() {
    d->requireWritable();
    finishEdit();
    emit beforeInsert();
    d->buf.assign(size_t(d->defs.fields.size()), QVariant());
    d->changed.assign(size_t(d->defs.fields.size()), false);
    d->modified = false;
    d->editRowid = 0;
    d->setState(State::Insert);
    d->notifyCurrent();
    emit newRecord();
}

void Table::insert() {
    append();
}

void Table::post() {
    d->requireOpen();
    if (!d->editing())
        d->throwError(ErrorCode::NotEditing,
                      QStringLiteral("The table '%1' is not being edited").arg(d->title()));
    d->beginWrite();
    const int n = int(d->defs.fields.size());
    const bool inserting = d->state == State::Insert;
    // A new row is written whole; an edited one only in the fields set here, so what
    // another user changed in other fields meanwhile stays.
    std::vector<int> written;
    for (int c = 0; c < n; ++c)
        if (inserting || d->changed[size_t(c)])
            written.push_back(c);
    QVariantList stored;
    for (int c : written)
        stored << values::toStorage(d->defs.fields[c], d->buf[size_t(c)], d->title());
    qint64 rowid = d->editRowid;
    {
        sql::Transaction t(d->db, d->ctx("Storing a row of"));
        if (inserting) {
            sql::Statement& st = d->insertRow;
            st.reset();
            for (int c = 0; c < n; ++c)
                st.bind(c + 1, stored[c]);
            st.run();
            rowid = sqlite3_last_insert_rowid(d->db);
        } else {
            bool there = false;
            if (written.empty()) {
                there = d->order.exists(rowid);
            } else {
                sql::Statement& st = d->updateFor(written);
                st.reset();
                for (int i = 0; i < stored.size(); ++i)
                    st.bind(i + 1, stored[i]);
                st.bindInt(int(stored.size()) + 1, rowid);
                st.run();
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
    d->buf.clear();
    d->changed.clear();
    d->modified = false;
    d->setState(State::Browse);
    if (inserting && d->count >= 0)
        ++d->count;
    if (!d->moveToRow(rowid))
        d->moveToFirst();
    d->notifyRows();
    d->notifyCurrent();
}

void Table::cancel() {
    if (!d->editing())
        return;
    d->dropChange();
    d->notifyCurrent();
}

void Table::finishEdit() {
    if (!d->editing())
        return;
    if (d->modified)
        post();
    else
        cancel();
}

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
    const RowKey key = d->order.keyOf(d->rows, d->cur);
    {
        sql::Transaction t(d->db, d->ctx("Deleting a row of"));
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
    if (d->order.readAfter(key, false, WindowRows, w, d->walkFields()) > 0) {
        d->setWindow(w, 0, at);
    } else if (d->order.readBefore(&key, WindowRows, w, d->walkFields()) > 0) {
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
    if (!d->open)
        return true;
    values::Stored cell;
    if (d->storedCell(c, &cell))
        return cell.type == SQLITE_NULL;
    const QVariant v = d->currentValue(c);
    return !v.isValid() || v.isNull();
}

QVariant Table::value(const QString& field) const {
    const int c = d->fieldPos(field);
    if (!d->open)
        return QVariant();
    return d->currentValue(c);
}

QString Table::text(const QString& field) const {
    const int c = d->fieldPos(field);
    values::Stored cell;
    if (d->open && d->storedCell(c, &cell))
        return values::textOf(d->defs.fields[c].type, cell);
    return values::textOf(value(field));
}

int Table::integer(const QString& field) const {
    const int c = d->fieldPos(field);
    values::Stored cell;
    if (d->open && d->storedCell(c, &cell))
        return values::integerOf(d->defs.fields[c].type, cell);
    return values::integerOf(value(field));
}

QDate Table::date(const QString& field) const {
    const int c = d->fieldPos(field);
    values::Stored cell;
    if (d->open && d->storedCell(c, &cell))
        return values::dateOf(d->defs.fields[c].type, cell);
    return values::dateOf(value(field));
}

bool Table::boolean(const QString& field) const {
    return value(field).toBool();
}

void Table::setValue(const QString& field, const QVariant& value) {
    const int c = d->fieldPos(field);
    if (!d->editing())
        d->throwError(ErrorCode::NotEditing,
                      QStringLiteral("The table '%1' is not being edited").arg(d->title()));
    const FieldDef& f = d->defs.fields[c];
    const QVariant stored = values::toStorage(f, value, d->title());
    d->buf[size_t(c)] = values::fromStorage(f.type, stored);
    d->changed[size_t(c)] = true;
    d->modified = true;
    if (d->disabled > 0)
        d->pendingReset = true;
    else
        emit fieldChanged(f.name);
}

void Table::clear(const QString& field) {
    setValue(field, QVariant());
}

// --- screen updates ---

void Table::disableControls() {
    ++d->disabled;
}

void Table::enableControls() {
    if (d->disabled == 0)
        return;
    if (--d->disabled == 0 && d->pendingReset) {
        d->pendingReset = false;
        emit rowsChanged();
        emit currentChanged();
    }
}

bool Table::controlsDisabled() const {
    return d->disabled > 0;
}

QVariant Table::valueAt(int recNo, int fieldIndex) const {
    if (!d->open || fieldIndex < 0 || fieldIndex >= d->defs.fields.size() || recNo < 1)
        return QVariant();
    const int p = recNo - 1;
    const FieldType type = d->defs.fields[fieldIndex].type;
    if (d->cur >= 0) {
        const int at = d->position();
        if (p == at)
            return d->currentValue(fieldIndex);
        const int row = d->cur + (p - at);
        if (row >= 0 && row < d->rows.size() && d->rows.has(fieldIndex))
            return values::decode(type, d->rows.cell(row, fieldIndex));
    }
    if (!d->peek.covers(p)) {
        const int start = p / WindowRows * WindowRows;
        d->order.readFrom(start, WindowRows, d->peek, d->order.allFields());
        if (!d->peek.covers(p))
            return QVariant();
    }
    return values::decode(type, d->peek.cell(p - d->peek.start(), fieldIndex));
}

} // namespace korvex::store
