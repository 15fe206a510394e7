// TextInput and NumberInput, and the editing cores they share with the
// mouse-aware inputs. Both inputs start from an empty value: the caller shows
// the old value beforehand and decides afterwards what to do with the new one.
#include "ui/lineinput.h"

#include <algorithm>
#include <vector>

#include "base/sjis.h"
#include "platform/keyboard.h"
#include "platform/text.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace ui {

namespace {

void PrintAtCell(int row, int col, const std::string& text) {
  if (row < 1 || row > 25 || col < 1 || col > 80) return;
  platform::Locate(row, col);
  platform::Print(text);
}

// The single-byte characters 30h to DFh and every double-byte character
// (a lead byte, either range, and its trail): what the text input takes.
bool TypedCharacter(const std::string& k) {
  if (k.size() == 1) return uint8_t(k[0]) >= 0x30 && uint8_t(k[0]) <= 0xDF;
  return k.size() == 2 && base::SjisIsLead(uint8_t(k[0])) && base::SjisIsTrail(uint8_t(k[1]));
}

// MenuKey until a key comes: shortcuts stay live meanwhile.
std::string MenuKeyWait() {
  for (;;) {
    std::string k = MenuKey();
    if (!k.empty()) return k;
  }
}

// A text field being typed, from an empty text: the first character typed
// (and the first after Delete) blanks the field.
struct TextEntry {
  int row = 0, col = 0, width = 0;
  std::string text;
  int count = 0;         // bytes typed
  bool deleted = false;  // Delete emptied the field: it stays blank at the end
  int changed = 0;
  std::string saved;  // the cells under the field at the start
};

void FieldBlank(const TextEntry& e) { PrintAtCell(e.row, e.col, std::string(e.width, ' ')); }

void FieldShow(const TextEntry& e) { PrintAtCell(e.row, e.col, e.text.substr(0, std::max(0, 81 - e.col))); }

TextEntry TextStart(int row, int col, int width) {
  TextEntry e;
  e.row = row;
  e.col = col;
  e.width = std::max(0, std::min(width, 80 - col));
  MenuLayout();
  FepControl("ON");
  BoxSave(row, col, row, col + e.width, e.saved);
  return e;
}

bool TextKey(TextEntry& e, const std::string& k) {
  if (TypedCharacter(k)) {
    // A character that does not fit whole is refused, as the edit field
    // refuses one at its maximum: half a kanji is no text.
    if (e.count + static_cast<int>(k.size()) > e.width) {
      platform::Beep();
      return true;
    }
    e.changed = 1;
    if (e.count == 0) FieldBlank(e);
    e.text += k;
    e.count += static_cast<int>(k.size());
    FieldShow(e);
  } else if (k == "\b") {
    if (e.count > 0) {
      e.changed = 1;
      FieldBlank(e);
      // The whole last character goes, never the trail byte alone.
      const size_t last = base::SjisByteClass(e.text, static_cast<int>(e.text.size())) == 2 ? 2 : 1;
      e.text.resize(e.text.size() - last);
      FieldShow(e);
      e.count -= static_cast<int>(last);
    }
  } else if (k == " ") {
    if (static_cast<int>(e.text.size()) < e.width && e.count < e.width) {
      e.changed = 1;
      FieldBlank(e);
      e.text += ' ';
      FieldShow(e);
      ++e.count;
    }
  } else if (k == ExtendedKey(key::Delete)) {
    e.text.clear();
    FieldBlank(e);
    e.count = 0;
    e.deleted = true;
    e.changed = 1;
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool LineInputEndKey(const std::string& k) {
  if (k == "\r" || k == "\x1b") return true;
  if (k.size() != 2 || k[0] != '\0') return false;
  switch (static_cast<uint8_t>(k[1])) {
    case key::Up:
    case key::Left:
    case key::Right:
    case key::Down:
    case key::End:
    case key::PageDown:
    case key::PageUp:
      return true;
    default:
      return false;
  }
}

void LineInputCursorAt(int row, int col) {
  platform::CursorShape(0, 15);
  platform::Locate(row, std::clamp(col, 1, 80));
  platform::CursorShow(true);
}

NumberEntry NumberEntryStart(int row, int right, int width) {
  NumberEntry e;
  e.row = row;
  e.right = right;
  e.width = std::clamp(width, 0, std::max(0, right));
  e.column = right;
  platform::ViewPrintReset();
  MenuLayout();
  return e;
}

bool NumberEntryKey(NumberEntry& e, const std::string& k) {
  if (k.size() == 1 && ((k[0] >= '0' && k[0] <= '9') || k[0] == '-' || k[0] == '.')) {
    if (static_cast<int>(e.text.size()) < e.width) {
      e.text += k;
      PrintAtCell(e.row, e.column, e.text);
      --e.column;
      e.changed = 1;
    }
  } else if (k == "\b") {
    if (!e.text.empty()) {
      ++e.column;
      PrintAtCell(e.row, e.column, std::string(e.text.size(), ' '));
      e.text.pop_back();
      PrintAtCell(e.row, e.column + 1, e.text);
      e.changed = 1;
    }
  } else if (k == ExtendedKey(key::Delete)) {
    PrintAtCell(e.row, e.right - e.width + 1, std::string(e.width, ' '));
    e.text.clear();
    e.column = e.right;
    e.changed = 1;
  } else {
    return false;
  }
  return true;
}

void TextInputUntil(std::string& keyOut, int row, int col, int width, int& changed, std::string& text,
                    bool (*endKey)(const std::string& key)) {
  TextEntry e = TextStart(row, col, width);
  for (;;) {
    LineInputCursorAt(row, std::min(col + e.count, 80));
    std::string k = MenuKeyWait();
    if (k == "menu") {
      keyOut = k;
      break;
    }
    if (TextKey(e, k)) continue;
    if (endKey(k)) {
      FepControl("OFF");
      if (!e.deleted && !e.saved.empty()) BoxRestore(row, col, e.saved);
      keyOut = k;
      break;
    }
  }
  changed = e.changed;
  text = e.text;
}

void TextInput(std::string& keyOut, int row, int col, int width, int& changed, std::string& text) {
  TextInputUntil(keyOut, row, col, width, changed, text, LineInputEndKey);
}

void NumberInput(std::string& keyOut, int row, int col, int width, int& changed, std::string& text) {
  NumberEntry e = NumberEntryStart(row, col, width);
  keyOut.clear();
  LineInputCursorAt(row, col);
  for (;;) {
    std::string k = MenuKeyWait();
    if (k == "menu" || (!NumberEntryKey(e, k) && LineInputEndKey(k))) {
      keyOut = k;
      break;
    }
    LineInputCursorAt(row, col);
  }
  changed = e.changed;
  text = e.text;
}

namespace {

// A character of the line where it stands on the screen.
struct Echoed {
  std::string bytes;
  int row = 0, col = 0;
};

bool LineCharacter(const std::string& k) {
  if (k.size() == 2) return base::SjisIsLead(uint8_t(k[0])) && base::SjisIsTrail(uint8_t(k[1]));
  if (k.size() != 1) return false;
  const uint8_t b = uint8_t(k[0]);
  return (b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF);
}

// Prints one character and notes its cell. A character that starts a new
// line on the last row scrolls: every cell noted before moves up a row.
void Echo(const std::string& ch, std::vector<Echoed>& line, int& anchorRow) {
  const int row = platform::CursorRow(), col = platform::CursorCol();
  const bool newLine = platform::CursorWrapPending() || (ch.size() == 2 && col == 80);
  platform::Print(ch);
  const int landed = platform::CursorRow();
  if (newLine && landed == row) {
    --anchorRow;
    for (Echoed& e : line) --e.row;
  }
  line.push_back(newLine ? Echoed{ch, landed, 1} : Echoed{ch, row, col});
}

// Takes the last character off the screen and leaves the cursor as the
// character before it left it, so that the next one lands where it would
// have without the one removed.
void Unecho(std::vector<Echoed>& line, int anchorRow, int anchorCol, bool anchorPending) {
  const Echoed last = line.back();
  line.pop_back();
  if (last.row < 1) return;
  platform::Locate(last.row, last.col);
  platform::Print(std::string(last.bytes.size(), ' '));
  if (!line.empty() && line.back().row >= 1) {
    platform::Locate(line.back().row, line.back().col);
    platform::Print(line.back().bytes);
  } else if (line.empty() && !anchorPending && anchorRow >= 1) {
    platform::Locate(anchorRow, anchorCol);
  } else {
    platform::Locate(last.row, last.col);
  }
}

}  // namespace

std::string LineRead(const std::string& prompt, size_t maxBytes) {
  platform::Print(prompt);
  int anchorRow = platform::CursorRow();
  const int anchorCol = platform::CursorCol();
  const bool anchorPending = platform::CursorWrapPending();
  FepControl("ON");
  platform::CursorShow(true);
  std::vector<Echoed> line;
  std::string text;
  for (;;) {
    const std::string k = KeyWait();
    if (k == "\r") break;
    if (k == "\b") {
      if (line.empty()) continue;
      text.resize(text.size() - line.back().bytes.size());
      Unecho(line, anchorRow, anchorCol, anchorPending);
    } else if (LineCharacter(k)) {
      if (text.size() + k.size() > maxBytes) {
        platform::Beep();
        continue;
      }
      text += k;
      Echo(k, line, anchorRow);
    }
  }
  platform::CursorShow(false);
  FepControl("OFF");
  platform::PrintLine("");
  return text;
}

}  // namespace ui
