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
    if (d->state == State::Edit || d->state == State::Insert)
        return;
    if (d->pos < 0) {
        append(); // editing an empty table starts a new row, as data-aware views expect
        return;
    }
    d->invalidate();
    d->fetchRow(); // the latest stored values
    const int n = int(d->defs.fields.size());
    d->buf.assign(size_t(n), QVariant());
    for (int c = 0; c < n; ++c)
        d->buf[size_t(c)] = d->decode(c);
    d->editRowid = d->rowids[d->pos];
    d->modified = false;
    d->setState(State::Edit);
}

void Table::append() {
    d->requireWritable();
    d->settle();
    emit beforeInsert();
    d->buf.assign(size_t(d->defs.fields.size()), QVariant());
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
    if (d->state != State::Edit && d->state != State::Insert)
        d->throwError(ErrorCode::NotEditing,
                      QStringLiteral("The table '%1' is not being edited").arg(d->title()));
    d->requireWritable();
    const int n = int(d->defs.fields.size());
    QVariantList stored;
    for (int c = 0; c < n; ++c)
        stored << values::toStorage(d->defs.fields[c], d->buf[size_t(c)], d->title());
    const bool inserting = d->state == State::Insert;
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
            sql::Statement& st = d->updateRow;
            st.reset();
            for (int c = 0; c < n; ++c)
                st.bind(c + 1, stored[c]);
            st.bindInt(n + 1, rowid);
            st.run();
        }
        t.commit();
    }
    QVariantList keyValues;
    if (d->orderIndex >= 0)
        for (const QString& k : d->defs.indexes[d->orderIndex].fields)
            keyValues << stored[d->defs.fieldIndex(k)];
    d->buf.clear();
    d->modified = false;
    d->setState(State::Browse);
    d->invalidate();
    d->place(rowid, keyValues, inserting);
    d->notifyRows();
    d->notifyCurrent();
}

void Table::cancel() {
    if (d->state != State::Edit && d->state != State::Insert)
        return;
    d->dropChange();
    d->fetchRow();
    d->notifyCurrent();
}

void Table::remove() {
    d->requireOpen();
    if (d->state == State::Insert) {
        cancel();
        return;
    }
    if (d->state == State::Edit)
        d->dropChange();
    d->requireWritable();
    if (d->pos < 0)
        d->throwError(ErrorCode::RecordNotFound,
                      QStringLiteral("The table '%1' has no row to delete").arg(d->title()));
    const qint64 rowid = d->rowids[d->pos];
    {
        sql::Transaction t(d->db, d->ctx("Deleting a row of"));
        sql::Statement s(
            d->db, QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(d->names.rows(), d->rowidName),
            d->ctx("Deleting a row of"));
        s.bindInt(1, rowid);
        s.run();
        t.commit();
    }
    const int p = d->pos;
    d->rowids.removeAt(p);
    d->invalidate();
    d->notifyRows();
    d->moveTo(p);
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
    const QVariant v = value(field);
    return !v.isValid() || v.isNull();
}

QVariant Table::value(const QString& field) const {
    const int c = d->fieldPos(field);
    if (!d->open)
        return QVariant();
    return d->valueAt(c);
}

QString Table::text(const QString& field) const {
    const QVariant v = value(field);
    switch (v.typeId()) {
    case QMetaType::QDate:
        return values::isoDate(v.toDate());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.isValid() ? v.toString() : QString(QLatin1String(""));
    }
}

int Table::integer(const QString& field) const {
    const QVariant v = value(field);
    if (v.typeId() == QMetaType::QDate)
        return 0;
    return v.toInt();
}

QDate Table::date(const QString& field) const {
    const QVariant v = value(field);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QString) {
        const QByteArray u = v.toString().toUtf8();
        return values::parseIsoDate(u.constData(), int(u.size()));
    }
    return QDate();
}

bool Table::boolean(const QString& field) const {
    return value(field).toBool();
}

void Table::setValue(const QString& field, const QVariant& value) {
    const int c = d->fieldPos(field);
    if (d->state != State::Edit && d->state != State::Insert)
        d->throwError(ErrorCode::NotEditing,
                      QStringLiteral("The table '%1' is not being edited").arg(d->title()));
    const FieldDef& f = d->defs.fields[c];
    const QVariant stored = values::toStorage(f, value, d->title());
    d->buf[size_t(c)] = values::fromStorage(f.type, stored);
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
    if (!d->open || fieldIndex < 0 || fieldIndex >= d->defs.fields.size() || recNo < 1 ||
        recNo > d->rowids.size())
        return QVariant();
    if (recNo - 1 == d->pos)
        return d->valueAt(fieldIndex);
    // Read through the window, keeping the current row's cells as they are.
    TablePrivate& p = *d;
    RowData saved = std::move(p.cur);
    const int savedPos = p.pos;
    const int savedDirection = p.direction;
    p.pos = recNo - 1;
    QVariant v;
    try {
        p.fetchRow();
        v = p.decode(fieldIndex);
    } catch (...) {
        p.pos = savedPos;
        p.direction = savedDirection;
        p.cur = std::move(saved);
        throw;
    }
    p.pos = savedPos;
    p.direction = savedDirection;
    p.cur = std::move(saved);
    return v;
}

} // namespace korvex::store
