#include "samples/ui/sqlite_grid_data_source.h"

#include "base/failure.h"
#include "base/twips.h"

#include <algorithm>

namespace kv::samples {

namespace {

// The identity fields that do not make an appended record worth inserting.
bool isIdentityName(TextView name) {
    return equalsIgnoreCase(name, u"ID") ||
           (name.size() >= 3 && equalsIgnoreCase(name.substr(name.size() - 3), u"_ID"));
}

bool isBlank(const Variant& v) {
    const auto* t = std::get_if<Text>(&v);
    return isEmpty(v) || (t && t->empty());
}

} // namespace

Recordset& cFlexSQLiteDS::rs() const {
    return required(Rs);
}

void cFlexSQLiteDS::BindTo(widgets::FlexGrid& FG, Recordset& rs, bool AllowEdit, bool AllowAddNew) {
    Rs = &rs;
    allowAddNew_ = AllowAddNew;
    if (AllowAddNew) rs.AddNew();
    FG.setFlexDataSource(this);
    FG.setAllowUserEditing(rs.RecordCount() > 0 ? AllowEdit : false);
    FG.setRows(rs.RecordCount() + 1);
    FG.setSelectionMode(3);
    FG.setRowHeight(0, static_cast<int>(roundHalfEven(1.75 * FG.TextHeight(u""))));
    FG.setBorderStyle(1);
    if (FG.Cols() > 0) FG.AutoSize(0, FG.Cols() - 1, 0, 0, false, 0, false);
    if (FG.Row() > 0 && FG.Row() < rs.RecordCount()) rs.setAbsolutePosition(FG.Row());
    if (rs.FieldCount() > 0 && equalsIgnoreCase(rs.FieldName(0), u"ID")) FG.setFixedCols(1);
}

Variant cFlexSQLiteDS::ID() const {
    const Recordset& r = rs();
    if (r.RecordCount() == 0 || r.AbsolutePosition() < 1 || r.FieldCount() == 0) return Empty{};
    return r.FieldValue(0);
}

bool cFlexSQLiteDS::SyncRsPos(int fgRow) {
    Recordset& r = rs();
    if (r.RecordCount() == 0 || fgRow < 1 || fgRow > r.RecordCount()) return false;
    r.setAbsolutePosition(fgRow);
    return true;
}

void cFlexSQLiteDS::ColSortOn(widgets::FlexGrid& FG, bool RemoveSorting) {
    Recordset& r = rs();
    const bool ascending = r.sortField() >= 0 && !r.sortDescending();
    const Variant id = ID();
    r.ReQuery();
    const int mouseCol = FG.MouseCol();
    const Text& name = r.FieldName(mouseCol);
    r.setSort(RemoveSorting ? Text() : name + (ascending ? u" Desc" : u" Asc"));
    BindTo(FG, r, FG.AllowUserEditing(), allowAddNew_);
    if (!isEmpty(id) && r.FindFirst(0, id)) FG.setRow(r.AbsolutePosition());
    FG.setCol(mouseCol > 0 ? mouseCol : 1);
    FG.CellEnsureVisible();
}

bool cFlexSQLiteDS::DeleteRowOn(widgets::FlexGrid& FG) {
    Recordset& r = rs();
    const int row = FG.Row();
    const int count = r.RecordCount();
    if (count == 0 || row < 1 || row > count || (allowAddNew_ && row == count)) return false;
    r.setAbsolutePosition(row);
    r.Delete();
    SaveChangesOn(FG);
    return true;
}

void cFlexSQLiteDS::SaveChangesOn(widgets::FlexGrid& FG) {
    Recordset& r = rs();
    const Variant id = ID();
    if (r.RecordCount() > 0 && allowAddNew_) {
        r.MoveLast();
        bool filled = false;
        for (int f = 0; f < r.FieldCount() && !filled; ++f)
            filled = !isBlank(r.FieldValue(f)) && !isIdentityName(r.FieldName(f));
        if (!filled) r.Delete();
    }
    r.UpdateBatch();
    // A record this save inserted is found by the rowid the database gave it.
    const std::optional<std::int64_t> inserted = isEmpty(id) ? r.insertedRowid() : std::nullopt;
    const Text sort = r.Sort();
    r.ReQuery();
    r.setSort(sort);
    int found = 0;
    if (!isEmpty(id) || inserted) {
        if (inserted)
            r.findRowid(*inserted);
        else
            r.FindFirst(0, id);
        found = r.AbsolutePosition();
    }
    const int target = found > 0 ? found : FG.Row();
    const int col = FG.Col();
    BindTo(FG, r, FG.AllowUserEditing(), allowAddNew_);
    // Past the end when the last record went; the grid then keeps its own current row.
    if (target < FG.Rows() && target >= FG.FixedRows()) FG.setRow(target);
    if (col < FG.Cols()) FG.setCol(col);
}

int cFlexSQLiteDS::GetFieldCount() {
    return rs().FieldCount();
}

int cFlexSQLiteDS::GetRecordCount() {
    return rs().RecordCount();
}

Text cFlexSQLiteDS::GetFieldName(int field) {
    const Recordset& r = rs();
    Text header = u" " + r.FieldName(field) + u" ";
    if (r.sortField() == field) header += r.sortDescending() ? u'\u25BC' : u'\u25B2';
    return header;
}

Text cFlexSQLiteDS::GetData(int field, int record) {
    const Recordset& r = rs();
    if (record >= r.RecordCount()) return {};
    Text text = r.valueText(record, field);
    if (text.empty() && field == 0) return u"New...";
    return text;
}

void cFlexSQLiteDS::SetData(int field, int record, const Text& newData) {
    Recordset& r = rs();
    if (record < r.RecordCount()) r.setValueMatrix(record, field, newData);
}

} // namespace kv::samples
