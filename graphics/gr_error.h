// The graphics programs' error handler: a missing picture directory is made
// (with the saver folders and the shipped saver list) and the operation
// that failed runs again; any other error ends the program after telling
// its number.
//
// What callers may rely on:
// - GrGuard runs op. When op raises 76 (path not found), the GR tree is made
//   once: the two messages naming P, then P\GR, P\GR\NURBAL, P\GR\KOPA8 and
//   P\GR\VELM2 (those there already are left alone), the saver files
//   NURBAL.*, KOPA8.*, VELM2.* of P copied into their folders when the
//   program file is in P, P\SAVER.DDD copied to P\GR\SAVER.DAT when P has it
//   and GR has no SAVER.DAT yet (a saver list is never overwritten); then
//   "なにかキーを押して下さい", a key, and op once more.
// - A failed creation, a second failure of op, and every other error take
//   the unexpected-error path: "予期しないエラーです 終了します. エラーコード"
//   and the number on row 10, a key, then the context's end (which does
//   not return).
// - A session end passes through untouched.
#pragma once

#include <functional>
#include <string>

namespace graphics {

struct GrContext {
  std::string programDir;                // P, without a trailing "\"
  std::function<void(int)> unexpectedEnd;  // leaves the program; gets the error number
};

void GrGuard(const GrContext& context, const std::function<void()>& op);

// The GR tree as GrGuard makes it, without its messages (start-up helpers
// and tests).
void GrTreeMake(const std::string& programDir);

// A drive that is not there, not ready or damaged (68, 71, 72): the error
// a listing asks the operator about.
bool DiskError(int number);
// The question at rows 17-18 of the side panel ("ディスクの異常！" for a damaged
// disk, else "ディスクの準備？", then "終了 ＥＳＣ") and a key: false when
// it was ESC.
bool DiskRetryAsk(int number);

// The unexpected-error screen and its key wait, then context.unexpectedEnd.
[[noreturn]] void GrUnexpected(const GrContext& context, int number);

}  // namespace graphics
