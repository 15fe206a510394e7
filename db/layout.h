// Record layouts and records: the packed byte buffers every table operation
// reads and writes, and readable access to their columns by name.
//
// A column is named in one of two ways. A NamedColumn (the shared tables'
// columns in db/tables.h) carries its name, its type and its position in its
// table's layouts: a misspelt column or an accessor of another type does not
// compile, and on a layout of its table it is found by position, without a
// name search. A string (tools, tests, layouts read from a file) is looked
// up by name without regard to case, in a table of the names the layout
// makes once. Either way a record of a layout that lacks the column raises 5,
// one of another type 13.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "base/bytes.h"
#include "base/text.h"
#include "db/money.h"

namespace db {

enum class ColumnType : uint8_t { Int16 = 1, Int32 = 2, Money = 3, String = 4 };

// One column of a layout. An array column is `count` values of `width` bytes
// each, one after the other; strings are never arrays.
struct Column {
  std::string name;
  ColumnType type = ColumnType::Int16;
  uint16_t width = 2;   // bytes of one value
  uint16_t count = 1;   // values in the column
  uint32_t offset = 0;  // within the record, set by the layout
  uint32_t Size() const { return uint32_t(width) * count; }
};

Column ColI16(std::string name, int count = 1);
Column ColI32(std::string name, int count = 1);
Column ColMoney(std::string name, int count = 1);
Column ColStr(std::string name, int width);

// A column of a shared table, as db/tables.h names them.
template <ColumnType T>
struct NamedColumn {
  uint16_t position;  // in every layout of its table
  std::string_view name;
};
using I16Column = NamedColumn<ColumnType::Int16>;
using I32Column = NamedColumn<ColumnType::Int32>;
using MoneyColumn = NamedColumn<ColumnType::Money>;
using StrColumn = NamedColumn<ColumnType::String>;

// Names of tables, indexes and columns match without regard to (ASCII) case.
bool NameEquals(std::string_view a, std::string_view b);
std::string NameUpper(std::string_view name);

// Hashing and comparing names as NameEquals does, for tables keyed by name.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const;
};
struct NameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return NameEquals(a, b); }
};

// The ordered columns a program passes when it opens a table; records are
// packed without gaps, integers little-endian as on the PC.
class RecordLayout {
 public:
  RecordLayout() = default;
  RecordLayout(std::initializer_list<Column> columns);
  explicit RecordLayout(std::vector<Column> columns);

  const std::vector<Column>& columns() const { return columns_; }
  size_t size() const { return size_; }
  // The column's position, or -1.
  int Find(std::string_view name) const;
  // Raises 5 for a name the layout lacks.
  const Column& At(std::string_view name) const;
  // The column at its position when the layout has it there, else by name.
  template <ColumnType T>
  const Column& At(NamedColumn<T> column) const {
    return At(column.position, column.name);
  }

 private:
  const Column& At(uint16_t position, std::string_view name) const;

  std::vector<Column> columns_;
  std::unordered_map<std::string, int, NameHash, NameEqual> positions_;
  size_t size_ = 0;
};

// Integers in records are little-endian, as on the PC.
using base::LoadLe;
using base::StoreLe;

// Strings of the tables, in records and in seek keys alike, are fixed fields
// of their column's width: cut keeping double-byte characters whole, padded
// with blanks (base::FitField).
inline std::string PadBlanks(std::string_view s, size_t width) { return base::FitField(s, int(width)); }

// A record of a layout. A new record is cleared: every byte zero, as a fresh
// record variable of the programs (strings of zero bytes, not blanks).
// Accessors raise 5 for an unknown column and 13 for the wrong type.
class Record {
 public:
  Record() = default;
  explicit Record(const RecordLayout& layout);
  // Raises 13 when the bytes are not the layout's length.
  Record(const RecordLayout& layout, std::string bytes);

  // The layout must outlive the record (layouts are program constants).
  const RecordLayout* layout() const { return layout_; }
  const std::string& bytes() const { return bytes_; }
  std::string& bytes() { return bytes_; }
  size_t size() const { return bytes_.size(); }
  void Clear();

  int16_t I16(std::string_view column, int index = 0) const;
  int16_t I16(I16Column column, int index = 0) const;
  void SetI16(std::string_view column, int16_t value, int index = 0);
  void SetI16(I16Column column, int16_t value, int index = 0);
  int32_t I32(std::string_view column, int index = 0) const;
  int32_t I32(I32Column column, int index = 0) const;
  void SetI32(std::string_view column, int32_t value, int index = 0);
  void SetI32(I32Column column, int32_t value, int index = 0);
  Money Amount(std::string_view column, int index = 0) const;
  Money Amount(MoneyColumn column, int index = 0) const;
  void SetAmount(std::string_view column, Money value, int index = 0);
  void SetAmount(MoneyColumn column, Money value, int index = 0);
  // The column's bytes, its whole width.
  std::string Str(std::string_view column) const;
  std::string Str(StrColumn column) const;
  // The column's bytes without trailing blanks.
  std::string Text(std::string_view column) const;
  std::string Text(StrColumn column) const;
  // Stores the text as a fixed field of the column's width (PadBlanks).
  void SetStr(std::string_view column, std::string_view value);
  void SetStr(StrColumn column, std::string_view value);
  // Every byte of the column a blank or a zero byte.
  bool IsBlank(std::string_view column) const;
  bool IsBlank(StrColumn column) const;

  friend bool operator==(const Record& a, const Record& b) { return a.bytes_ == b.bytes_; }

 private:
  const RecordLayout& Layout() const;
  // The column checked for the accessor's type and the element's index.
  static const Column& Checked(const Column& c, ColumnType type, int index);
  const Column& Col(std::string_view column, ColumnType type, int index) const {
    return Checked(Layout().At(column), type, index);
  }
  template <ColumnType T>
  const Column& Col(NamedColumn<T> column, int index) const {
    return Checked(Layout().At(column), T, index);
  }

  const RecordLayout* layout_ = nullptr;
  std::string bytes_;
};

}  // namespace db
