// NURBAL, the cat-letters screen saver: NURBAL [-R<n>] text. 256 cats spell
// the text (up to 16 characters) on the graphics screen, character by
// character, pass after pass (n passes with -R, 1-10000), until a key or a
// pad button; then the screen is put back and the banner printed, with the
// usage or the memory message when the run could not start. The exit code
// is 0 whatever happened (no caller reads it).
#pragma once

namespace saver {

// The switch's and the text's reading of the arguments (argv[1] on):
// kArgumentsUsage for a bad switch, the repeat count otherwise (0 without -R).
constexpr int kArgumentsUsage = -1;
int RepeatSwitch(const char* argument);

int SaverMain(int argc, char** argv);

}  // namespace saver
