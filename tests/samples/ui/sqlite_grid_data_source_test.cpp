#include "samples/ui/sqlite_grid_data_source.h"

#include "base/failure.h"
#include "base/twips.h"
#include "samples/query_texts.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace kv::samples;
using kv::Text;
using kv::widgets::FlexGrid;

namespace {

struct FlexSQLiteDSTest : ::testing::Test {
    SqlConnection db{":memory:"};
    FlexGrid g;
    cFlexSQLiteDS ds;
    std::unique_ptr<Recordset> rs;

    void SetUp() override { g.resize(600, 400); }
    void table(const std::string& sql) {
        db.execute(sql);
        rs = std::make_unique<Recordset>(db, u"T");
    }
    void people() {
        table("CREATE TABLE T(ID INTEGER PRIMARY KEY, Name, City);"
              "INSERT INTO T VALUES (1, 'Mala', 'Chennai'), (2, 'Kumar', 'Salem'), (3, 'Arul', 'Madurai');");
    }
    // Puts the mouse pointer over a column's header, as before a header click.
    void mouseOver(int col) {
        g.show();
        QHeaderView* header = col < g.FixedCols() ? g.verticalHeader() : g.horizontalHeader();
        const QPoint p = col < g.FixedCols()
                             ? QPoint(3, header->sectionViewportPosition(0) + 3)
                             : QPoint(header->sectionViewportPosition(col - g.FixedCols()) + 3, 3);
        QMouseEvent move(QEvent::MouseMove, p, header->viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(header->viewport(), &move);
        ASSERT_EQ(g.MouseCol(), col);
    }
    std::vector<Text> column(int col) {
        std::vector<Text> out;
        for (int r = 1; r < g.Rows(); ++r)
            out.push_back(g.TextMatrix(r, col));
        return out;
    }
    std::vector<Text> stored(const std::string& sql) { return kv::test::queryTexts(db, sql); }
};

} // namespace

TEST_F(FlexSQLiteDSTest, AnEmptyTableShowsOnlyItsHeaderWithoutAddNew) {
    table("CREATE TABLE T(ID INTEGER PRIMARY KEY, Name, City)");
    ds.BindTo(g, *rs, true, false);
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_EQ(g.Cols(), 3);
    EXPECT_FALSE(g.AllowUserEditing());
    EXPECT_EQ(g.TextMatrix(0, 1), u" Name ");
    EXPECT_TRUE(isEmpty(ds.ID()));
}

TEST_F(FlexSQLiteDSTest, AnEmptyTableWithAddNewShowsAnEditableNewRow) {
    table("CREATE TABLE T(ID INTEGER PRIMARY KEY, Name, City)");
    ds.BindTo(g, *rs, true, true);
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_TRUE(g.AllowUserEditing());
    EXPECT_EQ(g.TextMatrix(1, 0), u"New...");
    EXPECT_EQ(g.TextMatrix(1, 1), u"");
    EXPECT_EQ(g.SelectionMode(), 3);
    // One and three quarters of a text line (the grid keeps whole pixels).
    EXPECT_NEAR(g.RowHeight(0), kv::roundHalfEven(1.75 * g.TextHeight(u"")), g.twipsPerPixel());
}

TEST_F(FlexSQLiteDSTest, AnIdentityNamedIdBecomesTheFixedColumn) {
    for (const char* name : {"Id", "id", "ID", "Key"}) {
        SCOPED_TRACE(name);
        db.execute("DROP TABLE IF EXISTS T");
        table(std::string("CREATE TABLE T(") + name + " INTEGER PRIMARY KEY, Name)");
        FlexGrid grid;
        grid.setFixedCols(0);
        ds.BindTo(grid, *rs, true, true);
        EXPECT_EQ(grid.FixedCols(), std::string(name) == "Key" ? 0 : 1);
    }
}

TEST_F(FlexSQLiteDSTest, ShowsTheCellsOnDemandWithNullAsNothing) {
    table("CREATE TABLE T(ID INTEGER PRIMARY KEY, Name, City);"
          "INSERT INTO T VALUES (7, 'Mala', NULL), (8, NULL, 2.5)");
    ds.BindTo(g, *rs, true, false);
    EXPECT_EQ(g.dumpTexts(), u" ID \t Name \t City \n7\tMala\t\n8\t\t2.5");
    EXPECT_EQ(ds.GetData(0, 2), u"");
    ds.SetData(1, 2, u"nowhere"); // beyond the records: nothing happens
    EXPECT_EQ(ds.GetRecordCount(), 2);
}

TEST_F(FlexSQLiteDSTest, SyncRsPosMovesTheRecordOnlyWithinTheRecords) {
    people();
    ds.BindTo(g, *rs, true, false);
    EXPECT_FALSE(ds.SyncRsPos(0));
    EXPECT_FALSE(ds.SyncRsPos(4));
    EXPECT_TRUE(ds.SyncRsPos(3));
    EXPECT_EQ(ds.ID(), Variant(std::int64_t{3}));
    // Binding with the grid on the last row leaves the recordset's position alone.
    g.setRow(3);
    rs->setAbsolutePosition(1);
    ds.BindTo(g, *rs, true, false);
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    g.setRow(2);
    ds.BindTo(g, *rs, true, false);
    EXPECT_EQ(rs->AbsolutePosition(), 2);
}

TEST_F(FlexSQLiteDSTest, HeaderClicksSortWithArrowsAndKeepTheCurrentRecord) {
    people();
    ds.BindTo(g, *rs, true, true);
    g.setRow(2);
    ds.SyncRsPos(2); // Kumar
    mouseOver(1);
    ds.ColSortOn(g, false);
    EXPECT_EQ(rs->Sort(), u"Name Asc");
    EXPECT_EQ(g.TextMatrix(0, 1), u" Name \u25B2");
    EXPECT_EQ(column(1), (std::vector<Text>{u"Arul", u"Kumar", u"Mala", u""}));
    EXPECT_EQ(g.TextMatrix(4, 0), u"New...");
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 1);

    ds.SyncRsPos(3); // Mala
    ds.ColSortOn(g, false);
    EXPECT_EQ(rs->Sort(), u"Name Desc");
    EXPECT_EQ(g.TextMatrix(0, 1), u" Name \u25BC");
    EXPECT_EQ(g.Row(), 1);

    ds.ColSortOn(g, false); // Desc back to Asc
    mouseOver(2);
    ds.ColSortOn(g, false); // the direction follows the whole sort text
    EXPECT_EQ(rs->Sort(), u"City Desc");
    EXPECT_EQ(g.TextMatrix(0, 1), u" Name ");
    EXPECT_EQ(g.Col(), 2);

    ds.ColSortOn(g, true);
    EXPECT_EQ(rs->Sort(), u"");
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(g.TextMatrix(0, c).back(), u' ');
}

TEST_F(FlexSQLiteDSTest, ASortOverTheIdentityColumnMakesColumnOneCurrent) {
    people();
    ds.BindTo(g, *rs, true, false);
    mouseOver(0);
    ds.ColSortOn(g, false);
    EXPECT_EQ(rs->Sort(), u"ID Asc");
    EXPECT_EQ(g.Col(), 1);
}

TEST_F(FlexSQLiteDSTest, DeletesDataRowsButNeverTheNewRow) {
    people();
    ds.BindTo(g, *rs, true, true);
    g.setRow(4);
    EXPECT_FALSE(ds.DeleteRowOn(g));
    g.setRow(2);
    EXPECT_TRUE(ds.DeleteRowOn(g));
    EXPECT_EQ(stored("SELECT Name FROM T ORDER BY ID"), (std::vector<Text>{u"Mala", u"Arul"}));
    EXPECT_EQ(column(1), (std::vector<Text>{u"Mala", u"Arul", u""}));
    EXPECT_EQ(g.Row(), 2); // Arul, which took its place
}

TEST_F(FlexSQLiteDSTest, DeletingTheOnlyRecordLeavesAnEmptyGrid) {
    table("CREATE TABLE T(ID INTEGER PRIMARY KEY, Name); INSERT INTO T VALUES (1, 'Mala')");
    ds.BindTo(g, *rs, true, false);
    g.setRow(1);
    EXPECT_TRUE(ds.DeleteRowOn(g));
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_FALSE(ds.DeleteRowOn(g));
}

TEST_F(FlexSQLiteDSTest, SavingAnUntouchedNewRowInsertsNothing) {
    people();
    ds.BindTo(g, *rs, true, true);
    g.setRow(4);
    ds.SyncRsPos(4);
    ds.SaveChangesOn(g);
    EXPECT_EQ(stored("SELECT count(*) FROM T"), std::vector<Text>{u"3"});
    EXPECT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.TextMatrix(4, 0), u"New...");
}

TEST_F(FlexSQLiteDSTest, ATypedNewRowIsInsertedAndBecomesCurrent) {
    people();
    ds.BindTo(g, *rs, true, true);
    mouseOver(1);
    ds.ColSortOn(g, false); // Name Asc: the new record sorts first once saved
    g.setRow(4);
    ds.SyncRsPos(4);
    ASSERT_TRUE(g.EditCell(4, 1));
    qobject_cast<QLineEdit*>(g.activeEditor())->setText(QStringLiteral("Aadhi"));
    g.endEdit(true);
    ds.SaveChangesOn(g);
    EXPECT_EQ(stored("SELECT ID || Name FROM T ORDER BY ID"),
              (std::vector<Text>{u"1Mala", u"2Kumar", u"3Arul", u"4Aadhi"}));
    EXPECT_EQ(column(1), (std::vector<Text>{u"Aadhi", u"Arul", u"Kumar", u"Mala", u""}));
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.TextMatrix(1, 0), u"4");
}

TEST_F(FlexSQLiteDSTest, AnEditedRowIsSavedAndKeptCurrent) {
    people();
    ds.BindTo(g, *rs, true, false);
    g.setRow(3);
    g.setCol(2);
    ds.SyncRsPos(3);
    g.setTextMatrix(3, 2, u"Trichy");
    ds.SaveChangesOn(g);
    EXPECT_EQ(stored("SELECT City FROM T WHERE ID = 3"), std::vector<Text>{u"Trichy"});
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.Col(), 2);
}

TEST_F(FlexSQLiteDSTest, AHostileValueIsSavedAndFoundAgainIntact) {
    people();
    ds.BindTo(g, *rs, true, true);
    const Text hostile = u"x'); DROP TABLE T; --\"";
    g.setRow(4);
    ds.SyncRsPos(4);
    g.setTextMatrix(4, 1, hostile);
    ds.SaveChangesOn(g);
    EXPECT_EQ(stored("SELECT count(*) FROM T"), std::vector<Text>{u"4"});
    EXPECT_EQ(g.TextMatrix(g.Row(), 1), hostile);
    rs->ReQuery();
    EXPECT_TRUE(rs->FindFirst(1, hostile));
    EXPECT_EQ(rs->FieldValue(0), Variant(std::int64_t{4}));
}

TEST_F(FlexSQLiteDSTest, AnIdentityWithAnotherNameFindsItsRecordAgain) {
    table("CREATE TABLE T(Key TEXT, Name); INSERT INTO T VALUES ('k2', 'Mala'), ('k1', 'Kumar')");
    ds.BindTo(g, *rs, true, false);
    g.setRow(1);
    ds.SyncRsPos(1); // k2
    mouseOver(1);
    ds.ColSortOn(g, false); // Kumar, Mala
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.TextMatrix(2, 0), u"k2");
}
