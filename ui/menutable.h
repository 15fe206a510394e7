// A program's menu bar as one declarative table: every title and item with
// its text, access letter, state, function-key shortcut and what choosing it
// does. The bar, the shortcut table and the dispatch of a choice are all made
// from the same table, so an item cannot be shown without its action or bound
// to a key that leads elsewhere.
//
// What a reader may rely on:
// - An entry is one MenuItemSet of the menu bar (item 0 is the title). Menus
//   and items keep the numbers the entry gives them: numbers left out stay
//   unused (a menu may have no item 5, a bar no menu 3), and the entries may
//   stand in any order; MenuItemSet's own rules apply (access positions past
//   the text are lowered, a position on a double-byte character is none,
//   texts are cut to 15 and 30 bytes).
// - Shortcuts are bound in table order, each with ShortcutSet, after every
//   entry is set; a shortcut on a disabled item does nothing (the menu bar
//   looks at the item's state when the key comes).
// - Two items of one menu may carry the same access letter; the menu bar
//   takes the first in its search from the current item.
// - A choice of an item whose entry has no handler, or of a menu and item the
//   table does not hold, does nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ui {

struct MenuEntry {
  MenuEntry(int menu, int item, std::string text, int access = 1, std::function<void()> handler = {},
            std::string shortcut = {}, int state = 1);

  int menu;                       // 1 to 10
  int item;                       // 0 the title, 1 to 20 an item
  std::string text;               // "-" is a separator line
  int access;                     // byte position of the access letter in text, 0 none
  std::function<void()> handler;  // what choosing the item does
  std::string shortcut;           // a key string (ExtendedKey(key::F1)), empty none
  int state;                      // 1 enabled, 0 shown disabled, 2 enabled and ticked
};
using MenuTable = std::vector<MenuEntry>;

// Every entry set with MenuItemSet, then every shortcut bound. The program
// then finishes the bar (colours, layout, MenuShow: MenuBarFinish).
void MenuTableDefine(const MenuTable& table);
// Runs the handler of (menu, item).
void MenuDispatch(const MenuTable& table, int menu, int item);
// Takes the pending choice (MenuQuery 0 and 1) and dispatches it; what a
// program does when MenuKey has returned "menu".
void MenuChoiceRun(const MenuTable& table);
// The entry of (menu, item), nullptr when the table has none.
MenuEntry* MenuEntryFind(MenuTable& table, int menu, int item);
const MenuEntry* MenuEntryFind(const MenuTable& table, int menu, int item);

}  // namespace ui
