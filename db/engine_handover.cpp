// Hand-over: the tables a program leaves open travel to the next program
// in the machine's hand-over block (file number, table, index, position and
// the opener's layout) and are reopened there as they were.
#include <cstring>
#include <string>
#include <vector>

#include "db/engine_internal.h"
#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/machine.h"

namespace db::internal {

using platform::Raise;

namespace {

// Restoring starts only when the block begins with these four bytes, so a block of zeros, as
// InheritedClear leaves it, counts as holding no tables.
constexpr char kInheritMagic[4] = {'Q', 'D', 'B', '1'};

// Packs numbers low byte first. The first value that would pass the cap turns ok() false for good
// and nothing is appended after it, so bytes() never grows past the cap and the caller needs to
// check only once, after a whole entry.
class BlockWriter {
 public:
  explicit BlockWriter(size_t cap) : cap_(cap) {}
  void U8(unsigned v) { Put(std::string(1, char(uint8_t(v)))); }
  void U16(unsigned v) { Put(std::string{char(uint8_t(v)), char(uint8_t(v >> 8))}); }
  void I64(int64_t v) {
    std::string b(8, '\0');
    for (int i = 0; i < 8; ++i) b[size_t(i)] = char(uint8_t(uint64_t(v) >> (8 * i)));
    Put(b);
  }
  void Str(const std::string& s) {
    U16(unsigned(s.size()));
    Put(s);
  }
  bool ok() const { return ok_; }
  const std::string& bytes() const { return out_; }

 private:
  void Put(const std::string& b) {
    if (out_.size() + b.size() > cap_) ok_ = false;
    if (ok_) out_ += b;
  }
  size_t cap_;
  std::string out_;
  bool ok_ = true;
};

// The counterpart of BlockWriter. Reads past the end give zeros and turn ok() false for good
// instead of touching memory outside the block, so a caller reads a whole entry and checks ok()
// before using it.
class BlockReader {
 public:
  BlockReader(const uint8_t* p, size_t cap) : p_(p), cap_(cap) {}
  unsigned U8() { return n_ + 1 <= cap_ ? p_[n_++] : (ok_ = false, 0u); }
  unsigned U16() {
    // The low byte is read in a statement of its own because C++ does not fix which operand of |
    // is evaluated first. The bytes 0x34, 0x12 give 0x1234.
    unsigned lo = U8();
    return lo | (U8() << 8);
  }
  int64_t I64() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t(U8()) << (8 * i);
    return int64_t(v);
  }
  std::string Str() {
    size_t len = U16();
    // Tested before the string is built: a length beyond the rest of the block gives an empty
    // string and a failed reader.
    if (n_ + len > cap_) {
      ok_ = false;
      return {};
    }
    std::string s(reinterpret_cast<const char*>(p_ + n_), len);
    n_ += len;
    return s;
  }
  bool ok() const { return ok_; }

 private:
  const uint8_t* p_;
  size_t cap_, n_ = 0;
  bool ok_ = true;
};

}  // namespace

void InheritedClear() {
  if (platform::HasMachine()) std::memset(platform::M().inheritedFiles, 0, sizeof platform::M().inheritedFiles);
}

// Entries that do not fit are left out; their tables are closed.
void InheritedWrite() {
  if (!platform::HasMachine()) return;
  uint8_t* block = platform::M().inheritedFiles;
  const size_t cap = sizeof platform::M().inheritedFiles;
  InheritedClear();
  std::string all(kInheritMagic, 4);
  // Room for the count, which is filled in after the loop, when it is known.
  all += std::string(2, '\0');
  unsigned count = 0;
  for (auto& hp : E().handles) {
    if (!hp) continue;
    const Handle& h = *hp;
    // Each table gets its own writer, capped at what the block has left, so an entry goes in whole
    // or not at all.
    BlockWriter w(cap - all.size());
    w.U8(unsigned(h.fileNo));
    w.Str(h.dosPath);
    w.Str(h.tableName);
    w.Str(h.index ? h.index->name : std::string());
    w.U8(unsigned(h.pos));
    w.U8(h.empty ? 1 : 0);
    w.I64(h.rid);
    w.U16(unsigned(h.layout->columns().size()));
    for (const Column& c : h.layout->columns()) {
      w.Str(c.name);
      w.U8(unsigned(c.type));
      w.U16(c.width);
      w.U16(c.count);
    }
    // The first entry that does not fit ends the loop; later ones are not tried, even if they are
    // smaller.
    if (!w.ok()) break;
    all += w.bytes();
    ++count;
  }
  all[4] = char(uint8_t(count));
  all[5] = char(uint8_t(count >> 8));
  // With no entries the block stays cleared, without the magic.
  if (count) std::memcpy(block, all.data(), all.size());
}

}  // namespace db::internal

namespace db {

using namespace internal;

void InheritedTablesRestore() {
  Engine& e = E();
  if (e.restored) return;
  // Set before the early returns below, so later calls leave at once whether or not there was
  // anything to restore.
  e.restored = true;
  if (!platform::HasMachine()) return;
  const uint8_t* block = platform::M().inheritedFiles;
  const size_t cap = sizeof platform::M().inheritedFiles;
  if (std::memcmp(block, kInheritMagic, 4) != 0) return;
  // The entries are read from a copy and the block is cleared before the first table is opened, so
  // they are used once.
  std::vector<uint8_t> copy(block, block + cap);
  InheritedClear();
  BlockReader r(copy.data() + 4, cap - 4);
  unsigned count = r.U16();
  for (unsigned i = 0; i < count && r.ok(); ++i) {
    int fileNo = int(r.U8());
    std::string dosPath = r.Str(), table = r.Str(), index = r.Str();
    // The remainder keeps the number within the three values of Pos: a 5 would become 2, Eof.
    Pos pos = Pos(r.U8() % 3);
    bool empty = r.U8() != 0;
    int64_t rid = r.I64();
    std::vector<Column> cols(r.U16());
    for (Column& c : cols) {
      c.name = r.Str();
      unsigned type = r.U8();
      c.type = ColumnType(type >= 1 && type <= 4 ? type : 1);
      c.width = uint16_t(r.U16());
      c.count = uint16_t(r.U16());
    }
    // An entry cut short is not opened; the tables reopened before it stay open.
    if (!r.ok()) break;
    // A handle points at its layout instead of owning it. Growing a deque at its end leaves the
    // elements in place, so the layouts of the earlier tables stay valid.
    e.inheritedLayouts.emplace_back(std::move(cols));
    try {
      OpenHandle(dosPath, table, fileNo, e.inheritedLayouts.back(), index, pos, rid, empty);
    } catch (const platform::BasicError&) {
      // A table that cannot come back is closed; its number raises 52.
    }
  }
}

}  // namespace db
