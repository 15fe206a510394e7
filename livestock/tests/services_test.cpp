// The description texts (registration into TEKIYOU), the department of each
// kind (IBUMON) and the free space of the data drive.
#include "livestock/services.h"
#include "livestock_fixture.h"
#include "platform/text.h"
#include "ui/window.h"

namespace {

using livestocktest::LivestockTest;
using livestocktest::U8;

// This answers just the first question. Each script adds "enter" or "esc" for the second one, or
// stops there to leave the screen as it is.
const char* const kRegisterKeys = "f4\nenter\n";  // the question answered 確認
const char* const kDepartmentKeys = "grph\nkey m\nkey b\n";
// Three steps right put the cursor on the purchase source, the field whose text is registered.
const std::string kOnSource = "right\nright\nright\n";

const char8_t* const kCowFromYamada = u8"table SUI.DAT DORNUI\n"
                                      u8"row NO=1 NAM=\"はな\" KNYU=\"山田牧場\" GAM=\"乳用牛\"\n";

// A free number is one whose text is blank or one past the records. With numbers 1 and 3 taken,
// the new text is expected at 4, not in the gap at 2.
TEST_F(LivestockTest, RegisteringADescriptionTakesTheFirstFreeNumber) {
  struct Case {
    const char* name;
    std::u8string table;
    std::string keys;             // after the first question
    // An empty list means that the refusal left no record behind.
    std::vector<std::u8string> rows;  // TEKIYOU afterwards, in NOIDX order
    const char8_t* shown = u8"";  // a text the screen shows at the end
  };
  const Case cases[] = {
      {"the purchase source into an empty table", u8"", kOnSource + kRegisterKeys + "enter\n",
       {u8"NO=1 TEKI=\"山田牧場\""}},
      {"the cursor elsewhere stores an empty text", u8"", std::string(kRegisterKeys) + "enter\n", {u8"NO=1"}},
      {"a blank slot is used again",
       u8"row NO=1 TEKI=\"自家\"\nrow NO=2 TEKI=\"  \"\nrow NO=3 TEKI=\"農協\"\n",
       kOnSource + kRegisterKeys + "enter\n",
       {u8"NO=1 TEKI=\"自家\"", u8"NO=2 TEKI=\"山田牧場\"", u8"NO=3 TEKI=\"農協\""},
       u8"Ｎｏ2 に山田牧場 を登録します"},
      {"a number another record holds is passed over",
       u8"row NO=1 TEKI=\"自家\"\nrow NO=3 TEKI=\"農協\"\n",
       kOnSource + kRegisterKeys + "enter\n",
       {u8"NO=1 TEKI=\"自家\"", u8"NO=3 TEKI=\"農協\"", u8"NO=4 TEKI=\"山田牧場\""}},
      {"refused at the second question", u8"row NO=1 TEKI=\"自家\"\n", kOnSource + kRegisterKeys + "esc\n",
       {u8"NO=1 TEKI=\"自家\""}},
      {"refused at the first", u8"", kOnSource + "f4\nright\nenter\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case's rows follow the TEKIYOU heading directly, so they land in that table and not in
    // DORNUI.
    Build(std::u8string(kCowFromYamada) + u8"table SUI.DAT TEKIYOU\n" + c.table);
    Start(1, c.keys);
    std::vector<std::string> want;
    for (const std::u8string& r : c.rows) want.push_back(U(r.c_str()));
    EXPECT_EQ(Rows("TEKIYOU", "NOIDX"), want);
    // Confirmed or refused, the questions must have closed their windows.
    EXPECT_EQ(ui::WindowCount(), 0);
    // Every case needs a fresh machine and database. The framework's own TearDown then matches the
    // last SetUp of the loop.
    TearDown();
    SetUp();
  }
}

// Both attempts run in one session, so a number claimed in memory by the refused one would push
// the second to NO=2.
TEST_F(LivestockTest, ARefusedRegistrationLeavesItsSlotFreeForTheNext) {
  Build(kCowFromYamada);
  Start(1, kOnSource + kRegisterKeys + "esc\n" + kRegisterKeys + "enter\n");
  EXPECT_EQ(Rows("TEKIYOU", "NOIDX"), (std::vector<std::string>{U(u8"NO=1 TEKI=\"山田牧場\"")}));
  // The table in memory must agree with the stored record, and its index is the record's NO.
  // Trailing blanks do not count.
  EXPECT_EQ(base::TrimRight(livestock::DescriptionTable()[1].text), platform::Sj(u8"山田牧場"));
}

TEST_F(LivestockTest, AFullDescriptionTableRefusesTheRegistration) {
  std::u8string table = u8"table SUI.DAT TEKIYOU\n";
  // Every text is non-blank, so there is no slot to use again and all 200 numbers are taken.
  for (int n = 1; n <= 200; ++n) table += u8"row NO=" + U8(std::to_string(n)) + u8" TEKI=\"摘要" + U8(std::to_string(n)) + u8"\"\n";
  Build(std::u8string(kCowFromYamada) + table);
  // No keys follow the first answer, so the message is still on the screen when it is checked.
  Start(1, kOnSource + kRegisterKeys);
  EXPECT_TRUE(qevtest::ScreenShows(u8"登録数が２００までです"));
  EXPECT_EQ(Rows("TEKIYOU").size(), 200u);
}

// Records are overwritten by position, number included: the first record, NO=4 BUM=1, becomes NO=1
// BUM=3, while the fifth, NO=9, stays as it was.
TEST_F(LivestockTest, DepartmentsAreStoredAsTheFirstFourIbumonRecords) {
  struct Case {
    const char* name;
    std::u8string table;
    std::vector<std::string> rows;  // IBUMON in its own order afterwards
  };
  const Case cases[] = {
      {"an empty table gets four records", u8"", {"NO=1 BUM=3", "NO=2 BUM=4", "NO=3 BUM=5", "NO=4 BUM=6"}},
      {"a full table keeps its records past the fourth",
       u8"row NO=4 BUM=1\nrow NO=3 BUM=1\nrow NO=2 BUM=1\nrow NO=1 BUM=1\nrow NO=9 BUM=9\n",
       {"NO=1 BUM=3", "NO=2 BUM=4", "NO=3 BUM=5", "NO=4 BUM=6", "NO=9 BUM=9"}},
  };
  // 登録 into the fields; the last typed with a leading blank; then 確認.
  const std::string keys = std::string(kDepartmentKeys) +
                           "right\nenter\nbs\nbs\ntext 3\nenter\nbs\nbs\ntext 4\nenter\nbs\nbs\ntext 5\nenter\n"
                           "bs\nbs\ntext \" 6\"\nenter\nenter\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(u8"table SUI.DAT IBUMON\n" + c.table);
    Start(2, keys);
    // Without an index name the rows come in the table's own order, which is what shows that
    // positions were reused.
    EXPECT_EQ(Rows("IBUMON"), c.rows);
    // Kind 2 finds its department in record NO=2, which now holds 4.
    EXPECT_EQ(livestock::KindDepartment(2), 4);
    EXPECT_EQ(ui::WindowCount(), 0);
    TearDown();
    SetUp();
  }
}

// Kinds 1 to 3 stand on rows 10 to 12. The third has no record here and shows 0.
TEST_F(LivestockTest, TheDepartmentDialogShowsTheStoredNumbersAndEscKeepsThem) {
  Build(u8"table SUI.DAT IBUMON\nrow NO=1 BUM=2\nrow NO=2 BUM=3\n");
  Start(2, std::string(kDepartmentKeys));
  EXPECT_TRUE(qevtest::ScreenShows(u8"部門登録"));
  EXPECT_EQ(Cells(10, 31, 3), " 2 ");
  EXPECT_EQ(Cells(11, 31, 3), " 3 ");
  EXPECT_EQ(Cells(12, 31, 3), " 0 ");
  // The first run ends with the dialog still open, so the Esc case starts over with the same two
  // records.
  TearDown();
  SetUp();
  Build(u8"table SUI.DAT IBUMON\nrow NO=1 BUM=2\nrow NO=2 BUM=3\n");
  // A 7 is typed over the first number before Esc, so an unchanged table proves that the typing
  // was dropped.
  Start(2, std::string(kDepartmentKeys) + "right\nenter\nbs\nbs\ntext 7\nesc\n");
  EXPECT_EQ(Rows("IBUMON"), (std::vector<std::string>{"NO=1 BUM=2", "NO=2 BUM=3"}));
  EXPECT_EQ(livestock::KindDepartment(3), 0) << "a kind without its record";
}

// The cases sit on both sides of each limit: 300000 is still enough and 299999 is low, 100000 is
// still low and 99999 is almost nothing. The last value does not fit in 32 bits.
TEST(DriveSpace, TheMessageSaysHowShortTheSpaceIs) {
  struct Case {
    int64_t bytes;
    const char8_t* text;
  };
  const Case cases[] = {
      {300000, u8"データ用ドライブ C: は, 合計  300000 バイトの空き容量があります.| 十分にドライブの空き容量があります"},
      {299999, u8"データ用ドライブ C: は, 合計  299999 バイトの空き容量があります.| "
               u8"ドライブの空き容量が足りなくなりました注意してください"},
      {100000, u8"データ用ドライブ C: は, 合計  100000 バイトの空き容量があります.| "
               u8"ドライブの空き容量が足りなくなりました注意してください"},
      {99999, u8"データ用ドライブ C: は, 合計  99999 バイトの空き容量があります.| ドライブの空き容量がほとんどありません |"
              u8"入力の中止か容量の大きいドライブにデータファイルを |入れ替えてください"},
      {5000000000000, u8"データ用ドライブ C: は, 合計  5000000000000 バイトの空き容量があります.| "
                      u8"十分にドライブの空き容量があります"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(livestock::DriveSpaceMessage("C:", c.bytes), platform::Sj(c.text));
  }
}

TEST_F(LivestockTest, TheDataDriveIsTheDataPathsOrTheCurrentOne) {
  struct Case {
    const char* path;
    const char* drive;
  };
  // The letter comes back in upper case. A path without a drive, empty or not, gives the current
  // drive, C: here.
  const Case cases[] = {{"C:\\DATA\\", "C:"}, {"d:\\BOOKS\\", "D:"}, {"", "C:"}, {"\\DATA\\", "C:"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    platform::SetDataPath(c.path);
    EXPECT_EQ(livestock::DataDrive(), c.drive);
  }
}

TEST_F(LivestockTest, TheFreeSpaceBoxNamesTheDataDrive) {
  Build(u8"");
  Start(2, "grph\nkey m\nkey a\n");
  // The check stops before the byte count, which the test does not set.
  EXPECT_TRUE(qevtest::ScreenShows(u8"データ用ドライブ C: は, 合計"));
}

}  // namespace
