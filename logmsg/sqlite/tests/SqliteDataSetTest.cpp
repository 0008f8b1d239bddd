// The SQLite adapter against a real in-memory database, sent through a
// data-set session.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "foundation/Utf.h"
#include "logmsg/LogDBSession.h"
#include "logmsg/sqlite/SqliteDataSet.h"
#include "logmsg/tests/CaptureTransport.h"

namespace {

using ostro::U8;

// Each test gets a fresh in-memory database; the second row has NULL score and photo, and its name
// holds quotes and a comma.
class SqliteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    Exec(
        "CREATE TABLE people(id INTEGER NOT NULL, name TEXT, score REAL, photo BLOB);"
        "INSERT INTO people VALUES(1, 'Ann', 1.5, x'0102');"
        "INSERT INTO people VALUES(2, 'Bob \"B\", Jr', NULL, NULL);");
  }
  void TearDown() override { sqlite3_close(db); }
  void Exec(const char* sql) {
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  }

  sqlite3* db = nullptr;
  std::shared_ptr<CaptureTransport> transport = std::make_shared<CaptureTransport>();
  // The session sends through the capture transport, so tests read back the last message it
  // produced.
  TZRKLogDBSession session{nullptr, u"db", transport};
};

TEST_F(SqliteTest, FieldsAndRecords) {
  TZRKSqliteDataSet ds(db, "SELECT id, name, score, photo, 1 + 1 AS two FROM people ORDER BY id");
  ASSERT_EQ(ds.FieldCount(), 5);
  struct {
    const char* name;
    const char* type;
    int32_t size;
    bool required;
  } fields[] = {
      {"id", "ftLargeint", 8, true},   {"name", "ftWideString", 24, false},
      {"score", "ftFloat", 8, false},  {"photo", "ftBlob", 2, false},
      {"two", "ftLargeint", 8, false},
  };
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(fields[i].name);
    TZRKFieldDef f = ds.Field(i);
    EXPECT_EQ(U8(f.Name), fields[i].name);
    EXPECT_EQ(U8(f.TypeName), fields[i].type);
    EXPECT_EQ(f.DataSize, fields[i].size);
    EXPECT_EQ(f.Required, fields[i].required);
  }
  ASSERT_EQ(ds.RecordCount(), 2u);
  ds.First();
  EXPECT_EQ(U8(ds.FieldText(1)), "Ann");
  EXPECT_EQ(U8(ds.FieldText(2)), "1.5");
  EXPECT_EQ(U8(ds.FieldText(3)), "(BLOB)");
  ds.Next();
  // Bob's NULL score reads as the empty string.
  EXPECT_EQ(U8(ds.FieldText(2)), "");
  ds.Next();
  EXPECT_TRUE(ds.Eof());
  // After the last record, FieldText gives an empty string instead of failing.
  EXPECT_EQ(U8(ds.FieldText(0)), "");
}

// The cursor is left at 1 before sending, to show that the sent text still starts at the first
// row.
TEST_F(SqliteTest, SendDataSetOverAQuery) {
  TZRKSqliteDataSet ds(db, "SELECT id, name FROM people ORDER BY id");
  ds.First();
  ds.Next();
  ASSERT_TRUE(session.SendDataSet("people", &ds));
  // The quotes in Bob's name are doubled, and the field that holds a comma is kept intact.
  EXPECT_EQ(U8(transport->Last().Title()), "people=id,name\r\n1,Ann\r\n2,Bob \"\"B\"\", Jr\r\n");
  // Sending puts the cursor back where the caller left it.
  EXPECT_EQ(ds.Position(), 1);
  ASSERT_TRUE(session.SendDataSetStructure("people", &ds));
  std::string data = transport->LastData();
  // "required=Yes" comes from the NOT NULL constraint on id.
  EXPECT_NE(data.find("[Fields\\fkData\\id]\r\nDateType=ftLargeint\r\nSize=8\r\nrequired=Yes\r\n"),
            std::string::npos)
      << data;
}

TEST_F(SqliteTest, ParametersAreBoundNotPasted) {
  // A value that would change the statement if it were pasted into the text.
  TZRKSqliteDataSet ds(db, "SELECT name FROM people WHERE name = ?1", {"x' OR '1'='1"});
  // The bound value is compared as literal text, so no name matches it and the statement is
  // unchanged.
  EXPECT_EQ(ds.RecordCount(), 0u);
  TZRKSqliteDataSet ann(db, "SELECT name FROM people WHERE name = ?1", {"Ann"});
  EXPECT_EQ(ann.RecordCount(), 1u);
}

TEST_F(SqliteTest, ErrorsCarrySQLitesMessage) {
  struct {
    const char* sql;
    const char* part;
  } cases[] = {
      {"SELECT * FROM nowhere", "no such table"},
      {"SELEKT 1", "syntax error"},
      {"", "no statement"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    try {
      TZRKSqliteDataSet ds(db, c.sql);
      ADD_FAILURE() << "no error";
    } catch (const EZRKLogException& e) {
      EXPECT_NE(std::string(e.what()).find(c.part), std::string::npos) << e.what();
    }
  }
  // With maxRows 1, the second row of the two-row table throws.
  EXPECT_THROW(TZRKSqliteDataSet(db, "SELECT id FROM people", {}, 1), EZRKLogException);
  EXPECT_THROW(TZRKSqliteDataSet(nullptr, "SELECT 1"), EZRKLogException);
}

}  // namespace
