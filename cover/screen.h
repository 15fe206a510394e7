// The tool's screens: the opening screen with its key wait, and the list
// screen's frame, heading and help line.
#pragma once

namespace cover {

// The title and the four steps, "Hit any key".
void OpeningScreenDraw();
// The graphics frame around rows 3 to 23 with the dotted row lines, the
// heading on row 3 and the help line on row 25.
void ListScreenDraw();

}  // namespace cover
