/*
 * Packs named columns into fixed-length byte records and reads and writes them in place. A
 * RecordLayout gives each column its offset and builds the name table once; a Record keeps a
 * pointer to its layout beside its own bytes. The accessors by name and by NamedColumn share one
 * path: the layout finds the column, Checked tests its type and element index, and only then are
 * bytes loaded or stored at its offset. Errors are raised through platform::Raise before a byte is
 * touched, so a failed setter leaves the record as it was.
 */
#include "db/layout.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "base/text.h"
#include "platform/errors.h"

namespace db {

// The offset 0 is a placeholder that RecordLayout overwrites. The count is kept in 16 bits, so it
// must lie within 0 to 65535.
Column ColI16(std::string name, int count) { return Column{std::move(name), ColumnType::Int16, 2, uint16_t(count), 0}; }
Column ColI32(std::string name, int count) { return Column{std::move(name), ColumnType::Int32, 4, uint16_t(count), 0}; }
Column ColMoney(std::string name, int count) {
  return Column{std::move(name), ColumnType::Money, 8, uint16_t(count), 0};
}
// The count is fixed at 1, so Checked accepts a string column at index 0 alone.
Column ColStr(std::string name, int width) {
  return Column{std::move(name), ColumnType::String, uint16_t(width), 1, 0};
}

bool NameEquals(std::string_view a, std::string_view b) {
  // Equal lengths are settled first, because the loop indexes both names by the length of a.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (base::AsciiUpper(a[i]) != base::AsciiUpper(b[i])) return false;
  return true;
}

std::string NameUpper(std::string_view name) { return base::AsciiUpper(name); }

// Folds case exactly as NameEquals does: names that compare equal must hash equal, or the map
// would miss them.
size_t NameHash::operator()(std::string_view name) const {
  uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (char c : name) h = (h ^ uint8_t(base::AsciiUpper(c))) * 1099511628211ull;
  return size_t(h);
}

RecordLayout::RecordLayout(std::initializer_list<Column> columns) : RecordLayout(std::vector<Column>(columns)) {}

RecordLayout::RecordLayout(std::vector<Column> columns) : columns_(std::move(columns)) {
  // Each offset is the sum of the sizes before it: NO:i16 NAME:s10 KIN:money[8] TOT:i32 gives 0,
  // 2, 12 and 76, and a record of 80 bytes.
  uint32_t offset = 0;
  for (size_t i = 0; i < columns_.size(); ++i) {
    Column& c = columns_[i];
    c.offset = offset;
    offset += c.Size();
    positions_.emplace(c.name, int(i));  // the first of a name twice, as a search finds it
  }
  size_ = offset;
}

int RecordLayout::Find(std::string_view name) const {
  auto it = positions_.find(name);
  return it == positions_.end() ? -1 : it->second;
}

const Column& RecordLayout::At(std::string_view name) const {
  int i = Find(name);
  if (i < 0) platform::Raise(platform::kErrIllegalFunction, "no column " + std::string(name));
  return columns_[size_t(i)];
}

// The shared tables' layouts are made from their named columns, so there the
// name at the position is the very name; any other layout is searched.
const Column& RecordLayout::At(uint16_t position, std::string_view name) const {
  // This comparison is exact in case, unlike NameEquals; a name that differs only in case falls
  // through to the search, which still finds it.
  if (position < columns_.size() && columns_[position].name == name) return columns_[position];
  return At(name);
}

Record::Record(const RecordLayout& layout) : layout_(&layout), bytes_(layout.size(), '\0') {}

Record::Record(const RecordLayout& layout, std::string bytes) : layout_(&layout), bytes_(std::move(bytes)) {
  // Tests the member, since the parameter has already been moved from.
  if (bytes_.size() != layout.size())
    platform::Raise(platform::kErrTypeMismatch, "record of " + std::to_string(bytes_.size()) + " bytes, layout of " +
                                                    std::to_string(layout.size()));
}

// Overwrites the bytes without changing their number, so the record still fits its layout.
void Record::Clear() { std::fill(bytes_.begin(), bytes_.end(), '\0'); }

const RecordLayout& Record::Layout() const {
  // A default-constructed Record has no layout; raising here keeps the accessors from following a
  // null pointer.
  if (!layout_) platform::Raise(platform::kErrIllegalFunction, "record without a layout");
  return *layout_;
}

const Column& Record::Checked(const Column& c, ColumnType type, int index) {
  // The type is tested before the index, so a call wrong in both raises the type mismatch. A
  // money[8] column accepts indexes 0 to 7.
  if (c.type != type) platform::Raise(platform::kErrTypeMismatch, "column " + c.name);
  if (index < 0 || index >= c.count) platform::Raise(platform::kErrIllegalFunction, "element of " + c.name);
  return c;
}

namespace {

// Element `index` of an integer or amount column.
template <typename T>
T Load(const std::string& bytes, const Column& c, int index) {
  // sizeof(T) serves as the element width, which holds because Checked has matched the type:
  // element 3 of a money column at offset 12 starts at byte 12 + 8 * 3 = 36.
  return LoadLe<T>(bytes.data() + c.offset + sizeof(T) * size_t(index));
}

template <typename T>
void Store(std::string& bytes, const Column& c, T value, int index) {
  StoreLe<T>(bytes.data() + c.offset + sizeof(T) * size_t(index), value);
}

void StoreText(std::string& bytes, const Column& c, std::string_view value) {
  // Fitting the value to the column's width first lets the copy take exactly that many bytes, so
  // neighbouring columns stay untouched.
  std::string padded = PadBlanks(value, c.width);
  std::memcpy(bytes.data() + c.offset, padded.data(), c.width);
}

bool BlankAt(const std::string& bytes, const Column& c) {
  // Looks at the column through a view, so no copy of the record or the field is made.
  return base::IsBlank(std::string_view(bytes).substr(c.offset, c.width));
}

}  // namespace

int16_t Record::I16(std::string_view column, int index) const {
  return Load<int16_t>(bytes_, Col(column, ColumnType::Int16, index), index);
}
int16_t Record::I16(I16Column column, int index) const { return Load<int16_t>(bytes_, Col(column, index), index); }

void Record::SetI16(std::string_view column, int16_t value, int index) {
  Store<int16_t>(bytes_, Col(column, ColumnType::Int16, index), value, index);
}
void Record::SetI16(I16Column column, int16_t value, int index) {
  Store<int16_t>(bytes_, Col(column, index), value, index);
}

int32_t Record::I32(std::string_view column, int index) const {
  return Load<int32_t>(bytes_, Col(column, ColumnType::Int32, index), index);
}
int32_t Record::I32(I32Column column, int index) const { return Load<int32_t>(bytes_, Col(column, index), index); }

void Record::SetI32(std::string_view column, int32_t value, int index) {
  Store<int32_t>(bytes_, Col(column, ColumnType::Int32, index), value, index);
}
void Record::SetI32(I32Column column, int32_t value, int index) {
  Store<int32_t>(bytes_, Col(column, index), value, index);
}

Money Record::Amount(std::string_view column, int index) const {
  // The stored 64-bit integer is taken as the raw amount without scaling, and SetAmount writes the
  // same raw value, so an amount comes back exactly.
  return Money::Raw(Load<int64_t>(bytes_, Col(column, ColumnType::Money, index), index));
}
Money Record::Amount(MoneyColumn column, int index) const {
  return Money::Raw(Load<int64_t>(bytes_, Col(column, index), index));
}

void Record::SetAmount(std::string_view column, Money value, int index) {
  Store<int64_t>(bytes_, Col(column, ColumnType::Money, index), value.raw, index);
}
void Record::SetAmount(MoneyColumn column, Money value, int index) {
  Store<int64_t>(bytes_, Col(column, index), value.raw, index);
}

std::string Record::Str(std::string_view column) const {
  const Column& c = Col(column, ColumnType::String, 0);
  return bytes_.substr(c.offset, c.width);
}
std::string Record::Str(StrColumn column) const {
  const Column& c = Col(column, 0);
  return bytes_.substr(c.offset, c.width);
}

std::string Record::Text(std::string_view column) const { return base::TrimRight(Str(column)); }
std::string Record::Text(StrColumn column) const { return base::TrimRight(Str(column)); }

void Record::SetStr(std::string_view column, std::string_view value) {
  StoreText(bytes_, Col(column, ColumnType::String, 0), value);
}
void Record::SetStr(StrColumn column, std::string_view value) { StoreText(bytes_, Col(column, 0), value); }

bool Record::IsBlank(std::string_view column) const { return BlankAt(bytes_, Col(column, ColumnType::String, 0)); }
bool Record::IsBlank(StrColumn column) const { return BlankAt(bytes_, Col(column, 0)); }

}  // namespace db
