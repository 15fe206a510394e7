// The matured animals of the current kind written into the asset ledger as
// GENKA rows, as the asset ledger reads them back.
#include "livestock/yearend.h"
#include "livestock_fixture.h"
#include "ui/window.h"

namespace {

using livestocktest::LivestockTest;
using livestocktest::U8;

// Runs the asset registration by key script and compares the whole GENKA table afterwards, so an
// unwanted row fails a case as surely as a missing one. The case table covers which animals are
// offered, how their rows are numbered and filled, and what each answer does to an asset of the
// same name. The last test reads a written row through the asset ledger's own layout, where a long
// name comes back cut. The fiscal year and the tables must be in place before the keys are played.
const char* const kRegisterKeys = "grph\nkey t\nkey g\n";

struct RegisterCase {
  const char* name;
  int year = 8;
  int kind = 2;
  std::u8string animals;  // DORNUI rows
  std::u8string assets;   // GENKA rows before
  std::string keys;       // after the window opened
  // The complete table, so rows that were there before are listed too; empty means nothing may
  // have been written.
  std::vector<std::u8string> after;  // GENKA in NOIDX order
  // Left null when a case has no text to check, which also skips the extra run.
  const char8_t* shown = nullptr;    // a text of the window, seen before the first answer
};

TEST_F(LivestockTest, MaturedAnimalsBecomeAssets) {
  // The value is the sum of all four amounts and keeps its fraction: 1 + 2 + 3 + 4.5 = 10.5.
  // Numbers start at 2 in an empty ledger and otherwise follow the last one, 5 giving 6. The kind
  // column holds six bytes, so 繁殖和牛 is stored and matched as 繁殖和. The year takes two places, 平12.
  // or 平 8., which is why year 100 is refused. An overwrite replaces value, TAI and date but
  // leaves SYOK, SENY, the shares and the remark.
  const RegisterCase cases[] = {
      {"a two-digit year into an empty ledger, the kind cut to six bytes",
       12,
       2,
       u8"row NO=4 NAM=\"はなこ\" GAM=\"繁殖和牛\" KSIR=1 KMOT=2 SIR=3 MOT=4.5 ONEN=12 OTUK=3\n",
       u8"",
       "enter\n",
       {u8"NO=2 SYUR=\"繁殖和\" MEIS=\"はなこ\" SYUT=10.5 TAI=5 SYUTN=\"平12.\" SYUTT=3"},
       u8"平成 12. 3"},
      {"a one-digit year after the last asset",
       8,
       1,
       u8"row NO=4 NAM=\"ゆき\" GAM=\"乳用牛\" KMOT=150000 SIR=48000 ONEN=8 OTUK=9\n",
       u8"row NO=5 SYUR=\"機械\" MEIS=\"耕運機\" SYUT=300000\n",
       "enter\n",
       {u8"NO=5 SYUR=\"機械\" MEIS=\"耕運機\" SYUT=300000",
        u8"NO=6 SYUR=\"乳用牛\" MEIS=\"ゆき\" SYUT=198000 TAI=6 SYUTN=\"平 8.\" SYUTT=9"},
       u8"No   4"},
      {"animals of another year or still raised are not offered",
       8,
       2,
       u8"row NO=1 NAM=\"去年\" GAM=\"繁殖和牛\" KMOT=5 ONEN=7 OTUK=3\n"
       u8"row NO=2 NAM=\"育成中\" GAM=\"繁殖和牛\" KMOT=5\n"
       u8"row NO=3 NAM=\"別の種類\" GAM=\"乳用牛\" KMOT=5 ONEN=8\n",
       u8"",
       "enter\n",
       {}},
      {"中止 on the second of three",
       8,
       4,
       u8"row NO=1 NAM=\"一\" GAM=\"種雄豚\" KMOT=1 ONEN=8 OTUK=1\n"
       u8"row NO=2 NAM=\"二\" GAM=\"種雄豚\" KMOT=2 ONEN=8 OTUK=2\n"
       u8"row NO=3 NAM=\"三\" GAM=\"種雄豚\" KMOT=3 ONEN=8 OTUK=3\n",
       u8"",
       "enter\nright\nenter\n",
       {u8"NO=2 SYUR=\"種雄豚\" MEIS=\"一\" SYUT=1 TAI=3 SYUTN=\"平 8.\" SYUTT=1"}},
      {"Esc stops at once",
       8,
       3,
       u8"row NO=1 NAM=\"一\" GAM=\"種雌豚\" KMOT=1 ONEN=8 OTUK=1\n",
       u8"",
       "esc\n",
       {}},
      {"a same-named asset of the kind overwritten, its other columns kept",
       8,
       2,
       u8"row NO=4 NAM=\"はなこ\" GAM=\"繁殖和牛\" KMOT=300000 ONEN=8 OTUK=5\n",
       u8"row NO=3 SYUR=\"繁殖和\" MEIS=\"はなこ\" SYUT=1 SYOK=900 TAI=9 SYUTN=\"平 5.\" SYUTT=1 SENY=80 BUM1=60 "
       u8"BUM2=40 BIKOU=\"前の登録\"\n",
       "enter\nenter\n",
       {u8"NO=3 SYUR=\"繁殖和\" MEIS=\"はなこ\" SYUT=300000 SYOK=900 TAI=5 SYUTN=\"平 8.\" SYUTT=5 SENY=80 "
        u8"BIKOU=\"前の登録\" BUM1=60 BUM2=40"}},
      {"a same-named asset left alone on Esc",
       8,
       2,
       u8"row NO=4 NAM=\"はなこ\" GAM=\"繁殖和牛\" KMOT=300000 ONEN=8 OTUK=5\n",
       u8"row NO=3 SYUR=\"繁殖和\" MEIS=\"はなこ\" SYUT=1\n",
       "enter\nesc\n",
       {u8"NO=3 SYUR=\"繁殖和\" MEIS=\"はなこ\" SYUT=1"}},
      {"the same name under another kind is no duplicate",
       8,
       2,
       u8"row NO=4 NAM=\"はなこ\" GAM=\"繁殖和牛\" KMOT=300000 ONEN=8 OTUK=5\n",
       u8"row NO=3 SYUR=\"乳用牛\" MEIS=\"はなこ\" SYUT=1\n",
       "enter\n",
       {u8"NO=3 SYUR=\"乳用牛\" MEIS=\"はなこ\" SYUT=1",
        u8"NO=4 SYUR=\"繁殖和\" MEIS=\"はなこ\" SYUT=300000 TAI=5 SYUTN=\"平 8.\" SYUTT=5"}},
      {"a long name the asset ledger saved back with 25 bytes is found again",
       8,
       2,
       u8"row NO=4 NAM=\"ありがとうございましたはな\" GAM=\"繁殖和牛\" KMOT=7 ONEN=8 OTUK=5\n",
       u8"row NO=3 SYUR=\"繁殖和\" MEIS=\"ありがとうございましたは\\x82\" SYUT=1\n",
       "enter\nenter\n",
       {u8"NO=3 SYUR=\"繁殖和\" MEIS=\"ありがとうございましたはな\" SYUT=7 TAI=5 SYUTN=\"平 8.\" SYUTT=5"}},
      {"a year the era year cannot hold", 100, 2, u8"row NO=4 NAM=\"はな\" GAM=\"繁殖和牛\" ONEN=100\n", u8"", "enter\n", {},
       u8"年度が２桁を超えるため書き込めません"},
  };
  for (const RegisterCase& c : cases) {
    SCOPED_TRACE(c.name);
    Build(u8"table SUI.DAT DORNUI\n" + c.animals + u8"table SUI.DAT GENKA\n" + c.assets);
    // Only animals whose ONEN equals this year are offered, so it has to be set before Start.
    ui::FiscalYearSet(c.year);
    // The text can be seen only while the window waits for its first answer. This run therefore
    // stops there, and everything is built anew for the run that answers.
    if (c.shown) {
      Start(c.kind, kRegisterKeys);
      EXPECT_TRUE(qevtest::ScreenShows(c.shown));
      TearDown();
      SetUp();
      ui::FiscalYearSet(c.year);
      Build(u8"table SUI.DAT DORNUI\n" + c.animals + u8"table SUI.DAT GENKA\n" + c.assets);
    }
    Start(c.kind, kRegisterKeys + c.keys);
    std::vector<std::string> want;
    for (const std::u8string& r : c.after) want.push_back(U(r.c_str()));
    // Read in number order, so the expected rows must be listed by ascending NO.
    EXPECT_EQ(Rows("GENKA", "NOIDX"), want);
    EXPECT_EQ(ui::WindowCount(), 0);
    // Holds for the cancelled and refused cases as well: the table may not stay open.
    EXPECT_FALSE(db::TableIsOpen(livestock::kFileGenka));
    TearDown();
    SetUp();
  }
}

// The name is 13 characters of two bytes, 26 in all, so a 25-byte column cuts the last one in
// half.
TEST_F(LivestockTest, TheAssetLedgerReadsTheFirst25BytesOfTheName) {
  Build(u8"table SUI.DAT DORNUI\n"
        u8"row NO=4 NAM=\"ありがとうございましたはな\" GAM=\"繁殖和牛\" KMOT=7 ONEN=8 OTUK=5\n"
        u8"table SUI.DAT GENKA\n");
  Start(2, std::string(kRegisterKeys) + "enter\n");
  // Clears the engine's state from the livestock run, so that GENKA can be opened under another
  // number and layout.
  db::EngineReset();
  // VARD2 opens GENKA with its own layout.
  db::TableOpen(Sui(), "GENKA", 1, db::kGenkaLayout);
  // Read without a move or a seek, which relies on the opened table standing on its first record;
  // it holds just this one.
  const db::Record r = db::RecordRetrieve(1);
  EXPECT_EQ(r.Str(db::genka::MEIS), platform::Sj(u8"ありがとうございましたは") + "\x82");
  // The key drops the lone lead byte \x82 and keeps the 12 whole characters. That is how a name
  // saved back by the asset ledger is still recognised as the same animal.
  EXPECT_EQ(livestock::AssetNameKey(r.Str(db::genka::MEIS)), platform::Sj(u8"ありがとうございましたは"));
  EXPECT_EQ(r.Str(db::genka::SYUTN), platform::Sj(u8"平 8."));
  db::FileClose();
}

}  // namespace
