// The DOS console (CON): standard output with the console's escape
// sequences, the console input functions of INT 21h, the break flag and the
// Ctrl-C handler (INT 23h). The viewers and the saver write their captions,
// messages, usage texts and escape sequences here, and read keys from here.
//
// Output (INT 21h 02h, 09h, 40h on handle 1) goes to the text screen at the
// cursor that Locate and Print share, in the console's own attribute, which
// is white (E1h) at program start and changes only through ESC "[...m":
//   - CR: column 1. LF: the next row, same column; at row 25 rows 1-25 scroll
//     up (the console ignores VIEW PRINT). BS: one column left, never past
//     column 1; nothing is erased. TAB: the next column 8n + 1, at most 80.
//     BEL: Beep.
//   - ESC "[" params "m": 0 (or none) white and plain, 1 accepted with no
//     change (the text screen has no bright attribute), 4 underline, 5 blink,
//     7 reverse, 30-37 colour (black, red, green, yellow, blue, magenta,
//     cyan, white); other numbers are ignored. ESC "[>5h" hides the cursor,
//     ESC "[>5l" shows it. ESC "[2J" blanks the whole screen in the current
//     attribute and homes the cursor. ESC "[K" (or "[0K") blanks from the
//     cursor to the end of its row.
//   - Every other escape sequence is swallowed up to its final byte (the
//     first byte outside 20h-3Fh after ESC "[", the byte after ESC
//     otherwise); a control byte inside a sequence ends it and is acted on.
//   - Other control bytes (00h-1Fh, 7Fh) are dropped: unlike Print they never
//     show as characters.
//   - A Shift-JIS lead byte and its trail byte are one double-width
//     character even when they arrive in two writes; a lead byte followed by
//     anything else shows as a single-byte code. Lines wrap at column 80 as
//     Print's do (a double-width character never starts in column 80).
//
// Input reads the keyboard buffer. Keys without a character byte (arrows,
// function keys) are dropped by every console function; a double-byte
// character comes as its two bytes in turn.
//   - ConsoleStatus and ConsoleDirectInput are status checks: each is one
//     poll point that never sleeps (a headless script applies its next event
//     there, before the buffer is looked at), so a busy program may call them
//     between pieces of work.
//   - ConsoleRawInput and ConsoleInput wait through ordinary poll points.
//   - Ctrl-C (03h) is looked for only by ConsoleInput and ConsoleStatus,
//     whatever the break flag says: they take the 03h and run the Ctrl-C
//     handler. The default handler ends the program with status 0
//     (ProgramEnd); a handler that returns lets the function go on as if the
//     key had not been there.
// The break flag, the handler and the console attribute belong to this
// program; a new program starts with the flag off, the default handler and
// white.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Output.
void ConsoleWrite(const std::string& bytes);
// The PC-98 console service INT DCh CL=10h AH=01h: the bytes up to the first
// "$", written as ConsoleWrite writes them. Text without a "$" is written
// whole (the service would run on past it through memory).
void ConsoleDollarPrint(std::string_view text);
// The attribute the next character gets (text VRAM attribute bits).
uint8_t ConsoleAttr();

// INT 21h AH=06h DL=FFh: the next key's byte, or -1 when none waits.
int ConsoleDirectInput();
// AH=07h: waits for a key; no echo, no Ctrl-C check.
uint8_t ConsoleRawInput();
// AH=08h: waits for a key; no echo; Ctrl-C runs the handler.
uint8_t ConsoleInput();
// AH=0Bh: whether a key waits; a waiting Ctrl-C runs the handler.
bool ConsoleStatus();
// AX=0C00h: empties the keyboard buffer (0C07h is this, then ConsoleRawInput).
void ConsoleKeyFlush();

// AX=3300h: the break flag (0 off, 1 on). AX=3301h sets it.
uint8_t BreakFlag();
void BreakFlagSet(uint8_t on);

// INT 23h: the Ctrl-C handler; an empty function puts the default back.
void CtrlCHandlerSet(std::function<void()> handler);

// Program start: white, no sequence half read, flag off, default handler.
void ConsoleReset();

}  // namespace platform
