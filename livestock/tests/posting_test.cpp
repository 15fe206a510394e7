// The adjusting entry of the current kind: the seven lines, their amounts
// in whole yen, their numbers, the entry number kept over an overwrite, and
// the balance of every entry.
#include <tuple>

#include "livestock/yearend.h"
#include "livestock_fixture.h"
#include "ui/window.h"

namespace {

using db::Money;
using livestocktest::LivestockTest;
using livestocktest::U8;

// Drives the posting window by key script over small animal and journal tables, then reads the
// books back and compares whole entries. A run builds the tables, plays the keys, and then joins
// TROFE to GENKIN by line number, since the heading and the entry number stand in TROFE while the
// accounts and amounts stand in GENKIN. One test takes a table of cases along that path; the other
// scrolls the page first to see which animals are posted. Each further run starts from a fresh
// fixture, because a posting changes the numbers the next one would take.
const char* const kPostKeys = "grph\nkey t\nkey s\n";
// Entry also takes the next number, 22, for TROFE, so both must stay clear of the numbers the
// program itself opens.
constexpr int kReadFile = 21;
const std::string kTou = std::string(livestocktest::kDataPath) + db::kTouDat;

struct Line {
  int no;
  std::u8string tek;
  int bum;
  std::string kam;
  std::u8string kan;
  double syu, nyu;  // debit, credit
  int sno = 0;      // the entry's number in TROFE
};

// Compares the amounts exactly, which works because posted amounts are whole yen and a double
// holds those without error. A field added to Line has to be added to both ties, or a difference
// in it goes unnoticed.
bool operator==(const Line& a, const Line& b) {
  return std::tie(a.no, a.tek, a.bum, a.kam, a.kan, a.syu, a.nyu, a.sno) ==
         std::tie(b.no, b.tek, b.bum, b.kam, b.kan, b.syu, b.nyu, b.sno);
}
// GoogleTest finds this by its name and argument type and uses it in failure messages. The casts
// are needed because a stream does not print char8_t text as characters.
void PrintTo(const Line& l, std::ostream* os) {
  *os << l.no << " " << reinterpret_cast<const char*>(l.tek.c_str()) << " " << l.bum << " " << l.kam << " "
      << reinterpret_cast<const char*>(l.kan.c_str()) << " " << l.syu << "/" << l.nyu << " sno " << l.sno;
}

// Journal text is Shift-JIS; the expected lines are written as UTF-8, so it is converted before
// the comparison.
std::u8string AsU8(const std::string& sjis) {
  const std::string utf8 = platform::SjisToUtf8(sjis);
  return std::u8string(utf8.begin(), utf8.end());
}

// The lines of a heading as the journal holds them, checked for their
// fixed columns on the way.
std::vector<Line> Entry(const std::string& heading) {
  std::vector<Line> lines;
  db::TableOpen(kTou, "GENKIN", kReadFile, db::kGenkinLayout);
  db::TableOpen(kTou, "TROFE", kReadFile + 1, db::kTrofeLayout);
  // SeekEqual below looks a line up by NO and needs this index chosen first.
  db::IndexSet(kReadFile, "NOIDX");
  for (db::MoveFirst(kReadFile + 1); !db::TableEof(kReadFile + 1); db::MoveNext(kReadFile + 1)) {
    const db::Record t = db::RecordRetrieve(kReadFile + 1);
    // TROFE holds the lines of every heading, so the walk reads it all and keeps only the one
    // asked for.
    if (t.Text(db::trofe::MID) != heading) continue;
    db::SeekEqual(kReadFile, {t.I16(db::trofe::NO)});
    EXPECT_FALSE(db::TableEof(kReadFile)) << "TROFE " << t.I16(db::trofe::NO) << " has no journal line";
    // EXPECT_FALSE records the failure but does not stop, so this keeps the code from reading a
    // record where there is none.
    if (db::TableEof(kReadFile)) continue;
    const db::Record g = db::RecordRetrieve(kReadFile);
    EXPECT_EQ(g.I16(db::genkin::TUK), 12);
    EXPECT_EQ(g.I16(db::genkin::HIN), 31);
    // The name is 8 bytes in Shift-JIS and the column 10, so the expected text is fitted to the
    // column width before comparing.
    EXPECT_EQ(g.Str(db::genkin::GAM), base::FitField(platform::Sj(u8"整理記入"), 10));
    lines.push_back({g.I16(db::genkin::NO), AsU8(base::TrimField(g.Str(db::genkin::TEK))), g.I16(db::genkin::BUM),
                     base::TrimField(g.Str(db::genkin::KAM)), AsU8(base::TrimField(g.Str(db::genkin::KAN))),
                     g.Amount(db::genkin::SYU).ToDouble(),
                     g.Amount(db::genkin::NYU).ToDouble(), t.I16(db::trofe::SNO)});
  }
  // Closed at once because a case may call Entry a second time for another heading, under the same
  // two numbers.
  db::FileClose({kReadFile, kReadFile + 1});
  return lines;
}

// The kind under test is 2 and takes its department from the second record, hence the 3 in the
// expected lines. The number comes from the record's place, not its NO: in the case listing NO=4,
// 3, 2, 1, the second record is NO=3 and its BUM=6 is expected, not the 7 of NO=2. With one record
// only, the department is 0.
const char8_t* const kDepartments = u8"table SUI.DAT IBUMON\n"
                                    u8"row NO=1 BUM=1\nrow NO=2 BUM=3\nrow NO=3 BUM=2\nrow NO=4 BUM=2\n";

const char8_t* const kJournal = u8"table TOU.DAT GENKIN\n"
                                u8"row NO=5 TUK=12 HIN=31 TEK=\"減価償却費\" KAM=\"710\" SYU=90000 GAM=\"整理記入\"\n"
                                u8"row NO=6 TUK=12 HIN=31 TEK=\"減価償却費\" KAM=\"140\" NYU=90000 GAM=\"整理記入\"\n"
                                u8"row NO=7 TUK=12 HIN=31 TEK=\"古い\" KAM=\"151\" SYU=1 GAM=\"整理記入\"\n"
                                u8"row NO=8 TUK=12 HIN=31 TEK=\"古い\" KAM=\"620\" NYU=1 GAM=\"整理記入\"\n"
                                u8"row NO=9 TUK=4 HIN=2 TEK=\"飼料購入\" KAM=\"660\" SYU=3000 GAM=\"現金出納帳\"\n"
                                u8"table TOU.DAT TROFE\n"
                                u8"row NO=5 SNO=1 MID=\"減価償\"\nrow NO=6 SNO=1 MID=\"減価償\"\n"
                                u8"row NO=7 SNO=2 MID=\"和牛育\"\nrow NO=8 SNO=2 MID=\"和牛育\"\n";

struct PostCase {
  const char* name;
  std::u8string animals;
  std::u8string books = u8"";  // journal and departments
  // Played after kPostKeys has opened the window. Where an old entry exists, a second key answers
  // the overwrite question.
  std::string keys = "enter\n";
  std::vector<Line> entry;  // 和牛育 afterwards
};

TEST_F(LivestockTest, ThePostingWritesTheKindsEntry) {
  const PostCase cases[] = {
      {"an empty journal: lines from 5, entry 1",
       u8"row NO=1 NAM=\"家の子\" KNYU=\"自家\" SNEN=8 GAM=\"繁殖和牛\" MOT=100000 SIR=20000\n"
       u8"row NO=2 NAM=\"買った\" KNYU=\"市場\" SNEN=8 GAM=\"繁殖和牛\" KMOT=10000 MOT=50000 SIR=3000 ONEN=8\n",
       kDepartments,
       "enter\n",
       {{5, u8"自家産を素畜費へ", 3, "620", u8"素畜費", 100000, 0, 1},
        {6, u8"自家産を収入へ", 3, "551", u8"", 0, 100000, 1},
        {7, u8"育成の費用計", 0, "151", u8"育成家畜", 173000, 0, 1},
        {8, u8"育成の素畜費", 3, "620", u8"素畜費", 0, 150000, 1},
        {9, u8"育成飼料", 3, "660", u8"飼料費", 0, 23000, 1},
        {10, u8"成熟により大動物へ", 0, "151", u8"育成家畜", 0, 63000, 1},
        {11, u8"育成より上がる", 0, "145", u8"大動物", 63000, 0, 1}}},
      {"only a matured value: two lines after the journal's last, a new entry number",
       u8"row NO=1 NAM=\"成牛\" GAM=\"繁殖和牛\" KMOT=80000 ONEN=8 OTUK=2\n",
       u8"table TOU.DAT GENKIN\nrow NO=20 TEK=\"x\"\ntable TOU.DAT TROFE\nrow NO=20 SNO=4 MID=\"家事消\"\n",
       "enter\n",
       {{21, u8"成熟により大動物へ", 0, "151", u8"育成家畜", 0, 80000, 5},
        {22, u8"育成より上がる", 0, "145", u8"大動物", 80000, 0, 5}}},
      {"negative amounts go to the other side",
       u8"row NO=1 NAM=\"返品\" KNYU=\"自家\" SNEN=8 GAM=\"繁殖和牛\" MOT=-2000 SIR=-5000 KMOT=-100 ONEN=8\n",
       kDepartments,
       "enter\n",
       {{5, u8"自家産を素畜費へ", 3, "620", u8"素畜費", 0, 2000, 1},
        {6, u8"自家産を収入へ", 3, "551", u8"", 2000, 0, 1},
        {7, u8"育成の費用計", 0, "151", u8"育成家畜", 0, 7000, 1},
        {8, u8"育成の素畜費", 3, "620", u8"素畜費", 2000, 0, 1},
        {9, u8"育成飼料", 3, "660", u8"飼料費", 5000, 0, 1},
        {10, u8"成熟により大動物へ", 0, "151", u8"育成家畜", 7100, 0, 1},
        {11, u8"育成より上がる", 0, "145", u8"大動物", 0, 7100, 1}}},
      {"fractions of a yen are rounded before line 3 adds them",
       u8"row NO=1 NAM=\"端数\" GAM=\"繁殖和牛\" MOT=100.5 SIR=200.4\n"
       u8"row NO=2 NAM=\"端数2\" GAM=\"繁殖和牛\" SIR=0.3\n",
       kDepartments,
       "enter\n",
       {{5, u8"育成の費用計", 0, "151", u8"育成家畜", 302, 0, 1},
        {6, u8"育成の素畜費", 3, "620", u8"素畜費", 0, 101, 1},
        {7, u8"育成飼料", 3, "660", u8"飼料費", 0, 201, 1}}},
      {"an overwrite keeps the entry number and the other entries",
       u8"row NO=1 NAM=\"子\" GAM=\"繁殖和牛\" SIR=4000\n",
       std::u8string(kJournal) + kDepartments,
       "enter\nenter\n",
       {{10, u8"育成の費用計", 0, "151", u8"育成家畜", 4000, 0, 2},
        {11, u8"育成飼料", 3, "660", u8"飼料費", 0, 4000, 2}}},
      {"an overwrite refused leaves the old entry",
       u8"row NO=1 NAM=\"子\" GAM=\"繁殖和牛\" SIR=4000\n",
       std::u8string(kJournal) + kDepartments,
       "enter\nesc\n",
       {{7, u8"古い", 0, "151", u8"", 1, 0, 2}, {8, u8"古い", 0, "620", u8"", 0, 1, 2}}},
      {"nothing to post with the overwrite confirmed removes the old entry",
       u8"row NO=1 NAM=\"子\" GAM=\"繁殖和牛\"\n",
       std::u8string(kJournal) + kDepartments,
       "enter\nenter\n",
       {}},
      {"中止 posts nothing", u8"row NO=1 NAM=\"子\" GAM=\"繁殖和牛\" SIR=4000\n", kDepartments, "right\ndown\nenter\n", {}},
      {"only home-bred animals born this year count for H",
       u8"row NO=1 NAM=\"去年生まれ\" KNYU=\"自家\" SNEN=7 GAM=\"繁殖和牛\" MOT=1000\n"
       u8"row NO=2 NAM=\"自家産\" KNYU=\"自家産\" SNEN=8 GAM=\"繁殖和牛\" MOT=20\n"
       u8"row NO=3 NAM=\"他家\" KNYU=\"他の自家\" SNEN=8 GAM=\"繁殖和牛\" MOT=300\n",
       kDepartments,
       "enter\n",
       {{5, u8"自家産を素畜費へ", 3, "620", u8"素畜費", 20, 0, 1},
        {6, u8"自家産を収入へ", 3, "551", u8"", 0, 20, 1},
        {7, u8"育成の費用計", 0, "151", u8"育成家畜", 1320, 0, 1},
        {8, u8"育成の素畜費", 3, "620", u8"素畜費", 0, 1320, 1}}},
      {"a kind without its IBUMON record has department 0",
       u8"row NO=1 NAM=\"子\" GAM=\"繁殖和牛\" SIR=10\n",
       u8"table SUI.DAT IBUMON\nrow NO=1 BUM=4\n",
       "enter\n",
       {{5, u8"育成の費用計", 0, "151", u8"育成家畜", 10, 0, 1}, {6, u8"育成飼料", 0, "660", u8"飼料費", 0, 10, 1}}},
      {"departments by IBUMON's own order",
       u8"row NO=1 NAM=\"子\" GAM=\"繁殖和牛\" SIR=10\n",
       u8"table SUI.DAT IBUMON\nrow NO=4 BUM=5\nrow NO=3 BUM=6\nrow NO=2 BUM=7\nrow NO=1 BUM=8\n",
       "enter\n",
       {{5, u8"育成の費用計", 0, "151", u8"育成家畜", 10, 0, 1}, {6, u8"育成飼料", 6, "660", u8"飼料費", 0, 10, 1}}},
  };
  for (const PostCase& c : cases) {
    SCOPED_TRACE(c.name);
    // GENKIN and TROFE are named before the case's own books, so a case that lists only
    // departments still has both tables.
    Build(u8"table SUI.DAT DORNUI\n" + c.animals + u8"table TOU.DAT GENKIN\ntable TOU.DAT TROFE\n" + c.books);
    Start(2, kPostKeys + c.keys);
    EXPECT_EQ(ui::WindowCount(), 0);
    // The posting has to close the journal whichever way the window ended, cancelled runs
    // included.
    EXPECT_FALSE(db::TableIsOpen(livestock::kFileGenkin));
    const std::vector<Line> entry = Entry(platform::Sj(u8"和牛育"));
    EXPECT_EQ(entry, c.entry);
    // The first case sums to 336000 on both sides. An empty entry passes as 0 against 0, so the
    // comparison above is what catches a missing one.
    double debit = 0, credit = 0;
    for (const Line& l : entry) debit += l.syu, credit += l.nyu;
    EXPECT_EQ(debit, credit) << "the entry balances";
    // The other books' lines stay.
    if (c.books.find(u8"減価償却費") != std::u8string::npos) {
      EXPECT_EQ(Entry(platform::Sj(u8"減価償")).size(), 2u);
      bool kept = false;
      // The space after the 9 keeps a number such as 90 from matching.
      for (const std::string& r : JournalRows("GENKIN", "NOIDX")) kept = kept || r.rfind("NO=9 ", 0) == 0;
      EXPECT_TRUE(kept);
    }
    // The fixture is set up once per test, so the loop renews it by hand. SetUp comes last because
    // GoogleTest calls TearDown once more at the end.
    TearDown();
    SetUp();
  }
}

// Twelve animals do not fit the nine-row page, so the page total and the herd total differ: 4500
// yen for animals 1 to 9 against 7800 for all twelve. The posting must follow the page.
TEST_F(LivestockTest, ThePostingTakesLine24AsItStandsAndShowsItsLines) {
  std::u8string herd;
  for (int n = 1; n <= 12; ++n)
    herd += u8"row NO=" + U8(std::to_string(n)) + u8" NAM=\"牛\" GAM=\"繁殖和牛\" SIR=" + U8(std::to_string(100 * n)) + u8"\n";
  Build(u8"table SUI.DAT DORNUI\n" + herd + u8"table TOU.DAT GENKIN\ntable TOU.DAT TROFE\n" + kDepartments);
  // Scrolled back three animals: line 24 covers 1-9 (4 500 yen).
  Start(2, std::string("up\nup\nup\n") + kPostKeys);
  EXPECT_EQ(Cells(24, 53, 7), "   4500");
  // The keys end with the window still open, so its text can be read here; the posting itself
  // needs a second run.
  EXPECT_TRUE(qevtest::ScreenShows(u8"整理記入の見出しは和牛育です"));
  EXPECT_TRUE(qevtest::ScreenShows(U(u8"育成の費用計") + std::string(13, ' ') + "4,500  151"));
  EXPECT_TRUE(qevtest::ScreenShows(U(u8"育成飼料") + std::string(24, ' ') + "660      4,500"));
  // The window shows a line with a zero amount, though the journal gets none. Its wording also
  // differs from the journal's 育成より上がる, so the two texts are not interchangeable.
  EXPECT_TRUE(qevtest::ScreenShows(U(u8"育成よりあがる") + std::string(15, ' ') + "0  145"));
  TearDown();
  SetUp();
  Build(u8"table SUI.DAT DORNUI\n" + herd + u8"table TOU.DAT GENKIN\ntable TOU.DAT TROFE\n" + kDepartments);
  Start(2, std::string("up\nup\nup\n") + kPostKeys + "enter\n");
  // Feed is the only amount, so just two of the seven lines are written, numbered 5 and 6 without
  // a gap.
  EXPECT_EQ(Entry(platform::Sj(u8"和牛育")),
            (std::vector<Line>{{5, u8"育成の費用計", 0, "151", u8"育成家畜", 4500, 0, 1},
                               {6, u8"育成飼料", 3, "660", u8"飼料費", 0, 4500, 1}}));
  // The remark is written blank, not left as zero bytes.
  EXPECT_EQ(JournalRows("GENKIN")[0], U(u8"NO=5 TUK=12 HIN=31 TEK=\"育成の費用計\" KAM=\"151\" KAN=\"育成家畜\" SYU=4500 BIK=\"\" "
                                        u8"GAM=\"整理記入\""));
}

}  // namespace
