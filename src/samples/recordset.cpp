#include "samples/recordset.h"

#include "base/failure.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <memory>

namespace kv::samples {

namespace {

[[noreturn]] void noSuchRecord() {
    throw FailureError(failure_no::InvalidCall,
                       u"Either BOF or EOF is True, or the current record has been deleted");
}

bool endsWithNoCase(TextView text, TextView suffix) {
    return text.size() >= suffix.size() && equalsIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
}

} // namespace

Recordset::Recordset(SqlConnection& connection, TextView table) : connection_(connection), table_(table) {
    load();
}

void Recordset::load() {
    sqlite3* db = connection_.handle();
    const std::string stamp = connection_.changeStamp();
    const std::string from = " FROM " + quoteIdentifier(table_);
    std::vector<Text> fields;
    {
        SqlStatement probe(db, "SELECT *" + from);
        // A step first, so that a schema changed by another connection is read before the names.
        if (const int rc = sqlite3_step(probe.get()); rc != SQLITE_ROW && rc != SQLITE_DONE)
            throwSqlFailure(db, rc);
        const int n = sqlite3_column_count(probe.get());
        for (int c = 0; c < n; ++c)
            fields.push_back(fromUtf8(sqlite3_column_name(probe.get(), c)));
    }
    // The rowid under a name that no field of the table hides.
    std::string rowidName;
    for (const char16_t* name : {u"rowid", u"_rowid_", u"oid"})
        if (std::none_of(fields.begin(), fields.end(),
                         [&](const Text& f) { return equalsIgnoreCase(f, name); })) {
            rowidName = toUtf8(name);
            break;
        }
    if (rowidName.empty()) throw FailureError(failure_no::InvalidCall, u"The table hides its rowid");

    SqlStatement select(db, "SELECT " + rowidName + ", *" + from);
    sqlite3_stmt* stmt = select.get();
    std::vector<Record> records;
    std::vector<Value> values;
    Text texts;
    const int n = static_cast<int>(fields.size());
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        records.push_back({sqlite3_column_int64(stmt, 0)});
        for (int c = 1; c <= n; ++c) {
            Value v;
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                v.kind = Value::Integer;
                v.integer = sqlite3_column_int64(stmt, c);
                break;
            case SQLITE_FLOAT:
                v.kind = Value::Real;
                v.real = sqlite3_column_double(stmt, c);
                break;
            case SQLITE_NULL:
                v.kind = Value::Null;
                break;
            default: {
                const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(stmt, c));
                const auto length = text ? static_cast<std::size_t>(sqlite3_column_bytes16(stmt, c)) / 2 : 0;
                v.kind = Value::String;
                v.offset = texts.size();
                v.length = static_cast<std::uint32_t>(length);
                texts.append(text ? text : u"", length);
            }
            }
            values.push_back(v);
        }
    }
    if (rc != SQLITE_DONE) throwSqlFailure(db, rc);

    fields_ = std::move(fields);
    records_ = std::move(records);
    values_ = std::move(values);
    texts_ = std::move(texts);
    rowidName_ = rowidName;
    loadedRecords_ = records_.size();
    loadedTexts_ = texts_.size();
    loadedStamp_ = stamp;
    loadedIntact_ = true;
    undo_.clear();
    restoreLoaded();
}

// The state right after the read: the edits undone, the appended records and their texts gone,
// the removed records back, no sort, the first record current.
void Recordset::restoreLoaded() {
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it)
        values_[it->first] = it->second;
    undo_.clear();
    records_.resize(loadedRecords_);
    values_.resize(loadedRecords_ * fields_.size());
    texts_.resize(loadedTexts_);
    for (Record& r : records_)
        r.removed = r.changed = false;
    removedRowids_.clear();
    sort_.clear();
    sortField_ = -1;
    sortDescending_ = false;
    order_.resize(records_.size());
    for (std::size_t i = 0; i < order_.size(); ++i)
        order_[i] = i;
    position_ = order_.empty() ? 0 : 1;
}

void Recordset::ReQuery() {
    if (loadedIntact_ && connection_.changeStamp() == loadedStamp_)
        restoreLoaded();
    else
        load();
}

std::size_t Recordset::recordIndex(int record) const {
    if (record < 0 || record >= RecordCount()) noSuchRecord();
    return order_[static_cast<std::size_t>(record)];
}

const Recordset::Value& Recordset::valueAt(std::size_t index, int field) const {
    return values_[index * fields_.size() + static_cast<std::size_t>(field)];
}

TextView Recordset::textOf(const Value& v) const {
    return TextView(texts_).substr(v.offset, v.length);
}

Variant Recordset::toVariant(const Value& v) const {
    switch (v.kind) {
    case Value::Null:
        return Null{};
    case Value::Integer:
        return v.integer;
    case Value::Real:
        return v.real;
    case Value::String:
        return Text(textOf(v));
    default:
        return Empty{};
    }
}

Recordset::Value Recordset::store(const Variant& v) {
    Value out;
    if (const auto* i = std::get_if<std::int64_t>(&v)) {
        out.kind = Value::Integer;
        out.integer = *i;
    } else if (const auto* d = std::get_if<double>(&v)) {
        out.kind = Value::Real;
        out.real = *d;
    } else if (const auto* t = std::get_if<Text>(&v)) {
        out.kind = Value::String;
        out.offset = texts_.size();
        out.length = static_cast<std::uint32_t>(t->size());
        texts_ += *t;
    } else if (isNull(v)) {
        out.kind = Value::Null;
    }
    return out;
}

void Recordset::setAbsolutePosition(int position) {
    if (position < 1 || position > RecordCount()) noSuchRecord();
    position_ = position;
}

void Recordset::MoveLast() {
    position_ = RecordCount();
}

const Text& Recordset::FieldName(int field) const {
    if (field < 0 || field >= FieldCount())
        throw FailureError(failure_no::SubscriptOutOfRange, u"Item not found in this collection");
    return fields_[static_cast<std::size_t>(field)];
}

int Recordset::fieldIndex(TextView name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (equalsIgnoreCase(fields_[i], name)) return static_cast<int>(i);
    return -1;
}

Variant Recordset::FieldValue(int field) const {
    return ValueMatrix(position_ - 1, field);
}

Variant Recordset::ValueMatrix(int record, int field) const {
    FieldName(field);
    return toVariant(valueAt(recordIndex(record), field));
}

Text Recordset::valueText(int record, int field) const {
    FieldName(field);
    const Value& v = valueAt(recordIndex(record), field);
    switch (v.kind) {
    case Value::Integer:
        return numberText(v.integer);
    case Value::Real:
        return variantText(v.real);
    case Value::String:
        return Text(textOf(v));
    default:
        return {};
    }
}

void Recordset::setValueMatrix(int record, int field, Variant value) {
    FieldName(field);
    const std::size_t r = recordIndex(record);
    const std::size_t at = r * fields_.size() + static_cast<std::size_t>(field);
    if (loadedIntact_ && r < loadedRecords_) undo_.emplace_back(at, values_[at]);
    values_[at] = store(value);
    values_[at].changed = true;
    records_[r].changed = true;
}

void Recordset::AddNew() {
    records_.push_back({0, true});
    values_.resize(values_.size() + fields_.size());
    order_.push_back(records_.size() - 1);
    position_ = RecordCount();
}

void Recordset::Delete() {
    if (position_ < 1 || position_ > RecordCount()) noSuchRecord();
    const auto it = order_.begin() + (position_ - 1);
    Record& r = records_[*it];
    if (!r.added) removedRowids_.push_back(r.rowid);
    r.removed = true;
    order_.erase(it);
    position_ = std::min(position_, RecordCount());
}

void Recordset::UpdateBatch() {
    sqlite3* db = connection_.handle();
    const std::string table = quoteIdentifier(table_);
    std::map<std::string, std::unique_ptr<SqlStatement>> statements;
    auto statement = [&](const std::string& sql) -> sqlite3_stmt* {
        auto& s = statements[sql];
        if (!s) s = std::make_unique<SqlStatement>(db, sql);
        sqlite3_reset(s->get());
        sqlite3_clear_bindings(s->get());
        return s->get();
    };
    auto step = [&](sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) throwSqlFailure(db, rc);
        sqlite3_reset(stmt);
    };
    auto bind = [&](sqlite3_stmt* stmt, int index, const Value& v) {
        int rc;
        if (v.kind == Value::Integer)
            rc = sqlite3_bind_int64(stmt, index, v.integer);
        else if (v.kind == Value::Real)
            rc = sqlite3_bind_double(stmt, index, v.real);
        else if (v.kind == Value::String)
            rc = sqlite3_bind_text16(stmt, index, texts_.data() + v.offset,
                                     static_cast<int>(v.length * sizeof(char16_t)), SQLITE_STATIC);
        else
            rc = sqlite3_bind_null(stmt, index);
        if (rc != SQLITE_OK) throwSqlFailure(db, rc);
    };
    std::vector<std::pair<std::size_t, std::int64_t>> inserted;
    bool wrote = false;

    connection_.execute("SAVEPOINT recordset_write");
    try {
        for (std::int64_t rowid : removedRowids_) {
            sqlite3_stmt* s = statement("DELETE FROM " + table + " WHERE " + rowidName_ + " = ?");
            if (int rc = sqlite3_bind_int64(s, 1, rowid); rc != SQLITE_OK) throwSqlFailure(db, rc);
            step(s);
            wrote = true;
        }
        for (std::size_t i = 0; i < records_.size(); ++i) {
            const Record& r = records_[i];
            if (r.removed || !(r.added || r.changed)) continue;
            std::vector<std::size_t> cols;
            for (std::size_t f = 0; f < fields_.size(); ++f) {
                const Value& v = values_[i * fields_.size() + f];
                if (r.added ? v.kind != Value::Empty : v.changed) cols.push_back(f);
            }
            if (!r.added && cols.empty()) continue;
            std::string sql;
            if (r.added && cols.empty()) {
                sql = "INSERT INTO " + table + " DEFAULT VALUES";
            } else if (r.added) {
                std::string names, params;
                for (std::size_t f : cols) {
                    names += (names.empty() ? "" : ", ") + quoteIdentifier(fields_[f]);
                    params += params.empty() ? "?" : ", ?";
                }
                sql = "INSERT INTO " + table + " (" + names + ") VALUES (" + params + ")";
            } else {
                std::string sets;
                for (std::size_t f : cols)
                    sets += (sets.empty() ? "" : ", ") + quoteIdentifier(fields_[f]) + " = ?";
                sql = "UPDATE " + table + " SET " + sets + " WHERE " + rowidName_ + " = ?";
            }
            sqlite3_stmt* s = statement(sql);
            int index = 1;
            for (std::size_t f : cols)
                bind(s, index++, values_[i * fields_.size() + f]);
            if (!r.added)
                if (int rc = sqlite3_bind_int64(s, index, r.rowid); rc != SQLITE_OK) throwSqlFailure(db, rc);
            step(s);
            wrote = true;
            if (r.added) inserted.emplace_back(i, sqlite3_last_insert_rowid(db));
        }
        statements.clear();
        connection_.execute("RELEASE recordset_write");
    } catch (...) {
        statements.clear();
        skipOnFailure([&] { connection_.execute("ROLLBACK TO recordset_write; RELEASE recordset_write"); });
        throw;
    }

    // What was read no longer matches the database once anything went out.
    if (wrote) loadedIntact_ = false;
    removedRowids_.clear();
    for (Record& r : records_)
        r.changed = false;
    for (Value& v : values_)
        v.changed = false;
    for (const auto& [i, rowid] : inserted) {
        records_[i].added = false;
        records_[i].rowid = rowid;
    }
    insertedRowid_.reset();
    if (!inserted.empty()) insertedRowid_ = inserted.back().second;
}

void Recordset::setSort(TextView sort) {
    Text field = trimSpaces(sort);
    bool descending = false;
    if (endsWithNoCase(field, u" Desc")) {
        descending = true;
        field = trimSpaces(TextView(field).substr(0, field.size() - 5));
    } else if (endsWithNoCase(field, u" Asc")) {
        field = trimSpaces(TextView(field).substr(0, field.size() - 4));
    }
    int index = -1;
    if (!field.empty()) {
        index = fieldIndex(field);
        if (index < 0)
            throw FailureError(failure_no::InvalidCall, u"Sort field not in the recordset: " + field);
    }
    sort_ = Text(sort);
    sortField_ = index;
    sortDescending_ = descending;
    applySort();
}

// SQL's order of values (compareVariants) on the stored values.
int Recordset::compareValues(const Value& a, const Value& b) const {
    auto rank = [](const Value& v) {
        return v.kind == Value::Empty || v.kind == Value::Null ? 0 : (v.kind == Value::String ? 2 : 1);
    };
    const int ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 0) return 0;
    if (ra == 2) return compareTexts(textOf(a), textOf(b));
    if (a.kind == Value::Integer && b.kind == Value::Integer) return compareNumbers(a.integer, b.integer);
    const double da = a.kind == Value::Integer ? static_cast<double>(a.integer) : a.real;
    const double db = b.kind == Value::Integer ? static_cast<double>(b.integer) : b.real;
    return compareNumbers(da, db);
}

void Recordset::applySort() {
    const std::size_t current =
        position_ > 0 ? order_[static_cast<std::size_t>(position_ - 1)] : records_.size();
    order_.clear();
    std::vector<std::size_t> appended;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (records_[i].removed) continue;
        (records_[i].added ? appended : order_).push_back(i);
    }
    if (sortField_ >= 0) {
        const bool desc = sortDescending_;
        std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
            const int c = compareValues(valueAt(a, sortField_), valueAt(b, sortField_));
            return desc ? c > 0 : c < 0;
        });
    }
    order_.insert(order_.end(), appended.begin(), appended.end());
    position_ = 0;
    for (std::size_t i = 0; i < order_.size(); ++i)
        if (order_[i] == current) position_ = static_cast<int>(i) + 1;
}

// Whether the value is that identity: numbers by value, anything else by its text (`idText`).
bool Recordset::holdsIdentity(const Value& v, const Variant& id, const Text& idText) const {
    if (v.kind == Value::Empty || v.kind == Value::Null || isEmpty(id) || isNull(id)) return false;
    if (v.kind == Value::String) return textOf(v) == idText;
    if (const auto* i = std::get_if<std::int64_t>(&id)) {
        if (v.kind == Value::Integer) return v.integer == *i;
        return compareNumbers(v.real, static_cast<double>(*i)) == 0;
    }
    if (const auto* d = std::get_if<double>(&id))
        return compareNumbers(v.kind == Value::Integer ? static_cast<double>(v.integer) : v.real, *d) == 0;
    return variantText(toVariant(v)) == idText;
}

bool Recordset::FindFirst(int field, const Variant& value) {
    FieldName(field);
    const Text idText = variantText(value);
    for (std::size_t i = 0; i < order_.size(); ++i)
        if (holdsIdentity(valueAt(order_[i], field), value, idText)) {
            position_ = static_cast<int>(i) + 1;
            return true;
        }
    position_ = 0;
    return false;
}

bool Recordset::findRowid(std::int64_t rowid) {
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const Record& r = records_[order_[i]];
        if (!r.added && r.rowid == rowid) {
            position_ = static_cast<int>(i) + 1;
            return true;
        }
    }
    position_ = 0;
    return false;
}

} // namespace kv::samples
