/*
 * Keeps one table of reset functions in joining order and sorts a fresh copy on each call that
 * runs or lists them, so both calls share one order.
 */
#include "platform/reset.h"

#include <algorithm>
#include <tuple>

namespace platform {

namespace {

struct Entry {
  std::string name;
  ResetLayer layer;
  void (*reset)();
};

// A function-local table: modules join from static initialisers, in
// whatever order the linker put their files.
std::vector<Entry>& Registry() {
  static std::vector<Entry> entries;
  return entries;
}

std::vector<Entry> InOrder() {
  std::vector<Entry> v = Registry();
  std::sort(v.begin(), v.end(), [](const Entry& a, const Entry& b) {
    // The negated layer puts the highest first: Program gives -4 and Platform 0, so Program sorts
    // ahead.
    return std::tuple(-int(a.layer), a.name) < std::tuple(-int(b.layer), b.name);
  });
  return v;
}

}  // namespace

bool ModuleResetJoin(const char* name, ResetLayer layer, void (*reset)()) {
  auto& r = Registry();
  // Compares the text, not the pointer; names stay unique, so the unstable sort never meets a tie.
  auto it = std::find_if(r.begin(), r.end(), [&](const Entry& e) { return e.name == name; });
  if (it != r.end())
    *it = Entry{name, layer, reset};
  else
    r.push_back(Entry{name, layer, reset});
  return true;
}

void ModulesReset() {
  // Walks a copy, so a reset that joins another module cannot invalidate this loop.
  for (const Entry& e : InOrder()) e.reset();
}

std::vector<std::string> ModuleResetNames() {
  std::vector<std::string> names;
  for (const Entry& e : InOrder()) names.push_back(e.name);
  return names;
}

}  // namespace platform
