#include "db/layout.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "base/text.h"
#include "platform/errors.h"

namespace db {

Column ColI16(std::string name, int count) { return Column{std::move(name), ColumnType::Int16, 2, uint16_t(count), 0}; }
Column ColI32(std::string name, int count) { return Column{std::move(name), ColumnType::Int32, 4, uint16_t(count), 0}; }
Column ColMoney(std::string name, int count) { return Column{std::move(name), ColumnType::Money, 8, uint16_t(count), 0}; }
Column ColStr(std::string name, int width) { return Column{std::move(name), ColumnType::String, uint16_t(width), 1, 0}; }

bool NameEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (base::AsciiUpper(a[i]) != base::AsciiUpper(b[i])) return false;
  return true;
}

std::string NameUpper(std::string_view name) { return base::AsciiUpper(name); }

RecordLayout::RecordLayout(std::initializer_list<Column> columns) : RecordLayout(std::vector<Column>(columns)) {}

RecordLayout::RecordLayout(std::vector<Column> columns) : columns_(std::move(columns)) {
  uint32_t offset = 0;
  for (Column& c : columns_) {
    c.offset = offset;
    offset += c.Size();
  }
  size_ = offset;
}

int RecordLayout::Find(std::string_view name) const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if (NameEquals(columns_[i].name, name)) return int(i);
  return -1;
}

const Column& RecordLayout::At(std::string_view name) const {
  int i = Find(name);
  if (i < 0) platform::Raise(platform::kErrIllegalFunction, "no column " + std::string(name));
  return columns_[size_t(i)];
}

Record::Record(const RecordLayout& layout) : layout_(&layout), bytes_(layout.size(), '\0') {}

Record::Record(const RecordLayout& layout, std::string bytes) : layout_(&layout), bytes_(std::move(bytes)) {
  if (bytes_.size() != layout.size())
    platform::Raise(platform::kErrTypeMismatch, "record of " + std::to_string(bytes_.size()) + " bytes, layout of " +
                                                    std::to_string(layout.size()));
}

void Record::Clear() { std::fill(bytes_.begin(), bytes_.end(), '\0'); }

const Column& Record::Col(std::string_view column, ColumnType type, int index) const {
  if (!layout_) platform::Raise(platform::kErrIllegalFunction, "record without a layout");
  const Column& c = layout_->At(column);
  if (c.type != type) platform::Raise(platform::kErrTypeMismatch, "column " + c.name);
  if (index < 0 || index >= c.count) platform::Raise(platform::kErrIllegalFunction, "element of " + c.name);
  return c;
}

int16_t Record::I16(std::string_view column, int index) const {
  const Column& c = Col(column, ColumnType::Int16, index);
  return LoadLe<int16_t>(bytes_.data() + c.offset + 2 * index);
}

void Record::SetI16(std::string_view column, int16_t value, int index) {
  const Column& c = Col(column, ColumnType::Int16, index);
  StoreLe<int16_t>(bytes_.data() + c.offset + 2 * index, value);
}

int32_t Record::I32(std::string_view column, int index) const {
  const Column& c = Col(column, ColumnType::Int32, index);
  return LoadLe<int32_t>(bytes_.data() + c.offset + 4 * index);
}

void Record::SetI32(std::string_view column, int32_t value, int index) {
  const Column& c = Col(column, ColumnType::Int32, index);
  StoreLe<int32_t>(bytes_.data() + c.offset + 4 * index, value);
}

Money Record::Amount(std::string_view column, int index) const {
  const Column& c = Col(column, ColumnType::Money, index);
  return Money::Raw(LoadLe<int64_t>(bytes_.data() + c.offset + 8 * index));
}

void Record::SetAmount(std::string_view column, Money value, int index) {
  const Column& c = Col(column, ColumnType::Money, index);
  StoreLe<int64_t>(bytes_.data() + c.offset + 8 * index, value.raw);
}

std::string Record::Str(std::string_view column) const {
  const Column& c = Col(column, ColumnType::String, 0);
  return bytes_.substr(c.offset, c.width);
}

std::string Record::Text(std::string_view column) const { return base::TrimRight(Str(column)); }

void Record::SetStr(std::string_view column, std::string_view value) {
  const Column& c = Col(column, ColumnType::String, 0);
  const std::string padded = PadBlanks(value, c.width);
  std::memcpy(bytes_.data() + c.offset, padded.data(), c.width);
}

bool Record::IsBlank(std::string_view column) const {
  const Column& c = Col(column, ColumnType::String, 0);
  return base::IsBlank(std::string_view(bytes_).substr(c.offset, c.width));
}

}  // namespace db
