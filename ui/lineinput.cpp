// TextInput and NumberInput. Both start from an empty value: the caller shows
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

std::string WaitKey() {
  for (;;) {
    std::string k = MenuKey();
    if (!k.empty()) return k;
  }
}

void BlockCursorAt(int row, int col) {
  platform::CursorShape(0, 15);
  platform::Locate(row, std::clamp(col, 1, 80));
  platform::CursorShow(true);
}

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

void TextInput(std::string& keyOut, int row, int col, int width, int& changed, std::string& text) {
  if (width > 80 - col) width = 80 - col;
  width = std::max(0, width);
  MenuLayout();
  text.clear();
  int count = 0;
  bool deleted = false;
  changed = 0;
  FepControl("ON");
  std::string saved;
  BoxSave(row, col, row, col + width, saved);
  auto blankField = [&] { PrintAtCell(row, col, std::string(width, ' ')); };
  auto show = [&] { PrintAtCell(row, col, text.substr(0, std::max(0, 81 - col))); };

  for (;;) {
    BlockCursorAt(row, std::min(col + count, 80));
    std::string k = WaitKey();
    if (k == "menu") {
      keyOut = k;
      return;
    }
    if (TypedCharacter(k)) {
      // A character that does not fit whole is refused, as the edit field
      // refuses one at its maximum: half a kanji is no text.
      if (count + static_cast<int>(k.size()) > width) {
        platform::Beep();
        continue;
      }
      changed = 1;
      if (count == 0) blankField();
      text += k;
      count += static_cast<int>(k.size());
      show();
    } else if (k == "\b") {
      if (count > 0) {
        changed = 1;
        blankField();
        // The whole last character goes, never the trail byte alone.
        const size_t last = base::SjisByteClass(text, static_cast<int>(text.size())) == 2 ? 2 : 1;
        text.resize(text.size() - last);
        show();
        count -= static_cast<int>(last);
      }
    } else if (k == " ") {
      if (static_cast<int>(text.size()) < width && count < width) {
        changed = 1;
        blankField();
        text += ' ';
        show();
        ++count;
      }
    } else if (k == ExtendedKey(key::Delete)) {
      text.clear();
      blankField();
      count = 0;
      deleted = true;
      changed = 1;
    } else if (LineInputEndKey(k)) {
      FepControl("OFF");
      if (!deleted && !saved.empty()) BoxRestore(row, col, saved);
      keyOut = k;
      return;
    }
  }
}

void NumberInput(std::string& keyOut, int row, int col, int width, int& changed, std::string& text) {
  // The field cannot reach left of column 1.
  width = std::clamp(width, 0, std::max(0, col));
  platform::ViewPrintReset();
  MenuLayout();
  text.clear();
  keyOut.clear();
  changed = 0;
  int p = col;
  BlockCursorAt(row, col);
  for (;;) {
    std::string k = WaitKey();
    if (k == "menu") {
      keyOut = k;
      return;
    }
    if (k.size() == 1 && ((k[0] >= '0' && k[0] <= '9') || k[0] == '-' || k[0] == '.')) {
      if (static_cast<int>(text.size()) < width) {
        text += k;
        PrintAtCell(row, p, text);
        --p;
        changed = 1;
      }
    } else if (k == "\b") {
      if (!text.empty()) {
        ++p;
        PrintAtCell(row, p, std::string(text.size(), ' '));
        text.pop_back();
        PrintAtCell(row, p + 1, text);
        changed = 1;
      }
    } else if (k == ExtendedKey(key::Delete)) {
      PrintAtCell(row, col - width + 1, std::string(width, ' '));
      text.clear();
      p = col;
      changed = 1;
    } else if (LineInputEndKey(k)) {
      keyOut = k;
      return;
    }
    BlockCursorAt(row, col);
  }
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
