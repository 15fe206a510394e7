// What a character terminal can do and the bytes that make it do it, from
// the terminfo entry of its type (ncurses' tinfo library). A default
// TermCaps is an xterm-like terminal of eight colours, for tests.
//
// Taken from terminfo: the alternate screen (smcup/rmcup), the cursor's
// visibility (civis/cnorm), clearing, the automatic margins (rmam/smam),
// moves (cup, hpa, cuf, cub), attributes (sgr0, setaf/setab, smul, rev), the
// number of colours, an underline colour (the extended Setulc), the bell,
// and whether the xterm mouse protocol is spoken (kmous). Where the colour
// and underline strings are ECMA-48's own, several changes go out as one
// SGR sequence, which keeps the difference sent for a screen small.
#pragma once

#include <string>

namespace platform {

struct TermCaps {
  std::string type = "xterm";
  int colours = 8;           // 0 (none), 8, 256 or more
  bool ecmaSgr = true;       // the attribute strings are ECMA-48's: they combine
  std::string enter = "\x1b[?1049h", leave = "\x1b[?1049l";
  std::string marginsOff = "\x1b[?7l", marginsOn = "\x1b[?7h";
  std::string hideCursor = "\x1b[?25l", showCursor = "\x1b[?25h";
  std::string clear = "\x1b[H\x1b[2J";
  std::string reset = "\x1b[0m";
  std::string bell = "\x07";
  std::string mouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
  std::string mouseOff = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";
  // Parameterised (terminfo's % notation).
  std::string cup = "\x1b[%i%p1%d;%p2%dH";
  std::string hpa = "\x1b[%i%p1%dG";
  std::string cuf = "\x1b[%p1%dC", cub = "\x1b[%p1%dD";
  std::string setaf = "\x1b[3%p1%dm", setab = "\x1b[4%p1%dm";
  std::string underline = "\x1b[4m", reverse = "\x1b[7m";
  std::string underlineColour;  // Setulc: one parameter, 0xRRGGBB; "" none

  // Moves to a 0-based cell; "" where the terminal cannot.
  std::string MoveTo(int row, int col) const;
  std::string Column(int col) const;  // on the same row
  std::string Right(int n) const;
  std::string Left(int n) const;
  std::string Foreground(int colour) const;
  std::string Background(int colour) const;
  std::string UnderlineColour(int rgb) const;
};

// Reads the entry of a terminal type (nullptr: $TERM). False, with a message
// for the user, for a type terminfo does not know or a terminal that cannot
// address its cursor (dumb, a hard copy).
bool TermCapsLoad(const char* type, TermCaps& out, std::string& error);

}  // namespace platform
