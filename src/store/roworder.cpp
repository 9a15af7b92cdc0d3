/*
 * Reads a table's rows in the order of one of its indexes, or by row number, a window at a time.
 * setup() must come first: it fixes the column names and the ORDER BY lists. A read from a key is
 * split into stages, each one index range; statement() supplies the prepared SQL, bindStage()
 * fills it and take() adds the rows to the window. A ReadScope holds the stages in one transaction
 * so that they see the same table, and requireOrder() checks the finished window. readRow() and
 * exists() look up a single row number and need no order.
 */
#include "store/roworder.h"

#include "store/errors.h"

#include <algorithm>
#include <cstring>

namespace korvex::store {

namespace {

// Leaves a statement reset, so that it holds no lock once its rows are read.
class Used {
public:
    explicit Used(sql::Statement& st) : m_st(st) {}
    // A SELECT stopped at its limit may not have run to its end, and until it is reset it keeps
    // the read open. Being a destructor, this also runs when reading throws.
    ~Used() { sqlite3_reset(m_st.handle()); }
    Used(const Used&) = delete;
    Used& operator=(const Used&) = delete;

private:
    sql::Statement& m_st;
};

// Binds a key value with the type it was stored as, since a number bound as text would sort in
// another class. SQLITE_TRANSIENT makes SQLite copy the bytes, so the key may go before the
// statement runs.
void bindValue(sqlite3_stmt* st, int i, const RowKey::Value& v) {
    switch (v.type) {
    case SQLITE_INTEGER:
        sqlite3_bind_int64(st, i, v.i);
        break;
    case SQLITE_FLOAT:
        sqlite3_bind_double(st, i, v.f);
        break;
    case SQLITE_TEXT:
        sqlite3_bind_text64(st, i, v.bytes.constData(), sqlite3_uint64(v.bytes.size()),
                            SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    case SQLITE_BLOB:
        sqlite3_bind_blob64(st, i, v.bytes.constData(), sqlite3_uint64(v.bytes.size()),
                            SQLITE_TRANSIENT);
        break;
    default:
        // A bound NULL still finds its rows, because the prefixes compare with IS, where = would
        // match nothing.
        sqlite3_bind_null(st, i);
    }
}

// SQLite's order of stored values: NULL, then numbers, then text, then blobs.
int storageClass(int type) {
    switch (type) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
    // Integers and reals share a class, so 2 and 2.5 are ordered by value, not by type.
    case SQLITE_FLOAT:
        return 1;
    case SQLITE_TEXT:
        return 2;
    default:
        return 3;
    }
}

template <typename T> int sign(T a, T b) {
    // Compares instead of subtracting, which could overflow for row numbers far apart.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// An integer against a real number without losing the integer's precision, as SQLite does.
int compareIntReal(qint64 i, double r) {
    // Outside the range of qint64 the cast below would be undefined. The lower bound, -2^63, is
    // itself a valid qint64 and passes; the upper one, 2^63, is not, hence >=.
    if (r < -9223372036854775808.0)
        return 1;
    if (r >= 9223372036854775808.0)
        return -1;
    const qint64 whole = qint64(r);
    // Whole parts are compared as integers: 9007199254740993 against 9007199254740992.0 gives 1,
    // while as doubles the two would be equal.
    if (i != whole)
        return sign(i, whole);
    // Only a fraction of r can still decide: 3 against 3.5 gives -1, and -3 against -3.5 gives 1.
    return sign(double(i), r);
}

// Two stored values in the order SQLite reads them: a table's text is UTF-8 compared byte by
// byte, which reading its definitions makes sure of.
int compareStored(const values::Stored& a, const values::Stored& b) {
    const int ca = storageClass(a.type);
    const int cb = storageClass(b.type);
    if (ca != cb)
        return sign(ca, cb);
    if (ca == 0)
        return 0;
    if (ca == 1) {
        if (a.type == SQLITE_INTEGER && b.type == SQLITE_INTEGER)
            return sign(a.i, b.i);
        if (a.type == SQLITE_INTEGER)
            return compareIntReal(a.i, b.f);
        if (b.type == SQLITE_INTEGER)
            return -compareIntReal(b.i, a.f);
        return sign(a.f, b.f);
    }
    // The shorter value comes first when it begins the longer one, as "ab" before "abc". Empty
    // values skip memcmp, since their pointer may be null.
    const int common = std::min(a.len, b.len);
    if (common > 0)
        if (const int c = std::memcmp(a.bytes, b.bytes, size_t(common)))
            return c < 0 ? -1 : 1;
    return sign(a.len, b.len);
}

// The bytes are lent, not handed over: v has to outlive the result.
values::Stored storedOf(const RowKey::Value& v) {
    values::Stored s;
    s.type = v.type;
    s.i = v.i;
    s.f = v.f;
    s.bytes = v.bytes.constData();
    s.len = int(v.bytes.size());
    return s;
}

} // namespace

RowOrder::ReadScope::ReadScope(RowOrder& order) : m_order(order) {
    // With autocommit off a transaction is open already, perhaps from an outer scope, and a second
    // BEGIN would fail. Its owner ends it, not this scope.
    if (!sqlite3_get_autocommit(order.m_db))
        return;
    if (!order.m_begin.valid()) {
        order.m_begin = sql::Statement(order.m_db, QStringLiteral("BEGIN"), order.m_context);
        order.m_commit = sql::Statement(order.m_db, QStringLiteral("COMMIT"), order.m_context);
    }
    // Remembers whether BEGIN worked, so that the destructor commits only what was begun here. A
    // plain BEGIN takes no lock yet; the first SELECT fixes the state that the later ones see.
    m_own = sqlite3_step(order.m_begin.handle()) == SQLITE_DONE;
    sqlite3_reset(order.m_begin.handle());
}

RowOrder::ReadScope::~ReadScope() {
    if (!m_own)
        return;
    // A transaction that only read commits without fail.
    sqlite3_step(m_order.m_commit.handle());
    sqlite3_reset(m_order.m_commit.handle());
}

void RowOrder::setup(sqlite3* db, const schema::Names& names, const TableDefs& defs, int orderIndex,
                     const QString& context) {
    // The old statements belong to the former connection and column names, so they go before
    // either changes.
    reset();
    m_db = db;
    m_context = context;
    m_rows = names.rows();
    m_rowid = schema::rowidName(defs);
    m_fields = int(defs.fields.size());
    m_columns.clear();
    m_allFields.clear();
    for (int f = 0; f < m_fields; ++f) {
        m_columns << sql::quoteId(defs.fields[f].name);
        m_allFields.push_back(f);
    }
    m_keys.clear();
    m_keyFields.clear();
    QStringList asc, desc;
    // A negative orderIndex leaves the key lists empty, and the order is then by row number alone.
    if (orderIndex >= 0)
        for (const QString& k : defs.indexes[orderIndex].fields) {
            const int f = defs.fieldIndex(k);
            m_keyFields.push_back(f);
            m_keys << sql::quoteId(defs.fields[f].name);
            asc << m_keys.last();
            desc << m_keys.last() + QStringLiteral(" DESC");
        }
    // The row number settles ties between equal keys, so no two rows share a place. Keys A and B
    // give "A,B,rowid" and "A DESC,B DESC,rowid DESC"; with every column turned round, the second
    // is the exact reverse of the first.
    asc << m_rowid;
    desc << m_rowid + QStringLiteral(" DESC");
    m_ascending = asc.join(QLatin1Char(','));
    m_descending = desc.join(QLatin1Char(','));
}

void RowOrder::reset() {
    m_statements.clear();
    m_readRow = sql::Statement();
    m_exists = sql::Statement();
    m_begin = sql::Statement();
    m_commit = sql::Statement();
    m_db = nullptr;
}

sql::Statement& RowOrder::statement(const QString& sql) {
    // Values are bound, never written into the text, so the same few texts come back and each is
    // prepared once. A statement found here may have been used before: callers reset it before
    // binding.
    auto it = m_statements.find(sql);
    if (it == m_statements.end())
        it = m_statements.emplace(sql, sql::Statement(m_db, sql, m_context)).first;
    return it->second;
}

// "k0 IS ? AND ... k(j-1) IS ? AND " for every j from 0 to the number of key fields: the
// conditions that hold the first j key fields equal.
std::vector<QString> RowOrder::equalPrefixes() const {
    // Keys A and B give "", "A IS ? AND " and "A IS ? AND B IS ? AND ". Each ends ready for one
    // more condition, which the stages always add.
    std::vector<QString> prefixes{QString()};
    for (const QString& k : m_keys)
        prefixes.push_back(prefixes.back() + k + QStringLiteral(" IS ? AND "));
    return prefixes;
}

// The rows after (x0..xk-1, r) in the order (k0..kk-1, rowid) are, in order: those equal in
// every key field with a larger row number, then those equal in all but the last key field
// and larger in it, and so on up to those larger in the first key field. Each of these runs is
// one range of the SQL index. NULL sorts first, so "larger than NULL" is "not NULL", and
// nothing is smaller than NULL.
std::vector<RowOrder::Stage> RowOrder::stagesAfter(const RowKey& key, bool inclusive) const {
    std::vector<Stage> out;
    const std::vector<QString> prefixes = equalPrefixes();
    const QString& prefix = prefixes.back();
    // The two numbers tell bindStage() how many key values to bind as equal and what follows them:
    // 2 the row number, 1 the value of the next key field, 0 nothing. Without key fields this is
    // the only stage.
    out.push_back({prefix + m_rowid + (inclusive ? QStringLiteral(">=?") : QStringLiteral(">?")),
                   int(m_keys.size()), 2});
    // For the key A=5, B=NULL the stages are A IS 5 AND B IS NULL with a larger row number, then A
    // IS 5 AND B IS NOT NULL, then A>5.
    for (int j = int(m_keys.size()) - 1; j >= 0; --j) {
        if (key.values[size_t(j)].type == SQLITE_NULL)
            out.push_back({prefixes[size_t(j)] + m_keys[j] + QStringLiteral(" IS NOT NULL"), j, 0});
        else
            out.push_back({prefixes[size_t(j)] + m_keys[j] + QStringLiteral(">?"), j, 1});
    }
    return out;
}

std::vector<RowOrder::Stage> RowOrder::stagesBefore(const RowKey& key) const {
    std::vector<Stage> out;
    const std::vector<QString> prefixes = equalPrefixes();
    const QString& prefix = prefixes.back();
    out.push_back({prefix + m_rowid + QStringLiteral("<?"), int(m_keys.size()), 2});
    for (int j = int(m_keys.size()) - 1; j >= 0; --j) {
        if (key.values[size_t(j)].type == SQLITE_NULL)
            continue;
        // "<?" is never true for NULL, so the NULL rows need a stage of their own, after the
        // smaller values because this walk goes backwards. For A=5: A IS 5 with a smaller row
        // number, then A<5, then A IS NULL. Joining the last two with OR would no longer be one
        // index range.
        out.push_back({prefixes[size_t(j)] + m_keys[j] + QStringLiteral("<?"), j, 1});
        out.push_back({prefixes[size_t(j)] + m_keys[j] + QStringLiteral(" IS NULL"), j, 0});
    }
    return out;
}

int RowOrder::compare(const RowWindow& w, int a, const RowKey& key) const {
    // Key cells come from the window, so the fields a caller asks for have to include the key
    // fields of the order.
    for (size_t k = 0; k < m_keyFields.size(); ++k)
        if (const int c = compareStored(w.cell(a, m_keyFields[k]), storedOf(key.values[k])))
            return c;
    return sign(w.rowid(a), key.rowid);
}

int RowOrder::compare(const RowWindow& w, int a, int b) const {
    for (int f : m_keyFields)
        if (const int c = compareStored(w.cell(a, f), w.cell(b, f)))
            return c;
    return sign(w.rowid(a), w.rowid(b));
}

void RowOrder::requireOrder(const RowWindow& w, const RowKey* from, bool inclusive,
                            const RowKey* before) const {
    bool inOrder = true;
    const int n = w.size();
    // Neighbours must strictly ascend, so a row delivered twice is caught as well. With that
    // settled, checking the first and last row against the keys covers the rest.
    for (int r = 1; r < n && inOrder; ++r)
        inOrder = compare(w, r - 1, r) < 0;
    if (n > 0 && from) {
        const int c = compare(w, 0, *from);
        // Equality is the key's own row, which only an inclusive read may return.
        inOrder = inOrder && (c > 0 || (inclusive && c == 0));
    }
    if (n > 0 && before)
        inOrder = inOrder && compare(w, n - 1, *before) < 0;
    if (!inOrder)
        throw DbError(ErrorCode::Damaged,
                      m_context + QStringLiteral(": the table file is damaged (its rows are out "
                                                 "of the order of their index)"));
}

void RowOrder::bindStage(sql::Statement& st, const Stage& s, const RowKey& key) {
    sqlite3_stmt* h = st.handle();
    // Parameters are numbered in the order of the text: the equal values, then the boundary, then
    // the caller's LIMIT if there is one. With prefix 1 and boundary 1, values 0 and 1 become
    // parameters 1 and 2, and LIMIT is 3.
    int i = 1;
    for (int k = 0; k < s.prefix; ++k)
        bindValue(h, i++, key.values[size_t(k)]);
    if (s.boundary == 1)
        bindValue(h, i++, key.values[size_t(s.prefix)]);
    else if (s.boundary == 2)
        sqlite3_bind_int64(h, i++, key.rowid);
}

int RowOrder::take(sql::Statement& st, int limit, RowWindow& into, const std::vector<int>& fields) {
    Used used(st);
    return into.take(st, fields, m_fields, limit);
}

QString RowOrder::selectList(const std::vector<int>& fields) const {
    // The row number is column 0 and the fields follow in the order given, so take() must be
    // passed the same list.
    QString out = m_rowid;
    for (int f : fields)
        out += QLatin1Char(',') + m_columns[f];
    return out;
}

int RowOrder::readFrom(int offset, int limit, RowWindow& into, const std::vector<int>& fields) {
    into.clear();
    // SQLite walks over the skipped rows, so the cost grows with offset; readAfter() and
    // readBefore() go straight to their key.
    sql::Statement& st = statement(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 LIMIT ? OFFSET ?")
                                       .arg(selectList(fields), m_rows, m_ascending));
    st.reset();
    st.bindInt(1, limit);
    st.bindInt(2, offset);
    const int n = take(st, limit, into, fields);
    requireOrder(into, nullptr, false, nullptr);
    into.setStart(offset);
    return n;
}

int RowOrder::readAfter(const RowKey& key, bool inclusive, int limit, RowWindow& into,
                        const std::vector<int>& fields) {
    into.clear();
    // Without one transaction, a row whose key another program changes between two stages could
    // turn up twice or not at all.
    ReadScope scope(*this);
    const QString select = selectList(fields);
    int n = 0;
    for (const Stage& s : stagesAfter(key, inclusive)) {
        sql::Statement& st =
            statement(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT ?")
                          .arg(select, m_rows, s.where, m_ascending));
        st.reset();
        bindStage(st, s, key);
        // LIMIT is the last parameter, but its number differs by stage, so it is taken from the
        // count. With limit 10 and 3 rows from the first stage, the next may add 7.
        st.bindInt(sqlite3_bind_parameter_count(st.handle()), limit - n);
        n += take(st, limit - n, into, fields);
        if (n >= limit)
            break;
    }
    requireOrder(into, &key, inclusive, nullptr);
    return n;
}

int RowOrder::readBefore(const RowKey* key, int limit, RowWindow& into,
                         const std::vector<int>& fields) {
    into.clear();
    const QString select = selectList(fields);
    int n = 0;
    if (!key) {
        // A null key means from the end of the table. One statement sees one state by itself, so
        // no ReadScope is needed here.
        sql::Statement& st = statement(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 LIMIT ?")
                                           .arg(select, m_rows, m_descending));
        st.reset();
        st.bindInt(1, limit);
        n = take(st, limit, into, fields);
    } else {
        ReadScope scope(*this);
        for (const Stage& s : stagesBefore(*key)) {
            sql::Statement& st =
                statement(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT ?")
                              .arg(select, m_rows, s.where, m_descending));
            st.reset();
            bindStage(st, s, *key);
            st.bindInt(sqlite3_bind_parameter_count(st.handle()), limit - n);
            n += take(st, limit - n, into, fields);
            if (n >= limit)
                break;
        }
    }
    // The rows came nearest first, so that the limit keeps those next to the key; the window and
    // its check want them ascending.
    into.reverse();
    requireOrder(into, nullptr, false, key);
    return n;
}

int RowOrder::readLast(int limit, RowWindow& into, const std::vector<int>& fields) {
    ReadScope scope(*this);
    const int n = readBefore(nullptr, limit, into, fields);
    // The scope spans both the read and the count, so they fit together: 20 rows read of 100 start
    // at 80.
    into.setStart(count() - n);
    return n;
}

bool RowOrder::readRow(qint64 rowid, RowWindow& into) {
    into.clear();
    if (!m_readRow.valid())
        m_readRow = sql::Statement(m_db,
                                   QStringLiteral("SELECT %1 FROM %2 WHERE %3=?")
                                       .arg(selectList(m_allFields), m_rows, m_rowid),
                                   m_context);
    sql::Statement& st = m_readRow;
    st.reset();
    st.bindInt(1, rowid);
    // False means that no row has this number; the window is then empty.
    return take(st, 1, into, m_allFields) == 1;
}

bool RowOrder::exists(qint64 rowid) {
    if (!m_exists.valid())
        m_exists = sql::Statement(
            m_db, QStringLiteral("SELECT 1 FROM %1 WHERE %2=?").arg(m_rows, m_rowid), m_context);
    sql::Statement& st = m_exists;
    st.reset();
    st.bindInt(1, rowid);
    Used used(st);
    return st.step();
}

int RowOrder::count() {
    sql::Statement& st = statement(QStringLiteral("SELECT count(*) FROM %1").arg(m_rows));
    st.reset();
    Used used(st);
    // The number is taken before used resets the statement.
    return st.step() ? int(st.int64(0)) : 0;
}

// Gives the zero-based place of a key, whether or not its row still exists. The stages do not
// overlap, so their counts add up: 2 rows equal in key with smaller row numbers and 5 with smaller
// keys make 7.
int RowOrder::countBefore(const RowKey& key) {
    ReadScope scope(*this);
    qint64 n = 0;
    for (const Stage& s : stagesBefore(key)) {
        sql::Statement& st =
            statement(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(m_rows, s.where));
        st.reset();
        bindStage(st, s, key);
        Used used(st);
        if (st.step())
            n += st.int64(0);
    }
    return int(n);
}

} // namespace korvex::store
