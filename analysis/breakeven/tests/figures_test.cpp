// BUNKITEN.MMM as the chart reads it: outside input, so every record the
// file cannot make whole still leaves the others, and nothing ends the
// program.
#include "analysis/breakeven/figures.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/text.h"
#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/sjis.h"
#include "testing/temp_dir.h"

namespace breakeven {
namespace {

using platform::Sj;

// The current directory is set to the root of C:, so the bare kFiguresFile the reader opens is the
// file Write puts in dir_.
class FiguresFile : public qevtest::DriveTest {
 protected:
  void SetUp() override {
    DriveTest::SetUp();
    platform::ChDrive('C');
    platform::ChDir("\\");
  }
  // The temporary stream closes at the end of the statement, so the bytes are on disk before a
  // test reads them. Binary mode keeps \r\n and \x1A exactly as given.
  void Write(const std::string& bytes) { std::ofstream(dir_ / kFiguresFile, std::ios::binary) << bytes; }
  static Money Yen(double y) { return Money::FromDouble(y); }
};

TEST_F(FiguresFile, RecordsInFileOrderWithQuotedNamesAndTheRestBlank) {
  Write(Sj(u8"\"水稲\",4850000,2310000,3725806\r\n\"野菜, 露地\",3260000.5,1150000,2090909\r\n"));
  BreakEvenFigures f;
  ASSERT_TRUE(BreakEvenFiguresRead(f));
  EXPECT_EQ(f[1].name, Sj(u8"水稲      "));
  EXPECT_EQ(f[1].S, Yen(4850000));
  EXPECT_EQ(f[1].F, Yen(2310000));
  EXPECT_EQ(f[1].B, Yen(3725806));
  EXPECT_EQ(f[2].name, Sj(u8"野菜, 露地"));  // the comma belongs to the quoted name
  EXPECT_EQ(f[2].S, Yen(3260000.5));
  // Records the file does not reach hold ten blanks as name, not an empty string, and zero
  // amounts.
  for (size_t k = 3; k <= kRecords; ++k) {
    EXPECT_EQ(f[k].name, std::string(10, ' ')) << k;
    EXPECT_EQ(f[k].B, Money{}) << k;
  }
  // The file is closed again: file number 1 is free.
  EXPECT_NO_THROW(platform::Open(kFiguresFile, platform::OpenMode::Input, 1));
  platform::Close(1);
}

TEST_F(FiguresFile, OutsideInputCases) {
  struct Case {
    const char* label;
    std::string bytes;  // as the file holds them
    int record;         // the record checked
    std::string name;   // without its padding
    double S, F, B;
  };
  std::string fifteen;
  // Letters follow the record number, so record 14 is "DN,14,0,1". The fifteenth record is there
  // to show that surplus data does not disturb the fourteenth.
  for (int k = 1; k <= 15; ++k) fifteen += "D" + std::string(1, char('A' + k - 1)) + "," + std::to_string(k) + ",0,1\r\n";
  // Line ends separate items just as commas do, so N2 with 8, 9 and 10 on four lines is one
  // record. "Aあいうえお" takes 1 + 5 x 2 = 11 bytes in Shift-JIS; its last kanji would fill bytes 10
  // and 11, so 9 bytes stay and one blank pads them. The garbage case passes its length, 15,
  // because the literal holds a zero byte that would otherwise end the string.
  const Case cases[] = {
      {"the 14th of 15 records", fifteen, 14, "DN", 14, 0, 1},
      {"a record cut short keeps what was read", "A,1,2,3\nB,10,20", 2, "B", 10, 20, 0},
      {"a name alone", "A,1,2,3\nB", 2, "B", 0, 0, 0},
      {"items that are not numbers are 0", "X,abc,12kg,--5", 1, "X", 0, 12, 0},
      {"amounts beyond the bound are kept at it", "X,1e30,-1e300,4e14", 1, "X", kFigureBound, -kFigureBound, 4e14},
      {"the name cut to 10 bytes", Sj(u8"\"あいうえおか\",1,2,3"), 1, Sj(u8"あいうえお"), 1, 2, 3},
      {"a kanji across byte 10 is left out whole", Sj(u8"\"Aあいうえお\",1,2,3"), 1, Sj(u8"Aあいうえ"), 1, 2, 3},
      {"line ends of all kinds, blanks around items", " N1 , 5 ,6,\t7\r\nN2\n8\n9\n10\n", 2, "N2", 8, 9, 10},
      {"a Ctrl-Z ends the text", "A,1,2,3\r\n\x1A" "B,4,5,6\r\n", 2, "", 0, 0, 0},
      {"binary garbage", std::string("\x01\x02\xff\xfe,,,\r\n\r\n,,\0\x81", 15), 1, "\x01\x02\xff\xfe", 0, 0, 0},
      {"an empty file", "", 1, "", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Write(c.bytes);
    BreakEvenFigures f;
    ASSERT_TRUE(BreakEvenFiguresRead(f));
    const Department& d = f[size_t(c.record)];
    EXPECT_EQ(base::TrimRight(d.name), c.name);
    // The trimmed comparison above hides the padding, so the fixed width of 10 bytes is checked on
    // its own.
    EXPECT_EQ(d.name.size(), 10u);
    EXPECT_EQ(d.S, Yen(c.S));
    EXPECT_EQ(d.F, Yen(c.F));
    EXPECT_EQ(d.B, Yen(c.B));
  }
}

TEST_F(FiguresFile, MissingOrUnreadableFileReadsAsMissing) {
  BreakEvenFigures f;
  // A nonzero amount is planted first, so the zero expected below proves that a failed read clears
  // the figures too.
  f[1].S = Yen(5);
  EXPECT_FALSE(BreakEvenFiguresRead(f));
  EXPECT_EQ(f[1].S, Money{});  // no figures of an earlier file stay
  // A directory under the file's name exists but cannot be read as a file; it must give the same
  // false as no file at all.
  std::filesystem::create_directory(dir_ / kFiguresFile);
  EXPECT_FALSE(BreakEvenFiguresRead(f));
}

TEST_F(FiguresFile, ADiskErrorWhileReadingKeepsWhatWasRead) {
  Write("A,1,2,3\r\nB,4,5,6\r\n");
  // Each record takes four fields: calls 1 to 4 read record 1, 5 and 6 read "B" and 4, and 7
  // fails. The read still returns true, with F left at zero.
  platform::FaultInject("InputField", 7, platform::kErrDiskMedia);  // record 2's F
  BreakEvenFigures f;
  EXPECT_TRUE(BreakEvenFiguresRead(f));
  EXPECT_EQ(f[1].B, Yen(3));
  EXPECT_EQ(f[2].name, "B         ");
  EXPECT_EQ(f[2].S, Yen(4));
  EXPECT_EQ(f[2].F, Money{});
}

}  // namespace
}  // namespace breakeven
