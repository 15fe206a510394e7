// The totals follow the page: after every step of a scripted session
// (amounts, maturity years and months typed, scrolls both ways past rows
// that were never saved, deletes on and off the page) the subtotals equal
// the kind's rows in the table up to the page's last row, and the
// brought-forward totals the rows before the page.
#include <functional>

#include "base/format.h"
#include "livestock_fixture.h"

namespace {

using livestocktest::LivestockTest;
using livestocktest::U8;

constexpr int kCheckFile = 20;

// Twelve 繁殖和牛 (NO 1-12) between rows of other kinds.
std::u8string Herd() {
  std::u8string s = u8"table SUI.DAT DORNUI\n";
  for (int n = 1; n <= 12; ++n) {
    const std::string no = std::to_string(n);
    s += u8"row NO=" + U8(no) + u8" NAM=\"和" + U8(no) + u8"\" GAM=\"繁殖和牛\" KMOT=" + U8(std::to_string(10000 * n)) +
         u8" SIR=" + U8(std::to_string(100 * n)) + (n % 4 == 0 ? u8" ONEN=7 OTUK=3" : u8"") + u8"\n";
    s += u8"row NO=" + U8(std::to_string(100 + n)) + u8" NAM=\"乳" + U8(no) + u8"\" GAM=\"" +
         (n % 2 ? u8"乳用牛" : u8"種雄豚") + u8"\" MOT=777\n";
  }
  return s;
}

class InvariantTest : public LivestockTest {
 protected:
  // The first row of the current kind after the page.
  int KindRowAfterPage() {
    db::TableOpen(Sui(), "DORNUI", kCheckFile, db::kDornuiLayout);
    db::IndexSet(kCheckFile, "GAMIDX");
    db::SeekGreater(kCheckFile, {L().kind, SlotNo(9)});
    const db::Record r = db::RecordRetrieve(kCheckFile);
    db::FileClose(kCheckFile);
    EXPECT_EQ(r.Str(db::dornui::GAM), L().kind);
    return r.I16(db::dornui::NO);
  }

  // The kind's rows read from the table: before slot 1, and up to slot 9.
  void ExpectTotalsFromTheTable(const std::string& step) {
    SCOPED_TRACE(step);
    const livestock::LivestockState& g = L();
    const int16_t first = SlotNo(1), last = SlotNo(9);
    for (int s = 2; s <= 9; ++s) ASSERT_LT(SlotNo(s - 1), SlotNo(s)) << "the page is in number order";
    livestock::Totals before{}, upTo{};
    db::TableOpen(Sui(), "DORNUI", kCheckFile, db::kDornuiLayout);
    db::IndexSet(kCheckFile, "GAMIDX");
    for (db::MoveFirst(kCheckFile); !db::TableEof(kCheckFile); db::MoveNext(kCheckFile)) {
      const db::Record r = db::RecordRetrieve(kCheckFile);
      if (r.Str(db::dornui::GAM) != g.kind) continue;
      const int16_t no = r.I16(db::dornui::NO);
      if (no < first) livestock::TotalsAdd(before, livestock::RowTotals(r));
      if (no <= last) livestock::TotalsAdd(upTo, livestock::RowTotals(r));
    }
    db::FileClose(kCheckFile);
    EXPECT_EQ(g.E, before);
    EXPECT_EQ(g.S, upTo);
    // And the screen shows them.
    EXPECT_EQ(Cells(24, 39, 7), base::UsingField("#######", upTo[livestock::kCarried]));
    EXPECT_EQ(Cells(5, 67, 7), base::UsingField("#######", before[livestock::kMaturedValue]));
  }
};

TEST_F(InvariantTest, TotalsStayTheTablesOverAScriptedSession) {
  Build(Herd());
  ASSERT_EQ(Start(2).end, End::ScriptUsedUp);
  ExpectTotalsFromTheTable("loaded");
  struct Step {
    const char* name;
    std::function<std::string()> keys;
  };
  const auto times = [](const char* key, int n) {
    std::string k;
    for (int i = 0; i < n; ++i) k += std::string(key) + "\n";
    return k;
  };
  const auto keys = [](std::string k) { return [k] { return k; }; };
  const auto deleteRow = [](std::function<int()> no) {
    return [no] { return "f3\ntext " + std::to_string(no()) + "\nenter\nenter\n"; };
  };
  const Step steps[] = {
      {"a stock cost typed on the top row", keys(times("right", 10) + "text 5000\nenter\n")},
      {"a maturity year typed", keys(times("left", 5) + "text 8\nenter\n")},
      {"the year taken away again", keys("left\ntext 0\nenter\n")},
      {"a month alone", keys("text 6\nenter\n")},
      {"scrolled up past the top", keys(times("up", 3))},
      {"scrolled up at the kind's first row", keys(times("up", 5))},
      {"an amount on the first row", keys("text 250\nenter\n")},
      {"down to the bottom and on into new rows", keys(times("down", 13))},
      {"a row typed at the bottom", keys(times("left", 11) + U(u8"text 新\nenter\n") + times("right", 10) +
                                          "text 900\nenter\n")},
      {"down past the rows never saved", keys(times("down", 2))},
      {"up again over them", keys(times("up", 12))},
      {"a row on the page deleted", deleteRow([] { return SlotNo(5); })},
      {"a row before the page deleted", deleteRow([] { return 1; })},
      {"a row of another kind deleted", deleteRow([] { return 103; })},
      {"a row after the page deleted", deleteRow([this] { return KindRowAfterPage(); })},
      {"down to the end once more", keys(times("down", 12))},
  };
  for (const Step& s : steps) {
    Continue(s.keys());
    ExpectTotalsFromTheTable(s.name);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
