#include "store/tableprivate.h"

namespace korvex::store {

// --- cursor ---

void Table::first() {
    d->requireOpen();
    d->settle();
    d->moveTo(0);
}

void Table::last() {
    d->requireOpen();
    d->settle();
    d->moveTo(int(d->rowids.size()) - 1);
}

void Table::next() {
    d->requireOpen();
    d->settle();
    if (d->pos + 1 >= d->rowids.size()) {
        d->eof = true;
        return;
    }
    d->moveTo(d->pos + 1);
}

void Table::prior() {
    d->requireOpen();
    d->settle();
    if (d->pos <= 0) {
        d->bof = true;
        return;
    }
    d->moveTo(d->pos - 1);
}

bool Table::eof() const {
    return d->eof;
}
bool Table::bof() const {
    return d->bof;
}
int Table::recordCount() const {
    return d->open ? int(d->rowids.size()) : 0;
}
int Table::recNo() const {
    return d->pos + 1;
}

void Table::setRecNo(int recNo) {
    d->requireOpen();
    d->settle();
    if (recNo < 1 || recNo > d->rowids.size())
        d->throwError(ErrorCode::RecordNotFound,
                      QStringLiteral("Row %1 is not in table '%2'").arg(recNo).arg(d->title()));
    d->moveTo(recNo - 1);
}

void Table::refresh() {
    d->requireOpen();
    d->settle();
    const qint64 current = d->pos >= 0 ? d->rowids[d->pos] : 0;
    const int oldPos = d->pos;
    d->loadOrder();
    const int p = d->rowids.indexOf(current);
    d->notifyRows();
    d->moveTo(p >= 0 ? p : oldPos);
}

Table::Bookmark Table::bookmark() const {
    if (d->state == State::Insert || d->pos < 0)
        return 0;
    return d->rowids[d->pos];
}

bool Table::bookmarkValid(Bookmark b) const {
    return b != 0 && d->rowids.contains(b);
}

void Table::gotoBookmark(Bookmark b) {
    d->requireOpen();
    d->settle();
    const int p = b != 0 ? int(d->rowids.indexOf(b)) : -1;
    if (p < 0)
        d->throwError(
            ErrorCode::RecordNotFound,
            QStringLiteral("The remembered row of table '%1' no longer exists").arg(d->title()));
    d->moveTo(p);
}

bool Table::findKey(const QVariantList& keys) {
    d->requireOpen();
    d->settle();
    if (d->orderIndex < 0)
        d->throwError(ErrorCode::IndexNotFound,
                      QStringLiteral("No index of table '%1' is selected").arg(d->title()));
    const IndexDef& ix = d->defs.indexes[d->orderIndex];
    if (keys.isEmpty() || keys.size() > ix.fields.size())
        d->throwError(ErrorCode::InvalidValue,
                      QStringLiteral("The index '%1' has %2 key fields, %3 values given")
                          .arg(ix.name)
                          .arg(ix.fields.size())
                          .arg(keys.size()));
    QStringList where;
    QVariantList stored;
    for (int k = 0; k < keys.size(); ++k) {
        const FieldDef& f = d->defs.fields[d->defs.fieldIndex(ix.fields[k])];
        where << sql::quoteId(f.name) + QStringLiteral(" IS ?");
        stored << values::toStorage(f, keys[k], d->title());
    }
    sql::Statement s(d->db,
                     QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT 1")
                         .arg(d->rowidName, d->names.rows(), where.join(QStringLiteral(" AND ")),
                              schema::orderBy(d->defs, d->orderIndex)),
                     d->ctx("Searching"));
    for (int k = 0; k < stored.size(); ++k)
        s.bind(k + 1, stored[k]);
    if (!s.step())
        return false;
    const qint64 rowid = s.int64(0);
    s.reset();
    int p = int(d->rowids.indexOf(rowid));
    if (p < 0) { // added by another handle since the order was read
        d->loadOrder();
        p = int(d->rowids.indexOf(rowid));
        d->notifyRows();
    }
    d->moveTo(p);
    return true;
}

bool Table::locate(const QString& field, const QVariant& value) {
    d->requireOpen();
    d->settle();
    const int c = d->fieldPos(field);
    QVariant stored;
    try {
        stored = values::toStorage(d->defs.fields[c], value, d->title());
    } catch (const DbError&) {
        return false; // no row can hold a value the field cannot take
    }
    sql::Statement s(d->db,
                     QStringLiteral("SELECT %1 FROM %2 WHERE %3 IS ? ORDER BY %4 LIMIT 1")
                         .arg(d->rowidName, d->names.rows(), sql::quoteId(d->defs.fields[c].name),
                              schema::orderBy(d->defs, d->orderIndex)),
                     d->ctx("Searching"));
    s.bind(1, stored);
    if (!s.step())
        return false;
    const qint64 rowid = s.int64(0);
    s.reset();
    int p = int(d->rowids.indexOf(rowid));
    if (p < 0) {
        d->loadOrder();
        p = int(d->rowids.indexOf(rowid));
        d->notifyRows();
    }
    d->moveTo(p);
    return true;
}

} // namespace korvex::store
