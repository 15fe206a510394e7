/*
 * Edits one row of Shift-JIS text on the screen until an ending key arrives. FieldEdit puts a key
 * through three tests in turn: ending key, character to append, deletion; what passes none is
 * dropped. Editing happens at the end of the text alone, so the byte position stays equal to the
 * text's size.
 */
#include "graphics/field_edit.h"

#include <algorithm>

#include "base/sjis.h"
#include "platform/text.h"
#include "ui/screen.h"

namespace graphics {

std::string key::F(int n) { return std::string(1, '\0') + char(0x3A + n); }

namespace {

bool Ending(const std::string& k) {
  for (const std::string* e :
       {&key::Enter, &key::Esc, &key::Up, &key::Left, &key::Right, &key::Down, &key::End, &key::PageDown,
        &key::PageUp})
    if (k == *e) return true;
  return k == key::F(10);
}

// A character the field takes: one the list files can hold.
bool Typed(const std::string& k) {
  if (k.size() == 1) {
    uint8_t b = uint8_t(k[0]);
    return b != '"' && ((b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF));
  }
  return k.size() == 2 && base::SjisIsLead(uint8_t(k[0])) && base::SjisIsTrail(uint8_t(k[1]));
}

// The bytes of the text's last character.
size_t LastCharLength(const std::string& text) {
  // Walks from the start because a Shift-JIS trail byte can have the value of a single-byte
  // character. A letter and a kanji give 1, then 2, and 2 is returned.
  size_t last = 0;
  for (size_t i = 0; i < text.size();) {
    last = base::SjisCharLength(text, i);
    i += last;
  }
  return last;
}

void PrintAt(int row, int column, const std::string& text) {
  platform::Locate(row, column);
  platform::Print(base::SjisCut(text, 81 - column));
}

void Blank(int row, int column, int length) { PrintAt(row, column, std::string(size_t(std::max(length, 0)), ' ')); }

}  // namespace

FieldEditResult FieldEdit(int row, int column, int& length, std::string& text) {
  FieldEditResult r;
  if (80 - column < length) length = 80 - column;
  size_t position = text.size();
  for (;;) {
    platform::CursorShape(0, 15);
    platform::CursorShow(true);
    platform::Locate(row, std::min(column + int(position), 80));
    std::string k = ui::KeyWait();
    if (Ending(k)) {
      r.key = k;
      return r;
    }
    if (Typed(k)) {
      r.changed = true;
      if (position == 0) Blank(row, column, length);
      // With length 2 and one letter typed, a kanji needs 1 + 2 = 3 bytes and is refused.
      if (position + k.size() <= size_t(std::max(length, 0))) {
        text += k;
        position += k.size();
        PrintAt(row, column, text);
      }
    } else if (k == key::Backspace || k == key::Delete) {
      if (position == 0) continue;
      r.changed = true;
      // Without the blanks, the shorter text would leave the removed character on the screen.
      Blank(row, column, length);
      size_t n = LastCharLength(text);
      text.erase(text.size() - n);
      position = text.size();
      PrintAt(row, column, text);
    }
  }
}

}  // namespace graphics
