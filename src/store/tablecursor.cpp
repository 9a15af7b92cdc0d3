#include "store/tableprivate.h"

#include <algorithm>

namespace korvex::store {

// --- cursor ---

void Table::first() {
    d->requireOpen();
    finishEdit();
    d->moveToFirst();
    d->notifyCurrent();
}

void Table::last() {
    d->requireOpen();
    finishEdit();
    const int n = d->order.readLast(WindowRows, d->spare, d->walkFields());
    if (n == 0) {
        d->setEmpty();
    } else {
        const int total = d->spare.start() + n;
        d->setWindow(d->spare, n - 1, total - 1);
        d->count = total;
    }
    d->notifyCurrent();
}

void Table::next() {
    d->requireOpen();
    finishEdit();
    if (d->cur < 0) {
        d->eof = true;
        return;
    }
    if (d->cur + 1 < d->rows.size()) {
        ++d->cur;
        if (d->pos >= 0)
            ++d->pos;
        d->eof = d->bof = false;
        d->notifyCurrent();
        return;
    }
    const int limit = std::clamp(2 * d->rows.size(), WindowRows, LongWindowRows);
    if (d->order.readAfter(d->order.keyOf(d->rows, d->cur), false, limit, d->spare,
                           d->walkFields()) == 0) {
        d->eof = true;
        d->reachedEnd(true);
        return;
    }
    d->setWindow(d->spare, 0, d->pos >= 0 ? d->pos + 1 : -1);
    d->notifyCurrent();
}

void Table::prior() {
    d->requireOpen();
    finishEdit();
    if (d->cur < 0) {
        d->bof = true;
        return;
    }
    if (d->cur > 0) {
        --d->cur;
        if (d->pos > 0)
            --d->pos;
        d->eof = d->bof = false;
        d->notifyCurrent();
        return;
    }
    const RowKey key = d->order.keyOf(d->rows, d->cur);
    const int n = d->order.readBefore(&key, WindowRows, d->spare, d->walkFields());
    if (n == 0) {
        d->bof = true;
        d->reachedEnd(false);
        return;
    }
    d->setWindow(d->spare, n - 1, d->pos > 0 ? d->pos - 1 : -1);
    d->notifyCurrent();
}

bool Table::eof() const {
    return d->eof;
}
bool Table::bof() const {
    return d->bof;
}

// Both are read from the table when first asked for after a move. Views ask from Qt's
// painting and signals, where nothing may be thrown: a failed read (another user's write held
// the file beyond the retries) answers 0, and the next move reports the failure.
int Table::recordCount() const {
    if (!d->open)
        return 0;
    if (d->count < 0) {
        try {
            d->count = d->order.count();
        } catch (const DbError&) {
            return 0;
        }
    }
    return d->count;
}

int Table::recNo() const {
    if (!d->open)
        return 0;
    try {
        return d->position() + 1;
    } catch (const DbError&) {
        return 0;
    }
}

void Table::setRecNo(int recNo) {
    d->requireOpen();
    finishEdit();
    if (recNo < 1 || !d->moveToPosition(recNo - 1))
        d->throwError(
            ErrorCode::RecordNotFound,
            QStringLiteral("Row %1 is not in table '%2'").arg(QString::number(recNo), d->title()));
    d->notifyCurrent();
}

void Table::refresh() {
    d->requireOpen();
    finishEdit();
    // When no other connection has stored anything since the rows were last read, the count
    // this handle kept through its own changes is still true: a large table is not counted
    // again. Memory tables share one connection, so they cannot tell and count again.
    const qint64 version = d->dataVersion();
    const int kept = version == d->seenVersion && !d->memory() ? d->count : -1;
    d->seenVersion = version;
    d->reposition(d->currentRowid(), d->cur >= 0 ? d->position() : 0);
    if (d->count < 0)
        d->count = kept;
    d->notifyRows();
    d->notifyCurrent();
}

bool Table::changedElsewhere() const {
    if (!d->open)
        return false;
    try {
        return d->dataVersion() != d->seenVersion;
    } catch (const DbError&) {
        return true; // could not tell: read afresh, which reports the failure
    }
}

Table::Bookmark Table::bookmark() const {
    if (d->state == State::Insert)
        return 0;
    return d->currentRowid();
}

bool Table::bookmarkValid(Bookmark b) const {
    return d->open && b != 0 && d->order.exists(b);
}

void Table::gotoBookmark(Bookmark b) {
    d->requireOpen();
    finishEdit();
    if (!d->moveToRow(b))
        d->throwError(
            ErrorCode::RecordNotFound,
            QStringLiteral("The remembered row of table '%1' no longer exists").arg(d->title()));
    d->notifyCurrent();
}

bool Table::findKey(const QVariantList& keys) {
    d->requireOpen();
    finishEdit();
    if (d->orderIndex < 0)
        d->throwError(ErrorCode::IndexNotFound,
                      QStringLiteral("No index of table '%1' is selected").arg(d->title()));
    const IndexDef& ix = d->defs.indexes[d->orderIndex];
    if (keys.isEmpty() || keys.size() > ix.fields.size())
        d->throwError(
            ErrorCode::InvalidValue,
            QStringLiteral("The index '%1' has %2 key fields, %3 values given")
                .arg(ix.name, QString::number(ix.fields.size()), QString::number(keys.size())));
    QStringList where;
    QVariantList stored;
    for (int k = 0; k < keys.size(); ++k) {
        const FieldDef& f = d->defs.fields[d->defs.fieldIndex(ix.fields[k])];
        where << sql::quoteId(f.name) + QStringLiteral(" IS ?");
        stored << values::toStorage(f, keys[k], d->title());
    }
    return d->find(where.join(QStringLiteral(" AND ")), stored);
}

bool Table::locate(const QString& field, const QVariant& value) {
    d->requireOpen();
    finishEdit();
    const int c = d->fieldPos(field);
    QVariant stored;
    try {
        stored = values::toStorage(d->defs.fields[c], value, d->title());
    } catch (const DbError&) {
        return false; // no row can hold a value the field cannot take
    }
    return d->find(sql::quoteId(d->defs.fields[c].name) + QStringLiteral(" IS ?"), {stored});
}

} // namespace korvex::store
