#include "samples/recordset.h"

#include "base/failure.h"
#include "samples/query_texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace kv::samples;
using kv::Text;

namespace {

struct RecordsetTest : ::testing::Test {
    SqlConnection db{":memory:"};
    void SetUp() override {
        db.execute(
            "CREATE TABLE T(ID INTEGER PRIMARY KEY, Name, City);"
            "INSERT INTO T VALUES (1, 'Mala', 'Chennai'), (2, 'Kumar', NULL), (3, 'Arul', 'Madurai');");
    }
    // Field `field` of every record in the present order, as text.
    static std::vector<Text> column(const Recordset& rs, int field) {
        std::vector<Text> out;
        for (int r = 0; r < rs.RecordCount(); ++r)
            out.push_back(variantText(rs.ValueMatrix(r, field)));
        return out;
    }
    std::vector<Text> stored(const std::string& sql) { return kv::test::queryTexts(db, sql); }
};

} // namespace

TEST_F(RecordsetTest, ReadsTheTableWithItsTypes) {
    Recordset rs(db, u"T");
    ASSERT_EQ(rs.FieldCount(), 3);
    EXPECT_EQ(rs.FieldName(2), u"City");
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    EXPECT_EQ(rs.ValueMatrix(0, 0), Variant(std::int64_t{1}));
    EXPECT_TRUE(isNull(rs.ValueMatrix(1, 2)));
    EXPECT_EQ(column(rs, 1), (std::vector<Text>{u"Mala", u"Kumar", u"Arul"}));
    EXPECT_THROW(Recordset(db, u"Missing"), kv::FailureError);
}

TEST_F(RecordsetTest, SortsInMemoryAndKeepsTheCurrentRecord) {
    Recordset rs(db, u"T");
    rs.setAbsolutePosition(2); // Kumar
    rs.setSort(u"Name Asc");
    EXPECT_EQ(column(rs, 1), (std::vector<Text>{u"Arul", u"Kumar", u"Mala"}));
    EXPECT_EQ(rs.AbsolutePosition(), 2);
    rs.setSort(u"City Desc"); // NULL sorts first, so last here
    EXPECT_EQ(column(rs, 1), (std::vector<Text>{u"Arul", u"Mala", u"Kumar"}));
    EXPECT_EQ(rs.Sort(), u"City Desc");
    EXPECT_EQ(rs.AbsolutePosition(), 3);
    rs.setSort(u"");
    EXPECT_EQ(column(rs, 1), (std::vector<Text>{u"Mala", u"Kumar", u"Arul"}));
    // Only a field of the table sorts; the failed sort changes nothing.
    rs.setSort(u"Name Desc");
    EXPECT_THROW(rs.setSort(u"Name; DROP TABLE T Asc"), kv::FailureError);
    EXPECT_EQ(rs.Sort(), u"Name Desc");
    EXPECT_EQ(column(rs, 1), (std::vector<Text>{u"Mala", u"Kumar", u"Arul"}));
}

TEST_F(RecordsetTest, NumbersSortByValueAndTextsByCodePoint) {
    db.execute("CREATE TABLE V(X); INSERT INTO V VALUES ('b'), (10), (NULL), (2.5), ('B'), (char(65533)), "
               "(char(66376)), (9);");
    Recordset rs(db, u"V");
    rs.setSort(u"X");
    EXPECT_EQ(column(rs, 0),
              (std::vector<Text>{u"", u"2.5", u"9", u"10", u"B", u"b", u"\uFFFD", u"\U00010348"}));
}

TEST_F(RecordsetTest, WritesEditsAdditionsAndRemovalsWithBoundValues) {
    Recordset rs(db, u"T");
    const Text hostile = u"O'Brien\"; DROP TABLE T; --";
    rs.setValueMatrix(0, 2, hostile);
    rs.setAbsolutePosition(2);
    rs.Delete();
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.AbsolutePosition(), 2); // the next record moved up
    rs.AddNew();
    EXPECT_EQ(rs.AbsolutePosition(), 3);
    EXPECT_TRUE(isEmpty(rs.FieldValue(0)));
    rs.setValueMatrix(2, 1, Text(u"Selvi"));
    rs.UpdateBatch();
    ASSERT_TRUE(rs.insertedRowid());
    EXPECT_EQ(*rs.insertedRowid(), 4);
    EXPECT_EQ(stored("SELECT ID || ':' || Name || ':' || ifnull(City, 'NULL') FROM T ORDER BY ID"),
              (std::vector<Text>{u"1:Mala:" + hostile, u"3:Arul:Madurai", u"4:Selvi:NULL"}));
    rs.UpdateBatch(); // nothing pending: nothing written twice
    EXPECT_FALSE(rs.insertedRowid());
    EXPECT_EQ(stored("SELECT count(*) FROM T"), std::vector<Text>{u"3"});
}

TEST_F(RecordsetTest, AFailedWriteLeavesTheDatabaseAndThePendingChanges) {
    db.execute("CREATE TABLE U(K TEXT UNIQUE, V); INSERT INTO U VALUES ('a', 1), ('b', 2);");
    Recordset rs(db, u"U");
    rs.setValueMatrix(0, 1, Text(u"changed"));
    rs.setValueMatrix(1, 0, Text(u"a")); // breaks the unique key
    EXPECT_THROW(rs.UpdateBatch(), kv::FailureError);
    EXPECT_EQ(stored("SELECT V FROM U ORDER BY K"), (std::vector<Text>{u"1", u"2"}));
    rs.setValueMatrix(1, 0, Text(u"c"));
    rs.UpdateBatch();
    EXPECT_EQ(stored("SELECT K || V FROM U ORDER BY K"), (std::vector<Text>{u"achanged", u"c2"}));
}

TEST_F(RecordsetTest, ReQueryDropsPendingChanges) {
    Recordset rs(db, u"T");
    rs.setSort(u"Name");
    rs.setValueMatrix(0, 1, Text(u"x"));
    rs.setValueMatrix(0, 1, std::int64_t{7});
    rs.setValueMatrix(1, 2, Null{});
    rs.setAbsolutePosition(3);
    rs.Delete();
    rs.AddNew();
    rs.setValueMatrix(2, 1, Text(u"new"));
    rs.ReQuery();
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.Sort(), u"");
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    EXPECT_EQ(column(rs, 1), (std::vector<Text>{u"Mala", u"Kumar", u"Arul"}));
    EXPECT_EQ(column(rs, 2), (std::vector<Text>{u"Chennai", u"", u"Madurai"}));
    rs.UpdateBatch(); // nothing left to write
    EXPECT_EQ(stored("SELECT Name || ifnull(City, '-') FROM T ORDER BY ID"),
              (std::vector<Text>{u"MalaChennai", u"Kumar-", u"ArulMadurai"}));
}

TEST(RecordsetReQuery, ReadsAgainWhateverChangedTheDatabase) {
    std::string dir = (std::filesystem::temp_directory_path() / "kavirel-recordset-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(dir.data()));
    {
        SqlConnection db(dir + "/t.db"), other(dir + "/t.db");
        db.execute(
            "CREATE TABLE T(ID INTEGER PRIMARY KEY, Name); INSERT INTO T VALUES (1, 'Mala'), (2, 'Kumar');");
        Recordset rs(db, u"T");
        struct Case {
            const char* what;
            SqlConnection& on;
            std::string sql;
            std::vector<Text> names;
            int fields;
        };
        const Case cases[] = {
            {"a write through the same connection",
             db,
             "UPDATE T SET Name = 'Arul' WHERE ID = 1",
             {u"Arul", u"Kumar"},
             2},
            {"a commit of another connection",
             other,
             "INSERT INTO T VALUES (3, 'Selvi')",
             {u"Arul", u"Kumar", u"Selvi"},
             2},
            {"a new field", db, "ALTER TABLE T ADD COLUMN City", {u"Arul", u"Kumar", u"Selvi"}, 3},
            {"a table made anew elsewhere",
             other,
             "DROP TABLE T; CREATE TABLE T(ID INTEGER PRIMARY KEY, Name); INSERT INTO T VALUES (9, 'Vani')",
             {u"Vani"},
             2},
            {"an attached database's table",
             db,
             "ATTACH '" + dir +
                 "/u.db' AS u; CREATE TABLE u.U(X); INSERT INTO u.U VALUES (1); DROP TABLE T; "
                 "CREATE TEMP TABLE T(ID, Name); INSERT INTO temp.T VALUES (5, 'Kavi')",
             {u"Kavi"},
             2},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            rs.setValueMatrix(0, 1, Text(u"pending"));
            c.on.execute(c.sql);
            rs.ReQuery();
            EXPECT_EQ(RecordsetTest::column(rs, 1), c.names);
            EXPECT_EQ(rs.FieldCount(), c.fields);
        }
    }
    std::filesystem::remove_all(dir);
}

TEST_F(RecordsetTest, FindsByFieldValueOrRowid) {
    db.execute("CREATE TABLE K(Key TEXT, N); INSERT INTO K VALUES ('x', 1), ('42', 2), (NULL, 3);");
    Recordset rs(db, u"K");
    EXPECT_TRUE(rs.FindFirst(0, std::int64_t{42})); // as "Key=42" would find it
    EXPECT_EQ(rs.AbsolutePosition(), 2);
    EXPECT_FALSE(rs.FindFirst(0, Null{}));
    EXPECT_EQ(rs.AbsolutePosition(), 0);
    EXPECT_TRUE(rs.findRowid(3));
    EXPECT_EQ(rs.AbsolutePosition(), 3);
    EXPECT_FALSE(rs.findRowid(99));
}

TEST_F(RecordsetTest, ATableWithAFieldNamedRowidKeepsItsRecordsApart) {
    db.execute("CREATE TABLE R(rowid TEXT, V); INSERT INTO R VALUES ('one', 1), ('two', 2);");
    Recordset rs(db, u"R");
    rs.setValueMatrix(1, 1, std::int64_t{20});
    rs.UpdateBatch();
    EXPECT_EQ(stored("SELECT rowid || V FROM R ORDER BY V"), (std::vector<Text>{u"one1", u"two20"}));
}
