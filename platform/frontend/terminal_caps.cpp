/*
 * Looks up a terminal type in terminfo and turns its entry into byte strings that can be written
 * to the terminal as they are or filled in with numbers. TermCapsLoad selects the entry as tinfo's
 * global current terminal, reads it through Str, then frees it and puts the previous one back.
 * What remains is plain strings in a TermCaps, which the move and colour methods expand later
 * through Param. An empty string stands for a missing capability throughout.
 */
#include "platform/frontend/terminal_caps.h"

#include <term.h>
// terminfo's capability names that would shadow ordinary words below
#undef bell
#undef lines
#undef columns

#include <cstdlib>
#include <utility>

namespace platform {

namespace {

// A string capability without its padding ("$<5>"): delays were for
// terminals on slow lines, and would otherwise reach the screen as text.
std::string Str(const char* name) {
  // tigetstr reads the current terminal, so this works only between setupterm and del_curterm. It
  // returns null for an absent capability and -1 for a name that is not a string capability; both
  // become "".
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  std::string out = s;
  // "\x1b[J$<50>" becomes "\x1b[J". A "$<" with no ">" is left in place, and the break keeps it
  // from looping forever.
  for (size_t at; (at = out.find("$<")) != std::string::npos;) {
    size_t end = out.find('>', at);
    if (end == std::string::npos) break;
    out.erase(at, end - at + 1);
  }
  return out;
}

// The result is copied at once because tiparm reuses its buffer on the next call.
std::string Param(const std::string& fmt, int a) {
  if (fmt.empty()) return {};
  const char* s = tiparm(fmt.c_str(), a);
  return s ? s : "";
}

std::string Param(const std::string& fmt, int a, int b) {
  if (fmt.empty()) return {};
  const char* s = tiparm(fmt.c_str(), a, b);
  return s ? s : "";
}

}  // namespace

// With the default cup, whose %i adds one to both numbers, MoveTo(0, 4) gives "\x1b[1;5H".
std::string TermCaps::MoveTo(int row, int col) const { return Param(cup, row, col); }
std::string TermCaps::Column(int col) const { return hpa.empty() ? std::string() : Param(hpa, col); }
std::string TermCaps::Right(int n) const { return Param(cuf, n); }
std::string TermCaps::Left(int n) const { return Param(cub, n); }
std::string TermCaps::Foreground(int colour) const { return Param(setaf, colour); }
std::string TermCaps::Background(int colour) const { return Param(setab, colour); }
std::string TermCaps::UnderlineColour(int rgb) const { return Param(underlineColour, rgb); }

bool TermCapsLoad(const char* type, TermCaps& out, std::string& error) {
  const char* name = type ? type : std::getenv("TERM");
  if (!name || !*name) {
    error = "TERM is not set: the terminal front end needs to know the terminal's type";
    return false;
  }
  int err = 0;
  TERMINAL* saved = cur_term;
  // Passing &err makes setupterm return on failure; with a null pointer it would print a message
  // and exit the process.
  if (setupterm(const_cast<char*>(name), -1, &err) != 0) {
    error = std::string("the terminal type \"") + name + "\" is not in the terminfo database";
    set_curterm(saved);
    return false;
  }
  TermCaps caps;
  caps.type = name;
  const std::string cup = Str("cup");
  const bool hardCopy = tigetflag("hc") > 0;
  if (cup.empty() || hardCopy) {
    error = std::string("the terminal type \"") + name +
            "\" cannot place the cursor; the screen needs one that can (for example TERM=xterm-256color)";
    del_curterm(cur_term);
    set_curterm(saved);
    return false;
  }
  caps.cup = cup;
  static const std::pair<std::string TermCaps::*, const char*> kStrings[] = {
      {&TermCaps::enter, "smcup"},        {&TermCaps::leave, "rmcup"},      {&TermCaps::marginsOff, "rmam"},
      {&TermCaps::marginsOn, "smam"},     {&TermCaps::hideCursor, "civis"}, {&TermCaps::showCursor, "cnorm"},
      {&TermCaps::clear, "clear"},        {&TermCaps::reset, "sgr0"},       {&TermCaps::bell, "bel"},
      {&TermCaps::hpa, "hpa"},            {&TermCaps::cuf, "cuf"},          {&TermCaps::cub, "cub"},
      {&TermCaps::setaf, "setaf"},        {&TermCaps::setab, "setab"},      {&TermCaps::underline, "smul"},
      {&TermCaps::reverse, "rev"},        {&TermCaps::underlineColour, "Setulc"},
  };
  // Overwrites the xterm defaults even with "", so no sequence the entry lacks is kept.
  for (const auto& [member, capability] : kStrings) caps.*member = Str(capability);
  if (caps.clear.empty()) caps.clear = cup + Str("ed");
  const int colours = tigetnum("colors");
  // An absent "colors" gives a negative number, which also counts as no colour.
  caps.colours = caps.setaf.empty() || caps.setab.empty() || colours < 8 ? 0 : colours;
  // The xterm mouse, as the input side reads it (SGR and X10 reports).
  const std::string kmous = Str("kmous");
  // An empty mouseOn makes the front end leave the mouse off; otherwise the default sequences
  // stay.
  if (kmous != "\x1b[M" && kmous != "\x1b[<") caps.mouseOn = caps.mouseOff = "";
  del_curterm(cur_term);
  set_curterm(saved);

  // ECMA-48's own strings combine into one SGR sequence.
  caps.ecmaSgr = caps.colours >= 8 && caps.Foreground(1) == "\x1b[31m" && caps.Background(1) == "\x1b[41m" &&
                 caps.underline == "\x1b[4m" && (caps.colours < 256 || caps.Foreground(100) == "\x1b[38;5;100m");
  // Assigned only on success, so a failed load leaves the caller's value untouched.
  out = caps;
  return true;
}

}  // namespace platform
