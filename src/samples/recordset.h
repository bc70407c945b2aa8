// The records of one table, held in memory with their rowids: read, sorted and searched here, and
// edits, appended records and removals written back with prepared statements when asked.
//
// Positions are 1-based in the present sort order (0: no current record); record indexes of
// ValueMatrix are 0-based in the same order. Appended records stay at the end whatever the sort.
//
// Values are kept compactly, sixteen bytes each with the texts in one shared buffer, since a table
// of a hundred thousand records would otherwise cost an allocation per value to read and to drop.
#pragma once

#include "base/text.h"
#include "samples/sql_connection.h"
#include "samples/variant.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kv::samples {

class Recordset {
  public:
    // Reads every record of the table; the connection must outlive the recordset.
    Recordset(SqlConnection& connection, TextView table);

    int RecordCount() const { return static_cast<int>(order_.size()); }
    int AbsolutePosition() const { return position_; }
    // Makes the record at that position current; outside 1 to RecordCount it fails.
    void setAbsolutePosition(int position);
    void MoveLast();

    int FieldCount() const { return static_cast<int>(fields_.size()); }
    const Text& FieldName(int field) const;
    // The field of the current record (fails without one).
    Variant FieldValue(int field) const;
    // The field with that name, or -1.
    int fieldIndex(TextView name) const;

    Variant ValueMatrix(int record, int field) const;
    // The same value as text (variantText), without making a Variant of it.
    Text valueText(int record, int field) const;
    // Changes the record in memory; the database sees it at the next UpdateBatch.
    void setValueMatrix(int record, int field, Variant value);

    // Appends a record whose fields are all Empty and makes it current.
    void AddNew();
    // Removes the current record; the next UpdateBatch removes it from the database.
    void Delete();
    // Writes every edit, appended record and removal in one transaction; on a failure nothing is
    // written and the changes stay pending.
    void UpdateBatch();
    // The rowid the last UpdateBatch gave the last record it inserted, if it inserted one.
    std::optional<std::int64_t> insertedRowid() const { return insertedRowid_; }

    // "Field Asc", "Field Desc" (or just "Field", ascending), or empty for the table's own order.
    // The field must be one of the table's; the records are re-sorted at once, stably.
    const Text& Sort() const { return sort_; }
    void setSort(TextView sort);
    // The sort's field (-1 for none) and direction.
    int sortField() const { return sortField_; }
    bool sortDescending() const { return sortDescending_; }

    // Reads the records anew; pending changes are dropped, the sort is cleared, the first record is
    // current. While the database shows no change since the last read, the records read then are
    // taken back instead.
    void ReQuery();

    // Makes the first record whose field holds that value's text current; false (and no current
    // record) when none does. Empty and Null match nothing.
    bool FindFirst(int field, const Variant& value);
    // Makes the record with that rowid current; false (and no current record) when none has it.
    bool findRowid(std::int64_t rowid);

  private:
    struct Value {
        enum Kind : std::uint8_t { Empty, Null, Integer, Real, String };
        Kind kind = Empty;
        bool changed = false;
        std::uint32_t length = 0; // of a String, in code units
        union {
            std::int64_t integer = 0;
            double real;
            std::size_t offset; // of a String in texts_
        };
    };
    struct Record {
        std::int64_t rowid = 0;
        bool added = false;
        bool removed = false;
        bool changed = false;
    };
    std::size_t recordIndex(int record) const;
    const Value& valueAt(std::size_t index, int field) const;
    TextView textOf(const Value& v) const;
    Variant toVariant(const Value& v) const;
    Value store(const Variant& v);
    int compareValues(const Value& a, const Value& b) const;
    bool holdsIdentity(const Value& v, const Variant& id, const Text& idText) const;
    void load();
    void restoreLoaded();
    void applySort();

    SqlConnection& connection_;
    Text table_;
    std::string rowidName_;
    std::vector<Text> fields_;
    std::vector<Record> records_;
    std::vector<Value> values_;      // records_.size() rows of fields_.size() values
    Text texts_;                     // the String values, one after another
    std::vector<std::size_t> order_; // indexes into records_, in the sort order
    std::vector<std::int64_t> removedRowids_;
    int position_ = 0;
    Text sort_;
    int sortField_ = -1;
    bool sortDescending_ = false;
    std::optional<std::int64_t> insertedRowid_;
    // What the last read left, so that a re-query of an unchanged database restores it: the
    // sizes then, the database's change stamp then, and the old value of each edit since.
    std::size_t loadedRecords_ = 0, loadedTexts_ = 0;
    std::string loadedStamp_;
    bool loadedIntact_ = false; // false once a write went out
    std::vector<std::pair<std::size_t, Value>> undo_;
};

} // namespace kv::samples
