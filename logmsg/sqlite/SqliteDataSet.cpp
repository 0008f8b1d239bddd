/*
 * Runs one SQLite query and copies its whole result into memory as UTF-16 text, one vector of
 * cells per row, so the cursor methods only move an index over stored rows. The constructor
 * prepares and binds the statement, reads each column's name and NOT NULL flag, then steps through
 * every row while noting each column's first non-NULL storage class and its widest value. After
 * the rows are read, it derives each field's type name from the declared column type, or from that
 * first storage class, and sizes the field from the type and the widest value.
 */
#include "logmsg/sqlite/SqliteDataSet.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>

#include "foundation/Utf.h"
#include "logmsg/LogException.h"
#include "logmsg/RegionalFormats.h"

namespace {

// Lets a unique_ptr finalize the statement on every exit, including each throw after it takes
// ownership.
struct FinalizeStatement {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};

[[noreturn]] void Fail(sqlite3* db) {
  throw EZRKLogException(std::string("SQLite: ") + (db ? sqlite3_errmsg(db) : "no database"));
}

// The field type from the declared column type (SQLite's affinity rules), or
// from the storage class of the first value when the column has none.
std::u16string TypeFromDeclared(const char* declared, int storageClass) {
  // Order matters: "FLOATING POINT" contains INT and so maps to ftLargeint, and "VARCHAR(10)" maps
  // to ftWideString through CHAR.
  if (declared) {
    std::string d(declared);
    std::transform(d.begin(), d.end(), d.begin(), [](unsigned char c) { return std::toupper(c); });
    if (d.find("INT") != std::string::npos) return u"ftLargeint";
    if (d.find("CHAR") != std::string::npos || d.find("CLOB") != std::string::npos ||
        d.find("TEXT") != std::string::npos)
      return u"ftWideString";
    // A declared type that is present but empty gets the blob mapping, not the storage class of
    // the first value.
    if (d.find("BLOB") != std::string::npos || d.empty()) return u"ftBlob";
    if (d.find("REAL") != std::string::npos || d.find("FLOA") != std::string::npos ||
        d.find("DOUB") != std::string::npos)
      return u"ftFloat";
    return u"ftFMTBcd";  // NUMERIC affinity
  }
  switch (storageClass) {
    case SQLITE_INTEGER:
      return u"ftLargeint";
    case SQLITE_FLOAT:
      return u"ftFloat";
    case SQLITE_TEXT:
      return u"ftWideString";
    case SQLITE_BLOB:
      return u"ftBlob";
    default:
      return u"ftUnknown";
  }
}

}  // namespace

TZRKSqliteDataSet::TZRKSqliteDataSet(sqlite3* db, std::string_view sql,
                                     const std::vector<std::string>& params, size_t maxRows) {
  if (!db) Fail(db);
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK)
    Fail(db);
  // sqlite3_prepare_v2 reports success with no statement for text that is empty or holds only
  // whitespace or comments.
  if (!raw) throw EZRKLogException("SQLite: the query text holds no statement");
  std::unique_ptr<sqlite3_stmt, FinalizeStatement> stmt(raw);
  // Parameters are bound from index 1, matching ?1, ?2 in order; SQLITE_TRANSIENT makes SQLite
  // copy each value.
  for (size_t i = 0; i < params.size(); ++i)
    if (sqlite3_bind_text(raw, static_cast<int>(i + 1), params[i].data(),
                          static_cast<int>(params[i].size()), SQLITE_TRANSIENT) != SQLITE_OK)
      Fail(db);

  const int columns = sqlite3_column_count(raw);
  FFields.resize(static_cast<size_t>(columns));
  // Stays SQLITE_NULL until a row holds a non-NULL value, so a column that is NULL in its first
  // rows takes the class of the first row where it is not.
  std::vector<int> firstClass(static_cast<size_t>(columns), SQLITE_NULL);
  std::vector<size_t> widest(static_cast<size_t>(columns), 0);
  for (int c = 0; c < columns; ++c) {
    TZRKFieldDef& f = FFields[static_cast<size_t>(c)];
    const char* name = sqlite3_column_name(raw, c);
    f.Name = ostro::Utf8ToUtf16Lossy(name ? name : "");
    f.DisplayName = f.Name;
    const char* table = sqlite3_column_table_name(raw, c);
    const char* origin = sqlite3_column_origin_name(raw, c);
    int notNull = 0;
    // Expressions such as "1 + 1" have no origin table or column, so their Required keeps its
    // default.
    if (table && origin &&
        sqlite3_table_column_metadata(db, sqlite3_column_database_name(raw, c), table, origin,
                                      nullptr, nullptr, &notNull, nullptr, nullptr) == SQLITE_OK)
      f.Required = notNull != 0;
  }

  int rc;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    // Checked before the row is stored: maxRows rows are accepted, and a further row throws.
    if (FRows.size() >= maxRows)
      throw EZRKLogException("SQLite: the query returns more than " + std::to_string(maxRows) +
                             " rows");
    std::vector<std::u16string> row(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
      size_t ci = static_cast<size_t>(c);
      int type = sqlite3_column_type(raw, c);
      if (firstClass[ci] == SQLITE_NULL) firstClass[ci] = type;
      switch (type) {
        case SQLITE_INTEGER: {
          // to_string yields ASCII only, so widening byte by byte gives the same text in UTF-16.
          std::string s = std::to_string(sqlite3_column_int64(raw, c));
          row[ci] = std::u16string(s.begin(), s.end());
          break;
        }
        case SQLITE_FLOAT:
          row[ci] = ostro::regional::FormatFloat(sqlite3_column_double(raw, c));
          break;
        case SQLITE_TEXT: {
          const char* t = reinterpret_cast<const char*>(sqlite3_column_text(raw, c));
          int n = sqlite3_column_bytes(raw, c);
          // A null text pointer becomes an empty string instead of a view of n bytes.
          row[ci] = ostro::Utf8ToUtf16Lossy(std::string_view(t ? t : "", t ? size_t(n) : 0));
          widest[ci] = std::max(widest[ci], row[ci].size());
          break;
        }
        case SQLITE_BLOB:
          row[ci] = u"(BLOB)";
          widest[ci] = std::max(widest[ci], static_cast<size_t>(sqlite3_column_bytes(raw, c)));
          break;
        // NULL cells stay as the empty string that the row was created with.
        default:
          break;
      }
    }
    FRows.push_back(std::move(row));
  }
  // Anything other than SQLITE_DONE means the step failed, and SQLite's message is thrown.
  if (rc != SQLITE_DONE) Fail(db);

  for (int c = 0; c < columns; ++c) {
    size_t ci = static_cast<size_t>(c);
    TZRKFieldDef& f = FFields[ci];
    // An expression has no declared type, so its first class decides: "1 + 1 AS two" gives
    // INTEGER, which maps to ftLargeint with size 8.
    f.TypeName = TypeFromDeclared(sqlite3_column_decltype(raw, c), firstClass[ci]);
    if (f.TypeName == u"ftLargeint" || f.TypeName == u"ftFloat") {
      f.DataSize = 8;
    } else if (f.TypeName == u"ftWideString") {
      // UTF-16 characters of the longest value and a terminator.
      f.DataSize = static_cast<int32_t>(std::min<size_t>((widest[ci] + 1) * 2, INT32_MAX));
    } else if (f.TypeName == u"ftBlob") {
      // Blob size is the largest byte count seen; x'0102' gives 2.
      f.DataSize = static_cast<int32_t>(std::min<size_t>(widest[ci], INT32_MAX));
    } else if (f.TypeName == u"ftFMTBcd") {
      // Types that fall through, such as ftUnknown, keep their default DataSize.
      f.DataSize = 34;
    }
  }
}

void TZRKSqliteDataSet::GotoPosition(int64_t position) {
  // Negative positions clamp to 0 and positions past the end clamp to the row count, which makes
  // Eof true.
  FPos = position < 0 ? 0 : std::min(static_cast<size_t>(position), FRows.size());
}

std::u16string TZRKSqliteDataSet::FieldText(int32_t index) const {
  // Past the last record or for an index out of range, the result is empty rather than an
  // exception.
  if (FPos >= FRows.size() || index < 0 || static_cast<size_t>(index) >= FFields.size()) return {};
  return FRows[FPos][static_cast<size_t>(index)];
}
