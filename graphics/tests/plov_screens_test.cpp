// The picture changer's screens as the farmer sees them: text, colours and
// the frames drawn under the text.
#include "plov_fixture.h"

#include "platform/graphics.h"
#include "platform/host/dump.h"
#include "testing/golden.h"

namespace plov::testing {
namespace {

const fs::path kGolden = fs::path(__FILE__).parent_path() / "golden";

class Screens : public PlovTest {};

// Each golden was read against the screen rules: the title rows 2, 6 and 8,
// the numbers in column 15, names from 20, authors from 48, the side panel
// from column 65 and the key labels on row 25 in their colour pairs.
TEST_F(Screens, TitleListingCopyAndChangeModes) {
  Put("QEV/GR/GRF.DAT", "\"SUN.BMP\",\"山田 太郎\"\r\n\"CAT.MAG\",\"\"\r\n\"A-VERY-LONG-PICTURE-NAME-OF-30.BMP\",\"x\"\r\n");
  Put("FLOPPY/ROSE.BMP");
  Put("FLOPPY/PICS/SEA.JPG");
  struct Case {
    const char* name;
    const char* keys;
  } const cases[] = {
      {"title", ""},
      {"listing", "f1 key a enter enter"},
      {"copy_mode", "f1 key a enter enter f3 down space"},
      {"change_mode", "f4 f5"},
      {"change_explanation", "f4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Plov(c.keys);
    qevtest::ExpectGoldenText(kGolden / (std::string("plov_") + c.name + ".txt"), platform::TextScreenDump(true));
  }
}

TEST_F(Screens, TheListFrameIsDrawnInTheDarkColour) {
  Plov("");
  // Entry 14 is the colour value 3: blue 3 of 15, nothing else.
  int r = 0, g = 0, b = 0;
  platform::AnalogPaletteGet(14, r, g, b);
  EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{0, 0, 3}));
  EXPECT_EQ(qevtest::RawDot(0, 300, 200), 14);  // inside the list frame
  EXPECT_EQ(qevtest::RawDot(0, 300, 110), 9);   // its heading band
  EXPECT_EQ(qevtest::RawDot(0, 106, 200), 6);   // its outline
  EXPECT_EQ(qevtest::RawDot(0, 600, 150), 9);   // the side panel
  EXPECT_EQ(qevtest::RawDot(0, 50, 200), 0);
  // Leaving gives the standard palette back.
  Plov("esc");
  platform::AnalogPaletteGet(14, r, g, b);
  EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{15, 15, 0}));
}

}  // namespace
}  // namespace plov::testing
