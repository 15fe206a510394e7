// VENDOSK, the database tools: started without arguments it runs the
// journal index repair (db/vendosk/repair.h); with "/U" (either case) among
// its arguments, the database upgrade (db/vendosk/upgrade.h). Other
// arguments are not looked at. Neither tool uses a menu bar, a window or a
// key loop; both end the program themselves.
#pragma once

#include <string>
#include <vector>

namespace vendosk {

// The arguments in the machine's Shift-JIS, without the program's name.
[[noreturn]] void VendoskMain(const std::vector<std::string>& args);

}  // namespace vendosk
