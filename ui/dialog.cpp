// The dialog engine. One DialogRun polls the mouse and the keyboard until an
// event is pending; in field mode it edits one edit field in place, keeping
// the two bytes of a double-byte character together on the screen.
#include "ui/dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/sjis.h"
#include "base/text.h"
#include "platform/keyboard.h"
#include "platform/reset.h"
#include "platform/session.h"
#include "platform/text.h"
#include "ui/button.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace ui {

namespace {

// Waits for one user event in the current window and keeps its details for the caller to ask for.
// DialogRun clears the last event and builds a Run, which turns the window's controls into screen
// rectangles and then polls mouse and keyboard until an event code is set. Details of the event
// gather in the pending registers. DialogQuery(0) moves them to the latched ones, which the other
// queries read, so it has to come before them. An edited field works on a copy of its text that
// goes back to the record when the run ends.
struct Registers {
  int button = 0, field = 0, window = 0, scroll = 0, areaRow = 0, areaCol = 0, closed = 0;
};

// A run writes pending and event, and the queries read latched. The event code stays until the
// next run clears it; fetching it does not.
struct Engine {
  Registers pending, latched;
  int event = 0;
};

// Built on first use, so it does not depend on the order in which static objects are set up.
Engine& E() {
  static Engine e;
  return e;
}

// Screen cells, both ends included. The id is a button or field handle, or the window for the
// close box; the corner and the drag bar carry 0.
struct Area {
  int row1, row2, col1, col2;
  int code;  // the event a hit leads to: 1 button, 2 field, 4 close box, 5 corner, 15 drag bar
  int id;
};

// The rectangle of an outline being dragged (frame cells) and what it covers.
struct Outline {
  // One saved strip for each side of the frame; each corner cell lies in two of them.
  int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
  std::string top, bottom, left, right;
};

// The state of a single DialogRun. The rectangles are taken at the start, so a control opened
// later would not react to the mouse.
class Run {
 public:
  explicit Run(int window) : wh_(window) {
    const WindowRecord& w = Win();
    // A negative type marks a modal window: its keys bypass the menu, and a click in another
    // window is no event.
    modal_ = w.type < 0;
    BuildAreas();
  }

  void ButtonMode(int focus) {
    buttonMode_ = true;
    focus_ = focus;
    // Paired with LOAD2 after the loop; the break inside the loop still leads there.
    FepControl("SAVE2");
    PlaceCursor();
    while (!E().event) {
      FepControl("OFF");
      MouseStep();
      // Without this check a key read in the same round could overwrite the event the mouse has
      // just set.
      if (E().event) break;
      ButtonKeyStep();
    }
    platform::CursorShow(false);
    FepControl("LOAD2");
  }

  void FieldMode(int field) {
    buttonMode_ = false;
    fieldHandle_ = field;
    StartField();
    while (!E().event) {
      MouseStep();
      if (E().event) break;
      FieldKeyStep();
    }
    // Runs whatever the event was, so the edited text is stored after Esc just as after Enter.
    EndField();
  }

 private:
  WindowRecord& Win() { return WindowTable()[wh_]; }

  void Set(int code) { E().event = code; }

  std::string ReadKey() { return modal_ ? platform::Inkey() : MenuKey(); }

  // Mouse areas -------------------------------------------------------------

  void BuildAreas() {
    // Hit takes the first match, so the order of these lists is a priority: corner and drag bar,
    // then buttons, then fields. Push, tick and radio buttons stand in both lists, since a press
    // changes the look or cursor and the release makes the event.
    press_.clear();
    release_.clear();
    const WindowRecord& w = Win();
    // The corner and the drag bar lie on the frame, one cell outside the window's own rows and
    // columns.
    if (WindowIsResizable(w)) press_.push_back({w.row2 + 1, w.row2 + 1, w.col2 + 1, w.col2 + 1, 5, 0});
    if (WindowIsMovable(w)) press_.push_back({w.row1 - 1, w.row1 - 1, w.col1, w.col2, 15, 0});
    for (int i = 1; i <= ButtonCount(); ++i) {
      const ButtonRecord& b = ButtonTable()[i];
      if (b.window != wh_) continue;
      int r1 = w.row1 + b.row1 - 1, c1 = w.col1 + b.col1 - 1;
      int r2 = w.row1 + b.row2 - 1, c2 = w.col1 + b.col2 - 1;
      int length = static_cast<int>(base::TrimRight(b.text).size());
      switch (b.type) {
        case kButtonPush:
        case kButtonTick:
        case kButtonRadio:
          // The right end takes in the whole drawn button. In a window starting at column 10, a
          // button at column 1 with label OK covers 10 to 15, six cells.
          press_.push_back({r1, r1, c1, w.col1 + b.col1 + length + 2, 1, b.handle});
          break;
        case kButtonAreaPress:
          press_.push_back({r1, r2, c1, c2, 1, b.handle});
          break;
        case kButtonScrollVertical:
          press_.push_back({r1, r2, c1, c1, 1, b.handle});
          break;
        case kButtonScrollHorizontal:
          press_.push_back({r1, r1, c1, c2, 1, b.handle});
          break;
        default:
          break;
      }
    }
    for (int i = 1; i <= EditFieldCount(); ++i) {
      const EditFieldRecord& f = EditFieldTable()[i];
      if (f.window != wh_) continue;
      int r = w.row1 + f.row - 1, c = w.col1 + f.col - 1;
      press_.push_back({r, r, c, c + f.visibleLength, 2, f.handle});
    }
    // The close box reacts to the release alone.
    if (WindowHasCloseBox(w)) release_.push_back({w.row1 - 1, w.row1 - 1, w.col1 - 1, w.col1 - 1, 4, wh_});
    for (int i = 1; i <= ButtonCount(); ++i) {
      const ButtonRecord& b = ButtonTable()[i];
      if (b.window != wh_) continue;
      int r1 = w.row1 + b.row1 - 1, c1 = w.col1 + b.col1 - 1;
      int length = static_cast<int>(base::TrimRight(b.text).size());
      if (b.type >= kButtonPush && b.type <= kButtonRadio)
        release_.push_back({r1, r1, c1, w.col1 + b.col1 + length + 2, 1, b.handle});
      else if (b.type == kButtonAreaRelease)
        release_.push_back({r1, w.row1 + b.row2 - 1, c1, w.col1 + b.col2 - 1, 1, b.handle});
    }
  }

  // The pointer leads into the list and goes stale when BuildAreas fills it again.
  static const Area* Hit(const std::vector<Area>& list, int row, int col) {
    for (const Area& a : list)
      if (a.row1 <= row && row <= a.row2 && a.col1 <= col && col <= a.col2) return &a;
    return nullptr;
  }

  // Cursor ------------------------------------------------------------------

  void CursorOnButton(const ButtonRecord& b) {
    const WindowRecord& w = Win();
    int row = w.row1 + b.row1 - 1;
    // One cell right of the button's left edge, which is the middle of a tick or radio mark. A
    // push button adds one more to reach the first letter of its label.
    int col = w.col1 + b.col1;
    if (b.type == kButtonPush) {
      ++col;
    } else if (b.type != kButtonTick && b.type != kButtonRadio) {
      platform::CursorShow(false);
      return;
    }
    // Off the screen there is no cell to go to, so the cursor stays as it is.
    if (row < 1 || row > 25 || col < 1 || col > 80) return;
    platform::Locate(row, col);
    platform::CursorShow(true);
  }

  void PlaceCursor() {
    int i = ButtonFind(focus_);
    // A focus of 0, or of a button since closed, simply shows no cursor.
    if (i == 0) {
      platform::CursorShow(false);
      return;
    }
    CursorOnButton(ButtonTable()[i]);
  }

  // Mouse -------------------------------------------------------------------

  static void ReadMouse(int& row, int& col, bool& left) {
    int r = 0, c = 0, l = 0, rt = 0;
    MouseRead(r, c, l, rt);
    row = r;
    col = c;
    left = l != 0;
  }

  void MouseStep() {
    int row, col;
    bool left;
    ReadMouse(row, col, left);
    if (left) {
      // Runs for as long as the button is held, testing the place anew each time: sliding off a
      // push button gives it back its old look, sliding on again presses it. Row 1 is left alone
      // here.
      while (left && row != 1 && !E().event) {
        if (const Area* a = Hit(press_, row, col))
          PressAction(*a, row, col);
        else
          ReleasePressed();
        // Holding the button is a wait: let the machine move on.
        platform::Idle();
        ReadMouse(row, col, left);
      }
      // The place where the button comes up decides, not where it went down. A press that already
      // made an event has no release action.
      if (!left && row != 1 && !E().event) {
        if (const Area* a = Hit(release_, row, col))
          ReleaseAction(*a);
        else
          OtherWindowTest(row, col);
      }
      // Needed however the loop ended, or a push button would stay in its pressed look.
      ReleasePressed();
    }
    // A press may have moved the cursor to another button; this brings it back to the one with the
    // focus.
    if (buttonMode_) PlaceCursor();
  }

  // Leaves the cursor alone, for callers that set the cursor or an event themselves.
  // ReleasePressed puts it back as well.
  void RestorePressed() {
    if (pressed_ == 0) return;
    ButtonStateSet(pressed_, pressedSaved_);
    pressed_ = 0;
  }

  void ReleasePressed() {
    if (pressed_ == 0) return;
    RestorePressed();
    if (buttonMode_) PlaceCursor();
  }

  void PressAction(const Area& a, int row, int col) {
    switch (a.code) {
      case 1: {
        int i = ButtonFind(a.id);
        if (i == 0) return;
        const ButtonRecord& b = ButtonTable()[i];
        switch (b.type) {
          case kButtonPush:
            // This runs again on each round while the button is held. Without the test the second
            // round would save state 3 as the state to go back to.
            if (pressed_ != a.id) {
              RestorePressed();
              pressedSaved_ = b.state;
              pressed_ = a.id;
              ButtonStateSet(a.id, 3);
            }
            CursorOnButton(ButtonTable()[ButtonFind(a.id)]);
            break;
          case kButtonTick:
          case kButtonRadio:
            CursorOnButton(b);
            break;
          case kButtonAreaPress:
            RestorePressed();
            E().pending.button = a.id;
            // Counted from 1 within the area: a press on row 7 of an area starting at row 5 gives
            // 3.
            E().pending.areaRow = row - a.row1 + 1;
            E().pending.areaCol = col - a.col1 + 1;
            Set(event::Button);
            break;
          case kButtonScrollVertical:
          case kButtonScrollHorizontal: {
            RestorePressed();
            bool vertical = b.type == kButtonScrollVertical;
            int at = vertical ? row : col;
            int first = vertical ? a.row1 : a.col1;
            int last = vertical ? a.row2 : a.col2;
            E().pending.button = a.id;
            // The first arrow gives -1 and the last -2; between them it is the cell, in the same
            // count as the thumb's state. On a bar from row 5 to 14, row 9 gives 4. The event ends
            // the run with the mouse button perhaps still down, so a new run reports it again and
            // a held arrow repeats.
            E().pending.scroll = at == first ? -1 : (at == last ? -2 : at - first);
            Set(event::Button);
            break;
          }
          default:
            break;
        }
        break;
      }
      case 2:
        E().pending.field = a.id;
        Set(event::EditField);
        RestorePressed();
        break;
      case 5:
        // Comes before Resize, which closes the window's buttons and would leave no record to
        // restore.
        RestorePressed();
        Resize();
        Set(event::Resized);
        break;
      case 15:
        platform::CursorShow(false);
        // Move rebuilds the list that a refers into, so a must not be read after this call.
        Move(row, col);
        Set(event::Moved);
        RestorePressed();
        break;
      default:
        break;
    }
  }

  void ReleaseAction(const Area& a) {
    if (a.code == 1) {
      // Reports the handle and no more; the state of a tick box or radio button does not change
      // here.
      E().pending.button = a.id;
      Set(event::Button);
    } else if (a.code == 4) {
      E().pending.closed = a.id;
      Set(event::CloseBox);
    }
  }

  void OtherWindowTest(int row, int col) {
    if (modal_) return;
    // The window's own number and 0 are both no event.
    int h = WindowAt(row, col);
    if (h != wh_ && h != 0) {
      E().pending.window = h;
      Set(event::OtherWindow);
    }
  }

  // Move and resize ---------------------------------------------------------

  void OutlineFromWindow(Outline& o) {
    const WindowRecord& w = Win();
    o.row1 = w.row1 - 1;
    o.col1 = w.col1 - 1;
    o.row2 = w.row2 + 1;
    o.col2 = w.col2 + 1;
  }

  void DrawOutline(Outline& o, const std::string& border) {
    // The four strips are saved before the box is drawn. Otherwise the corners, which two strips
    // share, would be saved with the outline in them.
    BoxSave(o.row1, o.col1, o.row1, o.col2, o.top);
    BoxSave(o.row2, o.col1, o.row2, o.col2, o.bottom);
    BoxSave(o.row1, o.col1, o.row2, o.col1, o.left);
    BoxSave(o.row1, o.col2, o.row2, o.col2, o.right);
    BoxDraw(o.row1, o.col1, o.row2, o.col2, Win().frameFg, Win().frameBg, border, 0);
    WindowTitleDraw();
  }

  static void EraseOutline(const Outline& o) {
    BoxRestore(o.row1, o.col2, o.right);
    BoxRestore(o.row1, o.col1, o.left);
    BoxRestore(o.row2, o.col1, o.bottom);
    BoxRestore(o.row1, o.col1, o.top);
  }

  // The window leaves the screen (its image kept) for its outline to drag.
  void OutlineLift(Outline& o, const std::string& border) {
    PointerHidden hidden;
    // The order counts: the shadow goes first, then the window's picture is saved while it is
    // still on the screen, and only then does what it covered come back.
    WindowShadowRemove();
    WindowImageSave(wh_);
    WindowUnderRestore(wh_);
    OutlineFromWindow(o);
    DrawOutline(o, border);
  }

  // Follows the pointer while the left button stays down; place(row, col)
  // moves the window record and reports whether the outline must move.
  template <typename Place>
  void Drag(Outline& o, const std::string& border, Place place) {
    for (;;) {
      platform::Idle();
      int row, col;
      bool left;
      ReadMouse(row, col, left);
      if (!left) break;
      // A copy, not a reference, because place changes the record itself.
      WindowRecord before = Win();
      place(row, col);
      const WindowRecord& w = Win();
      if (w.row1 == before.row1 && w.col1 == before.col1 && w.row2 == before.row2 &&
          w.col2 == before.col2)
        continue;
      // Reached when the rectangle has changed, so a resting pointer causes no redrawing. The old
      // outline must go first, while o still holds its cells.
      PointerHidden hidden;
      EraseOutline(o);
      OutlineFromWindow(o);
      DrawOutline(o, border);
    }
  }

  void Move(int pressRow, int pressCol) {
    WindowRecord& w = Win();
    const std::string border = WindowBorderString(w.type);
    // Move needs at most 22 rows and 78 columns, or the limits of the clamps below would cross.
    const int height = w.row2 - w.row1 + 1;
    const int width = w.col2 - w.col1 + 1;
    // How far from the left edge the bar was gripped; keeping it holds the same spot under the
    // pointer during the drag.
    const int grab = pressCol - w.col1;
    Outline o;
    OutlineLift(o, border);
    // Keeps the pointer where the window can follow. With columns 10 to 29 gripped at 15, it may
    // go from 7 to 65, which puts the window's left edge at 2 to 60 and its right edge at 79 at
    // most, the frame taking column 80.
    MouseRangeSet(2, pressCol - w.col1 + 2, 24 - height, pressCol - w.col2 + 79);
    (void)pressRow;
    Drag(o, border, [&](int row, int col) {
      // The frame stays on the screen below the menu bar whatever the pointer reports.
      int row1 = std::clamp(row + 1, 3, 25 - height);
      // A window 20 columns wide may start at 2 to 60, which leaves a column on each side for the
      // frame.
      int col1 = std::clamp(col - grab, 2, 80 - width);
      w.row1 = row1;
      w.row2 = row1 + height - 1;
      w.col1 = col1;
      w.col2 = col1 + width - 1;
    });
    {
      PointerHidden hidden;
      // The outline has to be gone before the cells at the new place are saved, or it would come
      // back when the window is next lifted. The window's picture goes on after that.
      EraseOutline(o);
      WindowUnderSave(wh_);
      WindowImageRestore(wh_);
      WindowShadowDraw();
      WindowSaveTable()[wh_][2].clear();
    }
    MouseRangeSet(1, 1, 25, 80);
    // The rectangles are screen cells and still describe the old place.
    BuildAreas();
  }

  void Resize() {
    // Done while the window is still on the screen, since closing a button blanks its cells. The
    // saved picture is not put back afterwards, so the caller gets a window without its buttons.
    ButtonClose(0);
    WindowRecord& w = Win();
    const std::string border = WindowBorderString(w.type);
    Outline o;
    OutlineLift(o, border);
    // The same limits as the clamps below: a window starting at row 5 and column 10 ends no
    // earlier than row 7 and column 15, which is 3 rows by 6 columns.
    MouseRangeSet(w.row1 + 3, w.col1 + 6, 25, 80);
    Drag(o, border, [&](int row, int col) {
      w.row2 = std::clamp(row - 1, w.row1 + 2, 24);
      w.col2 = std::clamp(col - 1, w.col1 + 5, 79);
    });
    {
      PointerHidden hidden;
      EraseOutline(o);
      WindowUnderRestore(wh_);
      WindowUnderSave(wh_);
      BoxDraw(w.row1 - 1, w.col1 - 1, w.row2 + 1, w.col2 + 1, w.frameFg, w.frameBg, border, 0);
      WindowShadowDraw();
      WindowSaveTable()[wh_][2].clear();
      WindowTitleDraw();
    }
    MouseRangeSet(1, 1, 25, 80);
  }

  // Keys --------------------------------------------------------------------

  // The event of a key both modes share; 0 for none.
  static int CommonKeyEvent(const std::string& k) {
    if (k == "\r") return event::Enter;
    // Shift with Tab may arrive as a plain tab with the shift key down or as a key code of its
    // own; both give the same event.
    if (k == "\t") return ShiftKeyTest(0) ? event::ShiftTab : event::Tab;
    if (k == ExtendedKey(key::ShiftTab)) return event::ShiftTab;
    if (k == "\x1b") return event::Esc;
    if (k == ExtendedKey(key::Up)) return event::Up;
    if (k == ExtendedKey(key::Down)) return event::Down;
    if (k == ExtendedKey(key::PageUp)) return event::PageUp;
    if (k == ExtendedKey(key::PageDown)) return event::PageDown;
    if (k == "menu") return event::Menu;
    return 0;
  }

  // One poll. A key with no meaning here sets no event, and the loop in ButtonMode goes round
  // again.
  void ButtonKeyStep() {
    std::string k = ReadKey();
    int e = CommonKeyEvent(k);
    if (e == 0) {
      // Keys with another meaning in a field, so they are kept out of CommonKeyEvent. A single
      // zero byte counts as Home.
      if (k == ExtendedKey(key::Left)) e = event::Left;
      else if (k == ExtendedKey(key::Right)) e = event::Right;
      else if (k == " ") e = event::Blank;
      else if (k == ExtendedKey(key::Home) || k == std::string(1, '\0')) e = event::Home;
      else if (k == ExtendedKey(key::End)) e = event::End;
    }
    if (e) Set(e);
  }

  // Field editing -----------------------------------------------------------

  int Len() const { return static_cast<int>(t_.size()); }
  // Place of the cursor in the text, counted from 1: first_ 3 and offset_ 4 give 7, which is
  // t_[6]. Len() + 1 is the place behind the last byte.
  int Pos() const { return first_ + offset_; }
  // The editing code takes 1 as the first byte of a double-byte character and 2 as its second.
  // Places past the end of the text are asked for as well.
  int Class(int p) const { return SjisByteClass(t_, p); }

  EditFieldRecord* Field() {
    int i = EditFieldFind(fieldHandle_);
    return i ? &EditFieldTable()[i] : nullptr;
  }

  void StartField() {
    // The record must exist; DialogRun checks that before it chooses field mode.
    EditFieldRecord& f = *Field();
    const WindowRecord& w = Win();
    v_ = std::max(1, f.visibleLength);
    m_ = std::max(0, f.maxLength);
    fieldRow_ = w.row1 + f.row - 1;
    fieldCol_ = w.col1 + f.col - 1;
    fg_ = f.fg;
    bg_ = f.bg;
    t_ = base::SjisCut(base::BeforeZeroByte(f.text), m_);
    insert_ = true;
    platform::CursorShape(Screen().cellHeight - 2, Screen().cellHeight - 1);
    // Starts with the cursor behind the text. With 12 bytes in 5 cells, first_ is 9 and offset_ 4:
    // bytes 9 to 12 show and the cursor stands in the blank fifth cell.
    if (Len() >= v_) {
      first_ = Len() - v_ + 2;
      offset_ = v_ - 1;
    } else {
      first_ = 1;
      offset_ = Len();
    }
    Redraw();
  }

  void EndField() {
    // Nothing is stored if the field was closed in the meantime.
    if (EditFieldRecord* f = Field()) f->text = EditFieldStored(t_);
    platform::CursorShape(14, 15);
    platform::CursorShow(false);
  }

  void Redraw() {
    PointerHidden hidden;
    platform::CursorShow(false);
    // The added blanks let the view reach past the end of the text and wipe cells that a deletion
    // has emptied.
    std::string padded = t_ + std::string(v_, ' ');
    auto bytes = [&](int from, int n) {  // from is 1-based
      if (from < 1) from = 1;
      if (from - 1 >= static_cast<int>(padded.size())) return std::string(n, ' ');
      return base::AlignLeft(padded.substr(from - 1, n), n);
    };
    std::string shown = bytes(first_, v_);
    // The view may cut a double-byte character at either edge. Half of one cannot be shown, so
    // that cell gets a mark instead.
    if (Class(first_) == 2) shown = "<" + bytes(first_ + 1, v_ - 1);
    if (Class(first_ + v_ - 1) == 1) shown[v_ - 1] = '<';
    TextColorSet(fg_, bg_);
    PrintAt(fieldRow_, fieldCol_, shown);
  }

  void ShowFieldCursor() {
    int col = fieldCol_ + offset_;
    if (fieldRow_ < 1 || fieldRow_ > 25 || col < 1 || col > 80) return;
    platform::Locate(fieldRow_, col);
    platform::CursorShow(true);
  }

  void CursorRight() {
    int savedOffset = offset_, savedFirst = first_;
    ++offset_;
    // Never stops between the two bytes of a character.
    if (Class(Pos()) == 2) ++offset_;
    // The cursor may stand one place behind the last byte and no further: with 3 bytes, place 4 is
    // kept and place 5 is undone.
    if (Pos() - 1 > Len() || Pos() - 1 > m_) {
      offset_ = savedOffset;
      first_ = savedFirst;
    } else if (offset_ >= v_) {
      // Scrolls by as much as the cursor ran over the edge. From the last of 5 cells, one step
      // makes offset_ 5, so first_ grows by 1 and offset_ is 4 again.
      first_ += offset_ - v_ + 1;
      offset_ = v_ - 1;
      if (v_ >= 2 && Class(Pos()) == 1) {
        --offset_;
        ++first_;
      }
      Redraw();
    }
    // A double-byte character never starts in the last visible cell.
    if (v_ >= 2 && offset_ == v_ - 1 && Class(Pos()) == 1) {
      --offset_;
      ++first_;
      Redraw();
    }
  }

  void CursorLeft() {
    --offset_;
    if (Class(Pos()) == 2) --offset_;
    // The cursor has left the view on the left, so the view goes back by one whole character. At
    // the start of the text it stays put.
    if (offset_ < 0) {
      offset_ = 0;
      if (first_ > 1) {
        --first_;
        if (Class(first_) == 2) --first_;
      }
      Redraw();
    }
  }

  void Backspace() {
    if (Pos() <= 1) return;
    // The byte before the cursor tells whether one or two bytes go.
    int size = Class(Pos() - 1) == 2 ? 2 : 1;
    t_.erase(Pos() - 1 - size, size);
    offset_ -= size;
    // The character erased lay left of the view, so the view moves back by its size and the cursor
    // goes to the first cell.
    if (offset_ < 0) {
      first_ += offset_;
      offset_ = 0;
    }
    // Brings one more character into view on the left, so that the next one to be erased can be
    // seen.
    if (offset_ == 0 && first_ > 1) {
      int back = 1;
      --first_;
      if (Class(first_) == 2) {
        --first_;
        back = 2;
      }
      offset_ += back;
    }
    Redraw();
  }

  void Delete() {
    if (Pos() > Len()) return;
    // The cursor stands on the first byte of a character, so a double-byte one goes whole.
    int size = Class(Pos()) == 1 ? 2 : 1;
    t_.erase(Pos() - 1, size);
    Redraw();
  }

  void TypeSingle(char k) {
    if (insert_) {
      if (Len() < m_) {
        t_.insert(Pos() - 1, 1, k);
        Redraw();
        CursorRight();
      } else {
        platform::Beep();
      }
      return;
    }
    if (Pos() > Len()) {
      if (Len() < m_) {
        t_ += k;
        Redraw();
      }
    } else if (Class(Pos()) == 1) {
      // A single byte over a double-byte character leaves a blank for the second byte, so the text
      // behind it keeps its columns.
      t_.replace(Pos() - 1, 2, std::string(1, k) + " ");
      Redraw();
    } else {
      t_[Pos() - 1] = k;
      Redraw();
    }
    CursorRight();
  }

  void TypeDouble(const std::string& kk) {
    if (insert_) {
      // Two bytes must be free: with a limit of 10, a text of 8 takes the character and one of 9
      // gets a beep.
      if (Len() < m_ - 1) {
        t_.insert(Pos() - 1, kk);
        Redraw();
        CursorRight();
      } else {
        platform::Beep();
      }
      return;
    }
    bool changed = false;
    if (Pos() > Len()) {
      if (Len() < m_ - 1) {
        t_ += kk;
        changed = true;
      }
    } else if (Pos() == Len()) {
      // On the last byte the character takes that byte's place, as the
      // screen shows it.
      if (Len() < m_) {
        t_.replace(Pos() - 1, 1, kk);
        changed = true;
      }
    } else {
      // The new character covers two bytes. If the second of them starts another double-byte
      // character, that one goes as well and a blank fills its last byte, so no half is left and
      // the length stays the same.
      if (Class(Pos() + 1) == 1)
        t_.replace(Pos() - 1, 3, kk + " ");
      else
        t_.replace(Pos() - 1, 2, kk);
      changed = true;
    }
    if (changed) {
      // In the last cell just half of the character would show, so the view moves on by one.
      if (v_ >= 2 && offset_ == v_ - 1) {
        --offset_;
        ++first_;
      }
      Redraw();
    }
    CursorRight();
  }

  void FieldKeyStep() {
    // Redraw hides the cursor, so it has to be shown again before each wait for a key.
    ShowFieldCursor();
    MouseStep();
    if (E().event) return;
    std::string k = ReadKey();
    if (int e = CommonKeyEvent(k)) {
      Set(e);
      return;
    }
    if (k == ExtendedKey(key::Right)) {
      CursorRight();
    } else if (k == ExtendedKey(key::Left)) {
      CursorLeft();
    } else if (k == ExtendedKey(key::Delete)) {
      Delete();
    } else if (k == "\b") {
      Backspace();
    } else if (k == ExtendedKey(key::Home) || k == ExtendedKey(key::CtrlHome)) {
      first_ = 1;
      offset_ = 0;
      Redraw();
    } else if (k == ExtendedKey(key::End)) {
      if (Len() >= v_) {
        offset_ = v_ - 1;
        first_ = Len() - v_ + 2;
      } else {
        first_ = 1;
        offset_ = Len();
      }
      // Also when the view was scrolled and the text is now shorter.
      Redraw();
    } else if (k == ExtendedKey(key::CtrlEnd)) {
      // Cuts from the cursor to the end; behind the last byte nothing is lost.
      t_ = t_.substr(0, Pos() - 1);
      Redraw();
    } else if (k == ExtendedKey(key::Insert)) {
      // The cursor tells the mode: two lines at the foot of the cell for inserting, the full cell
      // for typing over.
      insert_ = !insert_;
      int h = Screen().cellHeight;
      if (insert_)
        platform::CursorShape(h - 2, h - 1);
      else
        platform::CursorShape(0, h - 1);
    } else if (k.size() == 1) {
      uint8_t b = static_cast<uint8_t>(k[0]);
      // Printable ASCII and the single-byte katakana range of Shift-JIS; other control codes and
      // lone lead bytes are dropped.
      if ((b >= 0x20 && b <= 0x7F) || (b >= 0xA0 && b <= 0xDF)) TypeSingle(k[0]);
    } else if (k.size() == 2 && k[0] != '\0' && k[1] != '\0') {
      TypeDouble(k);
    }
  }

  int wh_;
  bool modal_ = false;
  bool buttonMode_ = true;
  int focus_ = 0;
  std::vector<Area> press_, release_;
  // The handle of the push button held down, 0 for none, and the state it goes back to.
  int pressed_ = 0, pressedSaved_ = 0;

  int fieldHandle_ = 0;
  std::string t_;
  // first_ is the text place shown in the first cell, counted from 1, and offset_ the cursor's
  // cell, counted from 0. v_ is the visible width, at least 1, and m_ the most bytes the text may
  // have.
  int first_ = 1, offset_ = 0, v_ = 1, m_ = 0;
  bool insert_ = true;
  int fieldRow_ = 0, fieldCol_ = 0, fg_ = 0, bg_ = 0;
};

}  // namespace

void DialogRun(int focusButton, int focusField) {
  int wh = WindowCurrent();
  // With no current window it returns at once, and the last event and its details stay as they
  // were.
  if (wh <= 0 || !WindowCurrentRecord()) return;
  // Every run waits for an event of its own.
  E().event = 0;
  Run run(wh);
  // A field handle that the window does not have falls back to button mode.
  if (focusField > 0 && EditFieldFind(focusField) > 0)
    run.FieldMode(focusField);
  else
    run.ButtonMode(focusButton);
  platform::CursorShow(false);
}

int DialogQuery(int code) {
  Engine& e = E();
  switch (code) {
    case 0:
      // Asking twice after one run gives the same event again but empties the latched details, so
      // 0 is to be asked once per run.
      e.latched = e.pending;
      e.pending = Registers{};
      return e.event;
    case query::Button:
      return e.latched.button;
    case query::EditField:
      return e.latched.field;
    case query::Window:
      return e.latched.window;
    case query::AreaRow:
      return e.latched.areaRow;
    case query::AreaColumn:
      return e.latched.areaCol;
    case query::ScrollValue:
      return e.latched.scroll;
    default:
      return 0;
  }
}

int DialogClosedWindow() { return E().latched.closed; }

// Drops the event and both sets of registers, as at program start.
void DialogModuleReset() { E() = Engine{}; }

namespace {
// Its initialiser is what matters: it registers the reset while static objects are being set up,
// and the value itself is not read.
[[maybe_unused]] const bool kResetJoined =
    platform::ModuleResetJoin("ui.dialog", platform::ResetLayer::Library, DialogModuleReset);
}  // namespace

}  // namespace ui
