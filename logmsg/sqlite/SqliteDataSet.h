// A data set over the result of one SQLite query, for SendDataSet and
// SendDataSetStructure. The query runs once, in the constructor, and its rows
// are kept in memory, so the cursor can move back and forth and the database
// may change or close afterwards.
//
// The SQL text is the caller's; values from outside belong in the bound
// parameters, never in the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logmsg/DataSet.h"

struct sqlite3;

class TZRKSqliteDataSet : public IZRKDataSet {
 public:
  // Runs the query with the parameters bound in order (?1, ?2 ... as text).
  // Throws EZRKLogException with SQLite's message when the query cannot be
  // prepared or run, or when it has more rows than maxRows.
  TZRKSqliteDataSet(sqlite3* db, std::string_view sql, const std::vector<std::string>& params = {},
                    size_t maxRows = 1000000);

  int32_t FieldCount() const override { return static_cast<int32_t>(FFields.size()); }
  TZRKFieldDef Field(int32_t index) const override {
    return FFields.at(static_cast<size_t>(index));
  }
  bool IsUniDirectional() const override { return false; }

  void First() override { FPos = 0; }
  void Next() override {
    if (FPos < FRows.size()) ++FPos;
  }
  bool Eof() const override { return FPos >= FRows.size(); }
  int64_t Position() const override { return static_cast<int64_t>(FPos); }
  void GotoPosition(int64_t position) override;
  // Integers in decimal, reals in the producer's float form, text as it is,
  // "(BLOB)" for binary values and "" for NULL. "" past the last record.
  std::u16string FieldText(int32_t index) const override;

  size_t RecordCount() const { return FRows.size(); }

 private:
  std::vector<TZRKFieldDef> FFields;
  std::vector<std::vector<std::u16string>> FRows;
  size_t FPos = 0;
};
