// The dialog engine: runs the current window until one thing happens, then
// leaves the event for DialogQuery.
#pragma once

namespace ui {

// DialogEvent codes.
namespace event {
constexpr int Button = 1, EditField = 2, OtherWindow = 3, CloseBox = 4, Resized = 5;
constexpr int Enter = 6, Tab = 7, ShiftTab = 8, Esc = 9, Up = 10, Down = 11, Left = 12, Right = 13;
constexpr int Blank = 14, Moved = 15, Home = 16, End = 17, PageUp = 18, PageDown = 19, Menu = 20;
}  // namespace event

// DialogQuery codes besides 0 (take the pending event).
namespace query {
constexpr int Button = 1, EditField = 2, Window = 3, AreaRow = 17, AreaColumn = 18, ScrollValue = 19;
}  // namespace query

void DialogRun(int focusButton, int focusField);
int DialogQuery(int code);

// The handle of the window whose close box was used, as code 0 latched it.
int DialogClosedWindow();

// Forgets the result registers (tests).
void DialogModuleReset();

}  // namespace ui
