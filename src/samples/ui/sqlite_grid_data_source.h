// A grid's data source over a recordset: the grid asks for headers and cells on demand and hands
// edited texts back, and the owning window binds, keeps the current record in step, sorts by the
// column under the mouse, deletes and saves through it. With add-new on, the recordset ends with an
// appended record, shown as "New...", through which the user adds records.
//
// Grid row r (1 to the record count) is record r - 1 in the present order; grid column c is field
// c. Field 0 is the record's identity whatever its name: a record is found again by its field 0,
// or by its rowid once it has just been inserted.
#pragma once

#include "samples/recordset.h"
#include "widgets/flex_grid.h"

namespace kv::samples {

class cFlexSQLiteDS : public widgets::FlexDataSource {
  public:
    // The bound recordset (callers may read or replace it).
    Recordset* Rs = nullptr;

    void BindTo(widgets::FlexGrid& FG, Recordset& rs, bool AllowEdit, bool AllowAddNew);
    // Field 0 of the current record; Empty without records or without a current one.
    Variant ID() const;
    bool AllowAddNew() const { return allowAddNew_; }
    bool SyncRsPos(int fgRow);
    void ColSortOn(widgets::FlexGrid& FG, bool RemoveSorting);
    bool DeleteRowOn(widgets::FlexGrid& FG);
    void SaveChangesOn(widgets::FlexGrid& FG);

    int GetFieldCount() override;
    int GetRecordCount() override;
    Text GetFieldName(int field) override;
    Text GetData(int field, int record) override;
    void SetData(int field, int record, const Text& newData) override;
    bool FieldsFromColumnZero() override { return true; }

  private:
    Recordset& rs() const;
    bool allowAddNew_ = false;
};

} // namespace kv::samples
