// Buttons (push buttons, tick boxes, radio buttons, mouse areas, scroll bars)
// and one-line edit fields of the current window.
#pragma once

#include <string>

namespace ui {

constexpr int kButtonPush = 1;
constexpr int kButtonTick = 2;
constexpr int kButtonRadio = 3;
constexpr int kButtonAreaPress = 4;
constexpr int kButtonAreaRelease = 5;
constexpr int kButtonScrollVertical = 6;
constexpr int kButtonScrollHorizontal = 7;

void ButtonOpen(int handle, int state, const std::string& text, int row1, int col1, int row2,
                int col2, int type);
void ButtonClose(int handle);
void ButtonShow(int handle);
int ButtonState(int handle);
void ButtonStateSet(int handle, int state);
void ButtonToggle(int handle);
// Moves a dialog's keyboard focus from button focus to button to, both of
// the current window: a push button that loses the focus goes back to state
// 1, one that gains it shows the default look (state 2), other buttons keep
// their state. focus becomes to.
void ButtonFocusMove(int& focus, int to);
int ButtonFind(int handle);
int ScrollBarLength(int handle);

void EditFieldOpen(int handle, const std::string& text, int row, int col, int foreground,
                   int background, int visibleLength, int maxLength);
void EditFieldClose(int handle);
std::string EditFieldText(int handle);
int EditFieldFind(int handle);

}  // namespace ui
