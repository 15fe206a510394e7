// The menu bar, its shortcuts and the dispatch, made from one table.
#include "ui/menutable.h"

#include <utility>

#include "ui/menu.h"

namespace ui {

MenuEntry::MenuEntry(int menu, int item, std::string text, int access, std::function<void()> handler,
                     std::string shortcut, int state)
    : menu(menu),
      item(item),
      text(std::move(text)),
      access(access),
      handler(std::move(handler)),
      shortcut(std::move(shortcut)),
      state(state) {}

void MenuTableDefine(const MenuTable& table) {
  for (const MenuEntry& e : table) MenuItemSet(e.menu, e.item, e.state, e.text, e.access);
  for (const MenuEntry& e : table)
    if (!e.shortcut.empty()) ShortcutSet(e.menu, e.item, e.shortcut);
}

const MenuEntry* MenuEntryFind(const MenuTable& table, int menu, int item) {
  for (const MenuEntry& e : table)
    if (e.menu == menu && e.item == item) return &e;
  return nullptr;
}

MenuEntry* MenuEntryFind(MenuTable& table, int menu, int item) {
  return const_cast<MenuEntry*>(MenuEntryFind(static_cast<const MenuTable&>(table), menu, item));
}

void MenuDispatch(const MenuTable& table, int menu, int item) {
  if (item < 1) return;
  const MenuEntry* e = MenuEntryFind(table, menu, item);
  // A copy: a handler may rebuild the table it came from.
  if (e && e->handler) std::function<void()>(e->handler)();
}

void MenuChoiceRun(const MenuTable& table) {
  const int menu = MenuQuery(0);
  const int item = MenuQuery(1);
  MenuDispatch(table, menu, item);
}

}  // namespace ui
