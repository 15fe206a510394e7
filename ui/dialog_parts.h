// Dialog patterns the programs share, built on the dialog engine: one edit
// field over a row of push buttons, and a list of tick boxes over a confirm
// and a cancel button. The moving of the focus between buttons is
// ButtonFocusMove (ui/button.h), text at a window cell WindowPrintAt
// (ui/window.h).
//
// What a reader may rely on:
// - Neither pattern opens a menu or hands over; a pending menu choice stays
//   pending for the program's loop (MenuKey returns "menu" again).
// - The tick list leaves its window open and current when it returns, so
//   that the caller can read more from it or work above it; the caller
//   closes it.
#pragma once

#include <string>
#include <vector>

namespace ui {

// Where the input of a dialog with one edit field over push buttons is: in
// the field, or on a button.
struct FieldFocus {
  bool inField = true;
  int button = 1;  // the focused button, or the one the field was entered from
  int field = 1;   // the edit field's handle
};
// Runs the dialog once at the focus (DialogRun, DialogQuery 0) and returns
// the event. A press on the field enters it; Down in the field leaves it for
// button 1. Every other event is the caller's.
int FieldDialogStep(FieldFocus& f);
// The input leaves the field for button 1.
void FieldLeave(FieldFocus& f);

// A window of tick boxes, one a row, over a confirm and a cancel push button.
// The tick boxes are buttons 1 to n (n = ticks.size()), the confirm button
// n + 1, the cancel button n + 2; the focus starts on tick box 1.
struct TickList {
  int window = 1;
  int row1 = 0, col1 = 0, row2 = 0, col2 = 0;  // the window's interior
  int foreground = 0, background = 7;          // text and frame
  int highlight = 5;
  std::string title;
  std::string text;  // a line of text in the window, empty none
  int textRow = 0, textCol = 0;
  std::vector<std::string> ticks;  // the tick boxes' labels, all off at start
  int tickRow = 1, tickCol = 1;    // the first tick box; the others follow a row apart
  std::string confirm;
  int confirmRow = 0, confirmCol = 0;
  std::string cancel;
  int cancelRow = 0, cancelCol = 0;
  // Esc and a pending menu choice confirm (true) or cancel (false).
  bool escConfirms = false;
  // Left moves the focus to the confirm button, Right to the cancel button.
  bool sideKeysChoose = false;
};
// Runs the dialog: a tick box pressed is focused and toggled; Enter on a
// tick box toggles it and moves the focus on to the next button; the confirm
// button (pressed, or Enter on it) confirms, the cancel button cancels; Up
// and Down move the focus over all the buttons, not past the first or the
// last; other events are ignored. Returns true when confirmed, with ticked[i]
// telling whether tick box i + 1 is on.
bool TickListRun(const TickList& list, std::vector<bool>& ticked);

}  // namespace ui
