// Text the host typed (UTF-8, from the terminal or the window's input
// method) as the machine's keyboard takes it, the same way in every front
// end: a character with no Shift-JIS form beeps and is not taken; while the
// machine's input front end is off, double-byte characters are not taken
// either (the PC types none without it).
#pragma once

#include <string>

namespace platform {

// The Shift-JIS that may go into the key buffer; beeps the machine once for
// text that held characters without a Shift-JIS form.
std::string TypedTextSjis(const std::string& utf8);
// Whether the text holds a double-byte character, which the machine takes
// only while its input front end is on.
bool TypedTextNeedsFep(const std::string& utf8);

}  // namespace platform
