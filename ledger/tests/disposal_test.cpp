// The disposal posting: the four lines of gain, loss and cost cases, the
// entry that balances to the yen, the headings of a walk over several kinds,
// the assets it offers, an unknown cash-book number, and the overwrite.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ledger/disposal.h"
#include "posting_fixture.h"

namespace {

using ledgertest::PostingsTest;
using platform::Sj;
using platform::U8;

// A machine bought in January of Heisei 2, disposed of in fiscal year 8:
// 600 000 depreciated to last year, an opening book value of 400 000.
const char8_t* const kMachine =
    u8"table SUI.DAT GENKA\n"
    u8"row NO=3 SYUR=\"機械\" MEIS=\"トラクター\" SYUT=1000000 SYOK=1000000 TAI=10 SYUTN=\"平 2.\" SYUTT=1 SENY=100 "
    u8"HAIN=\"平 8.\" HAIT=6 BUM1=100\n";

// Bought in January of Heisei 7 on a base of 1 000 005: 100 000.5 depreciated
// to last year, so the opening book value 900 000 is not the price less
// yen(100 000.5).
const char8_t* const kHalfYenMachine =
    u8"table SUI.DAT GENKA\n"
    u8"row NO=3 SYUR=\"機械\" MEIS=\"トラクター\" SYUT=1000000 SYOK=1000005 TAI=10 SYUTN=\"平 7.\" SYUTT=1 SENY=100 "
    u8"HAIN=\"平 8.\" HAIT=6 BUM1=100\n";

// Cash lines: a sale for 450 000, a sale for 300 000, a scrapping cost of
// 20 000 (the last line, department 2).
const char8_t* const kCashBook =
    u8"table TOU.DAT GENKIN\n"
    u8"row NO=30 TUK=6 HIN=1 TEK=\"トラクター売却\" BUM=1 KAM=\"000\" KAN=\"現金\" NYU=450000 GAM=\"現金出納簿\"\n"
    u8"row NO=31 TUK=6 HIN=2 TEK=\"下取り\" BUM=1 KAM=\"000\" KAN=\"現金\" NYU=300000 GAM=\"現金出納簿\"\n"
    u8"row NO=32 TUK=6 HIN=3 TEK=\"処分費用\" BUM=2 KAM=\"000\" KAN=\"現金\" SYU=20000 GAM=\"現金出納簿\"\n"
    u8"table TOU.DAT TROFE\n";

// The cash-book number typed over the field's " 0 ", then "実行".
std::string WithCashLine(int no) {
  return "bs\nbs\nbs\ntext " + std::to_string(no) + "\nenter\ndown\nenter\n";
}
const std::string kWithoutCashLine = "down\nenter\n";

std::string Line(int no, const char8_t* rest) {
  return "NO=" + std::to_string(no) + " TUK=12 HIN=31 " + U8(rest) + U8(u8" GAM=\"整理記入\"");
}

class DisposalTest : public PostingsTest {
 protected:
  Outcome Dispose(const std::u8string& assets, const std::string& answers) {
    Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + assets + kCashBook);
    return Run(std::string(ledgertest::kDisposalPostingKeys) + "enter\n" + answers);
  }
  void ExpectCells(int row, int col, const std::string& want) { EXPECT_EQ(CellsLike(row, col, want), want) << row; }
  std::vector<std::string> Entry() {
    auto rows = Journal("GENKIN");
    return std::vector<std::string>(rows.begin() + std::min<size_t>(3, rows.size()), rows.end());
  }
};

TEST_F(DisposalTest, GainLossAndCostCasesWriteFourBalancedLines) {
  const char8_t* const bik = u8" BIK=\"トラクター\"";
  auto with = [&](const char8_t* fields) { return std::u8string(fields) + bik; };
  struct Case {
    const char* name;
    const char8_t* asset;
    std::string answers;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"a sale above the book value: a gain on 960", kMachine, WithCashLine(30),
       {Line(33, with(u8"TEK=\"固定資産処分振替\" BUM=2 KAM=\"000\" KAN=\"現金\" SYU=450000").c_str()),
        Line(34, with(u8"TEK=\"取得価格の減額\" BUM=2 KAM=\"144\" KAN=\"機械機具\" NYU=1000000").c_str()),
        Line(35, with(u8"TEK=\"前年末償却済額減額\" BUM=2 KAM=\"310\" KAN=\"減価償却累計\" SYU=600000").c_str()),
        Line(36, with(u8"TEK=\"固定資産処分益　　\" BUM=2 KAM=\"960\" KAN=\"固定資産処分\" NYU=50000").c_str())}},
      {"a sale below the book value: a loss on 970", kMachine, WithCashLine(31),
       {Line(33, with(u8"TEK=\"固定資産処分振替\" BUM=2 KAM=\"000\" KAN=\"現金\" SYU=300000").c_str()),
        Line(34, with(u8"TEK=\"取得価格の減額\" BUM=2 KAM=\"144\" KAN=\"機械機具\" NYU=1000000").c_str()),
        Line(35, with(u8"TEK=\"前年末償却済額減額\" BUM=2 KAM=\"310\" KAN=\"減価償却累計\" SYU=600000").c_str()),
        Line(36, with(u8"TEK=\"固定資産処分損　　\" BUM=2 KAM=\"970\" KAN=\"固定資産処分\" SYU=100000").c_str())}},
      {"a cost of disposal adds to the loss", kMachine, WithCashLine(32),
       {Line(33, with(u8"TEK=\"固定資産処分振替\" BUM=2 KAM=\"000\" KAN=\"現金\" NYU=20000").c_str()),
        Line(34, with(u8"TEK=\"取得価格の減額\" BUM=2 KAM=\"144\" KAN=\"機械機具\" NYU=1000000").c_str()),
        Line(35, with(u8"TEK=\"前年末償却済額減額\" BUM=2 KAM=\"310\" KAN=\"減価償却累計\" SYU=600000").c_str()),
        Line(36, with(u8"TEK=\"固定資産処分損　　\" BUM=2 KAM=\"970\" KAN=\"固定資産処分\" SYU=420000").c_str())}},
      {"no cash line: an empty first line, the book value lost", kMachine, kWithoutCashLine,
       {Line(33, with(u8"TEK=\"固定資産処分振替\" BUM=2").c_str()),
        Line(34, with(u8"TEK=\"取得価格の減額\" BUM=2 KAM=\"144\" KAN=\"機械機具\" NYU=1000000").c_str()),
        Line(35, with(u8"TEK=\"前年末償却済額減額\" BUM=2 KAM=\"310\" KAN=\"減価償却累計\" SYU=600000").c_str()),
        Line(36, with(u8"TEK=\"固定資産処分損　　\" BUM=2 KAM=\"970\" KAN=\"固定資産処分\" SYU=400000").c_str())}},
      {"depreciation ending in a half yen: line 3 is the price less the book value", kHalfYenMachine,
       kWithoutCashLine,
       {Line(33, with(u8"TEK=\"固定資産処分振替\" BUM=2").c_str()),
        Line(34, with(u8"TEK=\"取得価格の減額\" BUM=2 KAM=\"144\" KAN=\"機械機具\" NYU=1000000").c_str()),
        Line(35, with(u8"TEK=\"前年末償却済額減額\" BUM=2 KAM=\"310\" KAN=\"減価償却累計\" SYU=100000").c_str()),
        Line(36, with(u8"TEK=\"固定資産処分損　　\" BUM=2 KAM=\"970\" KAN=\"固定資産処分\" SYU=900000").c_str())}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome o = Dispose(c.asset, c.answers);
    EXPECT_EQ(o.end, End::ScriptUsedUp);
    const auto entry = Entry();
    EXPECT_EQ(entry, c.lines);
    db::Money debit, credit;
    for (const std::string& l : entry) {
      debit += Amount(l, "SYU");
      credit += Amount(l, "NYU");
    }
    EXPECT_EQ(debit.raw, credit.raw) << "the entry balances";
    std::vector<std::string> links;
    for (int no = 33; no <= 36; ++no) links.push_back("NO=" + std::to_string(no) + U8(u8" SNO=1 MID=\"処機1\""));
    EXPECT_EQ(Journal("TROFE"), links);
    // The walk is over: the journal is closed, the ledger in number order.
    EXPECT_FALSE(db::TableIsOpen(ledger::kFileGenkin));
    EXPECT_EQ(db::IndexCurrent(ledger::kFileGenka), "NOIDX");
    TearDown();
    SetUp();
  }
}

TEST_F(DisposalTest, PreviewShowsTheCashLineAndTheEntry) {
  Dispose(kMachine, "bs\nbs\nbs\ntext 30\nenter\n");
  // Window 1 at rows 10-24 from column 8: row r, column c is screen row
  // 9 + r, column 7 + c.
  ExpectCells(12, 10, U8(u8"整理記入の見出しは処機1です"));
  // The edit field of the number stands over the first cells of row 7.
  ExpectCells(16, 15, U8(u8"トラクター売却    ") + "     1" + "   " + std::string(9, ' ') + "   000   " + "  450,000");
  ExpectCells(18, 10, U8(u8"     固定資産処分振替　") + "     1" + "   " + "  450,000" + "   000   " + std::string(9, ' '));
  ExpectCells(19, 10, U8(u8"     取得価格の減額  　") + std::string(18, ' ') + "   144   " + "1,000,000");
  ExpectCells(20, 10, U8(u8"     前年末償却済額減額") + std::string(9, ' ') + "  600,000" + "   310");
  ExpectCells(21, 10, U8(u8"     固定資産処分益　　") + std::string(9, ' ') + std::string(9, ' ') + "   960   " +
                                   "   50,000");
}

TEST_F(DisposalTest, AnUnknownNumberIsRefusedAndTheEarlierCashLineKept) {
  bool told = false;
  platform::IdleHookAdd([&] { told = told || ScreenShows(u8"No99は登録してありません"); });
  Dispose(kMachine, "bs\nbs\nbs\ntext 30\nenter\nbs\nbs\ntext 99\nenter\nenter\ndown\nenter\n");
  EXPECT_TRUE(told);
  const auto entry = Entry();
  ASSERT_EQ(entry.size(), 4u);
  EXPECT_NE(entry[0].find("SYU=450000"), std::string::npos) << entry[0];
}

TEST_F(DisposalTest, HeadingsOfAWalkOverSeveralKinds) {
  const char8_t* const assets =
      u8"table SUI.DAT GENKA\n"
      u8"row NO=1 SYUR=\"建物\" MEIS=\"牛舎\" SYUT=100000 SYOK=100000 TAI=10 SYUTN=\"平 2.\" SYUTT=1 SENY=100 "
      u8"HAIN=\"平 8.\" BUM1=100\n"
      u8"row NO=2 SYUR=\"建物\" MEIS=\"倉庫\" SYUT=200000 SYOK=200000 TAI=10 SYUTN=\"平 3.\" SYUTT=1 SENY=100 "
      u8"HAIN=\"平 8.\" BUM1=100\n"
      u8"row NO=3 SYUR=\"機械\" MEIS=\"耕運機\" SYUT=300000 SYOK=300000 TAI=10 SYUTN=\"平 4.\" SYUTT=1 SENY=100 "
      u8"HAIN=\"平08.\" BUM1=100\n"
      u8"row NO=4 SYUR=\"種雄豚\" MEIS=\"雄1\" SYUT=50000 SYOK=50000 TAI=4 SYUTN=\"平 6.\" SYUTT=1 SENY=100 "
      u8"HAIN=\"平 8.\" BUM1=100\n"
      u8"row NO=5 SYUR=\"種雌豚\" MEIS=\"雌1\" SYUT=40000 SYOK=40000 TAI=4 SYUTN=\"平 6.\" SYUTT=1 SENY=100 "
      u8"HAIN=\"平 8.\" BUM1=100\n"
      // Not offered: disposed of in a Showa year, in an earlier year, or not at all.
      u8"row NO=6 SYUR=\"建物\" MEIS=\"旧舎\" SYUT=100000 SYOK=100000 TAI=10 SYUTN=\"昭50.\" SYUTT=1 SENY=100 "
      u8"HAIN=\"昭 8.\" BUM1=100\n"
      u8"row NO=7 SYUR=\"建物\" MEIS=\"納屋\" SYUT=100000 SYOK=100000 TAI=10 SYUTN=\"平 1.\" SYUTT=1 SENY=100 "
      u8"HAIN=\"平 7.\" BUM1=100\n"
      u8"row NO=8 SYUR=\"機械\" MEIS=\"田植機\" SYUT=100000 SYOK=100000 TAI=10 SYUTN=\"平 6.\" SYUTT=1 SENY=100 "
      u8"BUM1=100\n";
  std::string answers;
  for (int i = 0; i < 5; ++i) answers += kWithoutCashLine;
  answers += kWithoutCashLine;  // nothing is left to offer: this goes to the ledger
  Dispose(assets, answers);
  std::map<std::string, std::vector<int>> entries;  // heading -> entry numbers of its rows
  for (const std::string& row : Journal("TROFE")) {
    const size_t mid = row.find("MID=");
    const size_t sno = row.find("SNO=");
    entries[row.substr(mid)].push_back(std::stoi(row.substr(sno + 4)));
  }
  std::vector<std::string> headings;
  for (const auto& [h, numbers] : entries) {
    headings.push_back(h);
    EXPECT_EQ(numbers.size(), 4u) << h;
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), numbers[0]), 4) << h;
  }
  std::vector<std::string> want;
  for (const char8_t* h : {u8"処機1", u8"処建1", u8"処建2", u8"処雄1", u8"処雌1"})
    want.push_back("MID=\"" + U8(h) + "\"");
  std::sort(want.begin(), want.end());
  EXPECT_EQ(headings, want);
}

TEST_F(DisposalTest, HeadingRules) {
  struct Case {
    const char8_t* kind;
    int n;
    const char8_t* heading;
  } cases[] = {
      {u8"建物", 1, u8"処建1"},       {u8"機械", 2, u8"処機2"},     {u8"種雄豚", 1, u8"処雄1"},
      {u8"種雌豚", 1, u8"処雌1"},     {u8"種雌豚", 12, u8"処雌12"}, {u8"乳用牛", 3, u8"処乳3"},
      {u8"繁殖和", 1, u8"処繁1"},     {u8"", 2, u8"処2"},
      // Three digits do not fit beside the kind: the number stays whole.
      {u8"建物", 100, u8"処100"},
  };
  for (const Case& c : cases) {
    const std::string h = ledger::DisposalHeading(db::PadBlanks(Sj(c.kind), 6), c.n);
    EXPECT_EQ(h, Sj(c.heading)) << U8(c.kind) << " " << c.n;
    EXPECT_LE(h.size(), 6u);
  }
}

TEST_F(DisposalTest, CancelEndsTheWalkAndASecondRunOverwrites) {
  Dispose(kMachine, "esc\n");
  EXPECT_TRUE(Journal("TROFE").empty());
  EXPECT_EQ(Journal("GENKIN").size(), 3u);
  bool asked = false;
  platform::IdleHookAdd([&] { asked = asked || ScreenShows(u8"すでに処機1は整理記入に登録されています"); });
  Continue(std::string(ledgertest::kDisposalPostingKeys) + "enter\n" + kWithoutCashLine);
  EXPECT_FALSE(asked);
  Continue(std::string(ledgertest::kDisposalPostingKeys) + "enter\n" + WithCashLine(30) + "enter\n");
  EXPECT_TRUE(asked);
  const auto trofe = Journal("TROFE");
  ASSERT_EQ(trofe.size(), 4u);
  EXPECT_EQ(trofe[0], U8(u8"NO=33 SNO=1 MID=\"処機1\""));
  const auto entry = Entry();
  ASSERT_EQ(entry.size(), 4u);
  EXPECT_NE(entry[0].find("SYU=450000"), std::string::npos) << entry[0];
}

TEST_F(DisposalTest, AnAssetWithoutABusinessShareIsPostedWithItsOwnFigures) {
  // After the machine (book value 400 000) comes one used only for the
  // household: price 500 000, 250 000 depreciated to last year.
  const std::u8string two = std::u8string(kMachine) +
                            u8"row NO=4 SYUR=\"機械\" MEIS=\"草刈機\" SYUT=500000 SYOK=500000 TAI=10 SYUTN=\"平 3.\" "
                            u8"SYUTT=1 SENY=0 HAIN=\"平 8.\" BUM1=100\n";
  Dispose(two, kWithoutCashLine + kWithoutCashLine);
  const auto entry = Entry();
  ASSERT_EQ(entry.size(), 8u);
  EXPECT_NE(entry[5].find("NYU=500000"), std::string::npos) << entry[5];
  EXPECT_NE(entry[6].find("SYU=250000"), std::string::npos) << entry[6];
  EXPECT_NE(entry[7].find("SYU=250000"), std::string::npos) << entry[7];
}

TEST_F(DisposalTest, AnEngineErrorLeavesTheJournalAndTheWalkGoesOn) {
  const std::u8string two = std::u8string(kMachine) +
                            u8"row NO=4 SYUR=\"機械\" MEIS=\"田植機\" SYUT=500000 SYOK=500000 TAI=10 SYUTN=\"平 2.\" "
                            u8"SYUTT=1 SENY=100 HAIN=\"平 8.\" BUM1=100\n";
  Build(std::u8string(ledgertest::kDepartments) + ledgertest::kLedgerTables + two + kCashBook);
  Run("");
  bool told = false;
  platform::IdleHookAdd([&] { told = told || ScreenShows(u8"転記できませんでした　エラー番号 61"); });
  platform::FaultInject("RecordInsert", 3, platform::kErrDiskFull);
  Continue(std::string(ledgertest::kDisposalPostingKeys) + "enter\n" + WithCashLine(30) + "enter\n" +
           kWithoutCashLine);
  EXPECT_TRUE(told);
  // The first asset's entry is not there at all; the second's is whole.
  const auto trofe = Journal("TROFE");
  ASSERT_EQ(trofe.size(), 4u);
  for (const std::string& r : trofe) EXPECT_NE(r.find(U8(u8"MID=\"処機2\"")), std::string::npos) << r;
  const auto entry = Entry();
  ASSERT_EQ(entry.size(), 4u);
  EXPECT_EQ(entry[0].substr(0, 6), "NO=33 ");
  EXPECT_NE(entry[1].find("NYU=500000"), std::string::npos) << entry[1];
}

}  // namespace
