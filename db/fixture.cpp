/*
 * Builds database tables from a line-based text and writes a stored table back out as such text.
 * FixtureBuild keeps one pending table, opened by its table line; index lines collect definitions,
 * and the indexes are made at the first row or, without rows, when the table is finished. That is
 * why index lines must stand between the table line and the first row. Quoted text is UTF-8 in the
 * fixture and Shift-JIS in the records, with \xNN for single bytes. Both directions work through
 * the ordinary table calls on a borrowed file number, which is closed again on failure.
 */
#include "db/fixture.h"

#include <deque>
#include <optional>
#include <sstream>
#include <vector>

#include "base/number.h"
#include "base/sjis.h"
#include "base/text.h"
#include "db/engine.h"
#include "db/tables.h"
#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/sjis.h"

namespace db {

namespace {

// Splits at blanks and tabs outside quotes, so NAME="A B" is one token. Quotes and backslashes
// stay in the token for Unquote to decode. A token has at least one character, which lets
// FixtureBuild look at tok[0][0].
std::vector<std::string> Tokens(const std::string& line, int lineNo) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string tok;
    bool quoted = false;
    while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      char c = line[i];
      if (c == '"') quoted = !quoted;
      // An escaped character is copied along with its backslash, past the quote test above, so \"
      // does not end the string.
      if (c == '\\' && quoted && i + 1 < line.size()) {
        tok += c;
        c = line[++i];
      }
      tok += c;
      ++i;
    }
    if (quoted) throw FixtureError(lineNo, "unterminated string");
    out.push_back(tok);
  }
  return out;
}

// A quoted value (quotes included) as Shift-JIS bytes.
std::string Unquote(const std::string& v, int lineNo) {
  if (v.size() < 2 || v.front() != '"' || v.back() != '"') throw FixtureError(lineNo, "expected a quoted string: " + v);
  std::string out, utf8;
  // Converts the UTF-8 collected so far. Characters arrive byte by byte, so they are gathered
  // first and decoded whole.
  auto flush = [&] {
    for (size_t i = 0; i < utf8.size();) {
      const char32_t c = platform::Utf8CodePointNext(utf8, i);
      if (platform::UnicodeToSjis(c, out)) continue;
      std::string shown;
      platform::Utf8Append(shown, c);
      throw FixtureError(lineNo, "\"" + shown + "\" has no Shift-JIS form");
    }
    utf8.clear();
  };
  for (size_t i = 1; i + 1 < v.size(); ++i) {
    char c = v[i];
    if (c != '\\') {
      utf8 += c;
      continue;
    }
    char e = v[++i];
    if (e == '"' || e == '\\') {
      utf8 += e;
    } else if (e == 'x' && i + 2 < v.size() && base::HexDigit(v[i + 1]) >= 0 && base::HexDigit(v[i + 2]) >= 0) {
      // Pending text must be converted before the raw byte is appended, or the two would change
      // places.
      flush();
      // The byte goes straight to the output without conversion: \x41 gives 4 * 16 + 1 = 65. This
      // way bytes that form no valid character can be stored too.
      out += char(base::HexDigit(v[i + 1]) * 16 + base::HexDigit(v[i + 2]));
      i += 2;
    } else {
      throw FixtureError(lineNo, "unknown escape in " + v);
    }
  }
  flush();
  return out;
}

// Accepts an optional sign and decimal digits only; callers check the range of their type.
std::optional<int64_t> ParseInt(const std::string& s) {
  if (s.empty()) return std::nullopt;
  size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i >= s.size()) return std::nullopt;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    // The limit is tested before each digit, so v can reach at most 10000000000009, far from
    // overflowing 64 bits.
    if (s[i] < '0' || s[i] > '9' || v > 1000000000000LL) return std::nullopt;
    v = v * 10 + (s[i] - '0');
  }
  return s[0] == '-' ? -v : v;
}

std::vector<std::string> SplitCommas(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t comma = s.find(',', start);
    // For the last piece comma is npos, and substr cuts the huge length down to the end. Empty
    // pieces are kept: "1,,3" gives three, and an empty string gives one.
    out.push_back(s.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

// "NO:i16", "NAME:s10", "KIN:money[8]"
Column ParseColumn(const std::string& tok, int lineNo) {
  size_t colon = tok.find(':');
  if (colon == std::string::npos || colon == 0) throw FixtureError(lineNo, "column expected as NAME:type: " + tok);
  std::string name = tok.substr(0, colon), type = tok.substr(colon + 1);
  int count = 1;
  size_t br = type.find('[');
  if (br != std::string::npos) {
    // Takes the text between the brackets: "money[8]" has 8 characters with the bracket at 5, so 8
    // - 5 - 2 = 1 character, "8". For a bare "[" at the end the length wraps, the piece is empty
    // and ParseInt refuses it.
    auto n = ParseInt(type.substr(br + 1, type.size() - br - 2));
    if (type.back() != ']' || !n || *n < 1 || *n > 1000) throw FixtureError(lineNo, "bad array: " + tok);
    count = int(*n);
    type = type.substr(0, br);
  }
  if (type == "i16") return ColI16(name, count);
  if (type == "i32") return ColI32(name, count);
  if (type == "money") return ColMoney(name, count);
  // Strings cannot be arrays, so a count above 1 falls through to the error. The width is in
  // bytes, 1 to 4000.
  if (type.size() > 1 && type[0] == 's' && count == 1) {
    auto w = ParseInt(type.substr(1));
    if (w && *w >= 1 && *w <= 4000) return ColStr(name, int(*w));
  }
  throw FixtureError(lineNo, "bad column type: " + tok);
}

// Writes the form that ParseColumn reads; a count of 1 gets no brackets.
std::string ColumnSpec(const Column& c) {
  std::string t;
  switch (c.type) {
    case ColumnType::Int16: t = "i16"; break;
    case ColumnType::Int32: t = "i32"; break;
    case ColumnType::Money: t = "money"; break;
    case ColumnType::String: t = "s" + std::to_string(c.width); break;
  }
  if (c.count > 1) t += "[" + std::to_string(c.count) + "]";
  return FixtureName(c.name) + ":" + t;
}

// Stores one array element, index counting from 0. The range is checked before the cast, so 40000
// for an i16 column is refused instead of wrapping to -25536.
void SetNumber(Record& rec, const Column& c, int index, const std::string& v, int lineNo) {
  if (c.type == ColumnType::Money) {
    auto m = MoneyParse(v);
    if (!m) throw FixtureError(lineNo, "bad amount for " + c.name + ": " + v);
    rec.SetAmount(c.name, *m, index);
    return;
  }
  auto n = ParseInt(v);
  if (c.type == ColumnType::Int16) {
    if (!n || *n < -32768 || *n > 32767) throw FixtureError(lineNo, "bad 16-bit value for " + c.name + ": " + v);
    rec.SetI16(c.name, int16_t(*n), index);
  } else {
    if (!n || *n < INT32_MIN || *n > INT32_MAX) throw FixtureError(lineNo, "bad 32-bit value for " + c.name + ": " + v);
    rec.SetI32(c.name, int32_t(*n), index);
  }
}

// The table now being built. layout is not owned: it points into the catalogue or into
// FixtureBuild's ownLayouts, which must outlive it.
struct PendingTable {
  bool open = false;
  int fileNo = 0;
  std::string dbPath, table;
  const RecordLayout* layout = nullptr;
  std::vector<IndexDef> indexes;
  bool explicitIndexes = false;  // index lines replace the catalogue's
  bool indexesMade = false;
};

void MakeIndexes(PendingTable& p) {
  if (p.indexesMade) return;
  // Set before the work, so the indexes are attempted once per table even if one of them raises.
  p.indexesMade = true;
  for (const IndexDef& ix : p.indexes) {
    try {
      IndexCreate(p.fileNo, ix.name, ix.unique, ix.columns);
    } catch (const platform::BasicError& e) {
      // An index that already exists is left as it is, and the remaining ones are still created.
      if (e.number() != platform::kErrDuplicateDefinition) throw;
    }
  }
}

void Finish(PendingTable& p) {
  if (!p.open) return;
  // A table without rows gets its indexes here, while its file number is still open.
  MakeIndexes(p);
  FileClose(p.fileNo);
  p = PendingTable{};
}

// Searches downward from kFileNoMax. A number counts as free only if both the engine and the
// platform's file slots have no use for it.
int FreeNumber() {
  for (int n = kFileNoMax; n >= 1; --n)
    if (!TableIsOpen(n) && !platform::FileSlot(n)) return n;
  platform::Raise(platform::kErrTooManyFiles);
}

// Cuts after the last backslash or colon, so c:\data\a.db gives A.DB. A forward slash does not
// separate.
std::string FileNameOf(const std::string& dosPath) {
  size_t cut = dosPath.find_last_of("\\:");
  return platform::DosUpper(cut == std::string::npos ? dosPath : dosPath.substr(cut + 1));
}

// Columns are compared position by position, so the same columns in another order do not match.
bool SameLayout(const RecordLayout& a, const RecordLayout& b) {
  if (a.columns().size() != b.columns().size()) return false;
  for (size_t i = 0; i < a.columns().size(); ++i) {
    const Column &x = a.columns()[i], &y = b.columns()[i];
    if (!NameEquals(x.name, y.name) || x.type != y.type || x.width != y.width || x.count != y.count) return false;
  }
  return true;
}

// The caller must keep offset + n within bytes; there is no check here.
bool AllZero(const std::string& bytes, size_t offset, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (bytes[offset + i] != '\0') return false;
  return true;
}

}  // namespace

// A name with blanks, control characters, non-ASCII bytes, quotes or backslashes is quoted, and so
// is an empty one, which would otherwise vanish from the line.
std::string FixtureName(const std::string& name) {
  bool plain = !name.empty();
  for (char c : name)
    if (uint8_t(c) <= 0x20 || uint8_t(c) >= 0x7f || c == '"' || c == '\\') plain = false;
  return plain ? name : FixtureQuote(name);
}

std::string FixtureQuote(const std::string& sjis) {
  // Trailing padding is not written out.
  std::string body = base::TrimRight(sjis);
  std::string out = "\"";
  auto hex = [&](uint8_t b) {
    static const char* digits = "0123456789ABCDEF";
    out += "\\x";
    out += digits[b >> 4];
    out += digits[b & 15];
  };
  for (size_t i = 0; i < body.size();) {
    uint8_t b = uint8_t(body[i]);
    size_t len = base::SjisCharLength(body, i);
    std::string piece = body.substr(i, len);
    i += len;
    // Control bytes are written as hex, so a line feed inside a value becomes \x0A and cannot
    // split the row's line.
    if (len == 1 && (b < 0x20 || b == 0x7f)) {
      hex(b);
      continue;
    }
    if (len == 1 && b < 0x80) {
      if (b == '"' || b == '\\') out += '\\';
      out += char(b);
      continue;
    }
    std::string utf8 = platform::SjisToUtf8(piece);
    // Readable text is used only if it converts back to the same bytes and holds no U+FFFD, the
    // replacement character. Otherwise each byte is written as \xNN, so a rebuild gets the exact
    // bytes.
    if (platform::Utf8ToSjis(utf8) == piece && utf8.find("\xEF\xBF\xBD") == std::string::npos) {
      out += utf8;
    } else {
      for (char c : piece) hex(uint8_t(c));
    }
  }
  return out + "\"";
}

void FixtureBuild(const std::string& text, const std::string& dataDir) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  PendingTable p;
  // p.layout points into this container. A deque leaves existing elements in place when one is
  // added at the end, where a vector could move them.
  std::deque<RecordLayout> ownLayouts;
  try {
    while (std::getline(in, line)) {
      ++lineNo;
      // Lines ending in CR LF leave the CR behind after getline.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::vector<std::string> tok = Tokens(line, lineNo);
      if (tok.empty() || tok[0][0] == '#') continue;
      try {
        if (tok[0] == "table") {
          // Finishes the previous table first, which also frees its number. An engine error from
          // it is reported under this new table line.
          Finish(p);
          if (tok.size() < 3) throw FixtureError(lineNo, "table FILE LAYOUT expected");
          // The two parts are simply joined, so dataDir must bring its own trailing separator.
          p.dbPath = dataDir + tok[1];
          if (tok.size() >= 4 && tok[3] == "columns") {
            std::vector<Column> cols;
            for (size_t i = 4; i < tok.size(); ++i) cols.push_back(ParseColumn(tok[i], lineNo));
            ownLayouts.emplace_back(std::move(cols));
            p.layout = &ownLayouts.back();
            p.table = tok[2];
          } else {
            if (tok.size() != 3) throw FixtureError(lineNo, "table FILE LAYOUT expected");
            const TableDef* def = TableDefFind(tok[2]);
            if (!def) throw FixtureError(lineNo, "no such layout: " + tok[2]);
            p.layout = def->layout;
            p.table = def->table;
            p.indexes = def->indexes;
          }
          p.fileNo = FreeNumber();
          TableOpen(p.dbPath, p.table, p.fileNo, *p.layout);
          // Set only after TableOpen succeeded, so the cleanup below does not close a number that
          // was never opened.
          p.open = true;
        } else if (tok[0] == "index") {
          if (!p.open || p.indexesMade) throw FixtureError(lineNo, "index lines follow their table line");
          // The first index line drops the catalogue's indexes and later ones add to the new list.
          // "index none" therefore leaves the list empty.
          if (!p.explicitIndexes) p.indexes.clear();
          p.explicitIndexes = true;
          if (tok.size() == 2 && tok[1] == "none") continue;
          if (tok.size() < 3) throw FixtureError(lineNo, "index NAME [unique] COLUMN... expected");
          IndexDef ix{tok[1], false, {}};
          size_t first = 2;
          // In this place the word is read as the keyword: "index K unique A B" is a unique index
          // on A and B, and "index K unique" alone fails for lack of columns.
          if (tok[2] == "unique") {
            ix.unique = true;
            first = 3;
          }
          for (size_t i = first; i < tok.size(); ++i) ix.columns.push_back(tok[i]);
          if (ix.columns.empty()) throw FixtureError(lineNo, "index without columns");
          p.indexes.push_back(ix);
        } else if (tok[0] == "row") {
          if (!p.open) throw FixtureError(lineNo, "row before any table line");
          // The indexes exist before the first row goes in, so a duplicate in a unique index is
          // reported at the line of the row that causes it.
          MakeIndexes(p);
          Record rec(*p.layout);
          for (size_t i = 1; i < tok.size(); ++i) {
            // Splits at the first equals sign, so a quoted value may contain more of them.
            size_t eq = tok[i].find('=');
            if (eq == std::string::npos) throw FixtureError(lineNo, "COLUMN=VALUE expected: " + tok[i]);
            std::string name = tok[i].substr(0, eq), value = tok[i].substr(eq + 1);
            int at = p.layout->Find(name);
            if (at < 0) throw FixtureError(lineNo, "no column " + name);
            const Column& c = p.layout->columns()[size_t(at)];
            if (c.type == ColumnType::String) {
              std::string s = Unquote(value, lineNo);
              // Counts Shift-JIS bytes after conversion, so a two-byte character uses two of the
              // width.
              if (s.size() > c.width)
                throw FixtureError(lineNo, "longer than " + c.name + "'s " + std::to_string(c.width) + " bytes");
              rec.SetStr(c.name, s);
            } else {
              std::vector<std::string> parts = SplitCommas(value);
              // Fewer values than elements are allowed; the rest stay as the new record had them.
              if (int(parts.size()) > c.count) throw FixtureError(lineNo, "too many values for " + c.name);
              for (size_t k = 0; k < parts.size(); ++k) SetNumber(rec, c, int(k), parts[k], lineNo);
            }
          }
          RecordInsert(p.fileNo, rec);
        } else {
          throw FixtureError(lineNo, "unknown statement: " + tok[0]);
        }
      } catch (const platform::BasicError& e) {
        // Engine errors gain the line number of the statement that raised them.
        throw FixtureError(lineNo, e.what());
      }
    }
    Finish(p);
  } catch (...) {
    // TableIsOpen is asked as well because Finish may have failed after the number was already
    // closed.
    if (p.open && TableIsOpen(p.fileNo)) FileClose(p.fileNo);
    throw;
  }
}

std::string FixtureDump(const std::string& dbPath, const std::string& table, const std::string& index,
                        const std::string& layoutName) {
  RecordLayout stored = StoredLayout(dbPath, table);
  // An empty column list is taken to mean that the table does not exist.
  if (stored.columns().empty()) platform::Raise(platform::kErrFileNotFound, table + ": no such table");
  const RecordLayout* layout = &stored;
  std::string head = "table " + FileNameOf(dbPath) + " ";
  const TableDef* named = nullptr;
  if (!layoutName.empty()) {
    named = TableDefFind(layoutName);
    // A layout asked for by name must belong to this table, not merely exist in the catalogue.
    if (!named || !NameEquals(named->table, table))
      platform::Raise(platform::kErrIllegalFunction, "layout " + layoutName);
    layout = named->layout;
  } else {
    // Without a given name, a catalogue entry is used only if its columns match the stored ones
    // exactly. If several match, the last one wins; if none does, the columns are spelled out.
    for (const TableDef& d : TableCatalogue())
      if (NameEquals(d.table, table) && SameLayout(*d.layout, stored)) named = &d;
  }
  if (named) {
    head += named->layoutName;
  } else {
    head += FixtureName(table) + " columns";
    for (const Column& c : stored.columns()) head += " " + ColumnSpec(c);
  }
  std::string out = head + "\n";
  std::vector<IndexDef> indexes = StoredIndexes(dbPath, table);
  // Must be said outright: a table line that names a catalogue layout would otherwise bring in
  // that layout's indexes on a rebuild.
  if (indexes.empty()) out += "index none\n";
  for (const IndexDef& ix : indexes) {
    out += "index " + FixtureName(ix.name) + (ix.unique ? " unique" : "");
    for (const std::string& c : ix.columns) out += " " + FixtureName(c);
    out += "\n";
  }

  // A layout wider than the stored one widens the stored strings (blanks).
  int n = FreeNumber();
  TableOpen(dbPath, table, n, *layout);
  try {
    // Sets the order in which the rows are written; with an empty name the table's order on
    // opening stands.
    if (!index.empty()) IndexSet(n, index);
    Record rec(*layout);
    for (MoveFirst(n); !TableEof(n); MoveNext(n)) {
      RecordRetrieve(n, rec);
      std::string row = "row";
      for (const Column& c : layout->columns()) {
        // Columns whose bytes are all zero are left out, so a record of zeros becomes a bare "row"
        // line.
        if (AllZero(rec.bytes(), c.offset, c.Size())) continue;
        row += " " + FixtureName(c.name) + "=";
        if (c.type == ColumnType::String) {
          row += FixtureQuote(rec.Str(c.name));
          continue;
        }
        // Drops trailing zero elements but keeps inner ones, which hold the positions: 5,0,7,0 is
        // written as 5,0,7. The first element is kept in any case.
        int last = c.count - 1;
        while (last > 0 && AllZero(rec.bytes(), c.offset + size_t(last) * c.width, c.width)) --last;
        for (int k = 0; k <= last; ++k) {
          if (k) row += ",";
          if (c.type == ColumnType::Int16) row += std::to_string(rec.I16(c.name, k));
          else if (c.type == ColumnType::Int32) row += std::to_string(rec.I32(c.name, k));
          else row += MoneyText(rec.Amount(c.name, k));
        }
      }
      out += row + "\n";
    }
  } catch (...) {
    // The borrowed number is given back before the error goes on to the caller.
    FileClose(n);
    throw;
  }
  FileClose(n);
  return out;
}

}  // namespace db
