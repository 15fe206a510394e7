// The journal index repair: the indexes it removes and lists, the paths it
// refuses, its end, and its error handler.
#include "vendosk_fixture.h"

namespace vendosktest {
namespace {

// The nine indexes as the repair shows them.
const char* const kShown[] = {"PRNIDX", "TUKIDX", "BUMIDX", "KAMIDX", "BIKIDX", "TEKIDX", "CHKIDX", "BUIDX", "kodidx"};

// Each case builds a journal with a chosen set of indexes, runs the repair by a key script and
// compares the stored indexes and the screens kept at each key wait.
class RepairTest : public VendoskTest {
 protected:
  // A journal with NOIDX and those of the nine that `present` names.
  void Books(const std::vector<std::string>& present) {
    db::EngineReset();
    for (const char* f : {"SUI.DAT", "TOU.DAT"}) std::filesystem::remove(dir_ / "DATA" / f);
    std::string text = "table TOU.DAT GENKIN\nindex NOIDX NO\n";
    // CHKIDX is added by hand to the indexes that the books outside define, since the repair
    // removes it too.
    std::vector<db::IndexDef> outside = db::GenkinOutsideIndexes();
    outside.push_back({"CHKIDX", false, {"KAM"}});
    for (const db::IndexDef& i : outside) {
      bool wanted = false;
      for (const std::string& p : present) wanted = wanted || db::NameEquals(p, i.name);
      if (!wanted) continue;
      text += "index " + i.name;
      for (const std::string& c : i.columns) text += " " + c;
      text += "\n";
    }
    // One row, so that a test can see that removing indexes leaves the journal's data alone.
    text += "row NO=5 TUK=4 HIN=1 KAM=\"640\" SYU=3000\n";
    Build(std::u8string(text.begin(), text.end()));
  }
  // Names are upper-cased so that a comparison does not depend on the spelling in the file, as
  // with kodidx.
  static std::vector<std::string> JournalIndexes() {
    std::vector<std::string> names;
    for (const db::IndexDef& i : db::StoredIndexes(Tou(), "GENKIN")) names.push_back(db::NameUpper(i.name));
    return names;
  }
  // The expected line of the listing; its four leading blanks put the text at column 5.
  static std::string Listed(const char* name, bool removed) {
    return U(u8"    TOU.DATの　") + name + U(removed ? u8"　を削除しました" : u8"　は設定してありません");
  }
};

// Runs the repair on none, three and nine of the indexes. The outcome in the file is the same each
// time, NOIDX alone; the listing and its colours tell the cases apart.
TEST_F(RepairTest, EveryIndexIsRemovedOrToldMissingWithinTheScrollingLines) {
  struct Case {
    const char* name;
    std::vector<std::string> present;
  } const cases[] = {
      {"none", {}},
      {"three", {"PRNIDX", "CHKIDX", "kodidx"}},
      {"all nine", {"PRNIDX", "TUKIDX", "BUMIDX", "KAMIDX", "BIKIDX", "TEKIDX", "CHKIDX", "BUIDX", "kodidx"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Books(c.present);
    DerOnData();
    waits_.clear();
    WatchWaits();
    // The first enter starts the repair, the second answers the wait at its end.
    const Outcome o = Repair("enter\nenter\n");
    EXPECT_EQ(o.end, End::Chain);
    EXPECT_EQ(JournalIndexes(), std::vector<std::string>{"NOIDX"});
    EXPECT_EQ(Rows(Tou(), "GENKIN").size(), 1u);
    // Each index takes two lines, so the last seven stand on the odd rows.
    ASSERT_FALSE(waits_.empty());
    // The screen at the last key wait, when the listing is complete.
    const std::vector<std::string>& last = waits_.back();
    // k counts the indexes from 1. The third, BUMIDX, stands on row 5 + 2 * 0 = 5 and the ninth,
    // kodidx, on 5 + 2 * 6 = 17; the first two have scrolled away.
    for (int k = 3; k <= 9; ++k) {
      const char* shown = kShown[k - 1];
      bool removed = false;
      // Compared letter by letter, so the names in present must be spelled as in kShown.
      for (const std::string& p : c.present) removed = removed || p == shown;
      const int row = 5 + 2 * (k - 3);
      EXPECT_EQ(last[size_t(row - 1)], Listed(shown, removed)) << row;
      // The row under each entry is empty, except row 18 under the last, which holds the closing
      // message.
      EXPECT_EQ(last[size_t(row)], row + 1 == 18 ? U(u8"    終了します。ＱＥＶ を起動して下さい") : "") << row + 1;
      // Removals in colour 5 (cyan), missing ones in 7.
      EXPECT_EQ(platform::TextRowAttrs(row).substr(4, 1), removed ? "c" : "w") << row;
    }
    // Rows 1 and 4 still hold the heading after the scrolling, so they lie outside the text
    // window.
    EXPECT_EQ(last[0], U(u8"                   TOU.DAT のＰＲＮＩＤＸ  削除システム"));
    EXPECT_EQ(last[3], U(u8"    ＱＥＶのデータファイルでインデックスが残っているためにデータファイルが"));
    ProgramRestart();
  }
}

// Esc has two meanings here: at the start it still hands over to the main menu with nothing
// removed, at the refused path it ends the program. The second case also types blanks around the
// path, which must not matter.
TEST_F(RepairTest, PathsAndTheEnd) {
  struct Case {
    const char* name;
    bool der, mainMenu;
    std::string script;
    End end;
    bool refused, removed;
  } const cases[] = {
      {"no final backslash, then Esc", false, true, "enter\ntext C:\\DATA\nenter\nesc\n", End::ProgramEnd, true, false},
      {"no final backslash, then again", false, true,
       "enter\ntext C:\\DATA\nenter\nenter\ntext   C:\\DATA\\  \nenter\nenter\n", End::Chain, true, true},
      {"Esc at the start", true, true, "esc\n", End::Chain, false, false},
      {"no QEV.EXE", true, false, "enter\nenter\n", End::ProgramEnd, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Books({"PRNIDX"});
    std::filesystem::remove(dir_ / "QEV.DER");
    if (c.der) DerOnData();
    if (!c.mainMenu) std::filesystem::remove(dir_ / "QEV.EXE");
    // Listed after QEV.DER and QEV.EXE are arranged for the case, so a difference later can only
    // come from the run.
    std::vector<std::string> filesBefore;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir_)) filesBefore.push_back(e.path());
    waits_.clear();
    WatchWaits();
    const Outcome o = Repair(c.script);
    EXPECT_EQ(o.end, c.end);
    if (o.end == End::ProgramEnd) {
      EXPECT_EQ(o.status, 0);
    }
    EXPECT_EQ(ScreenWith(18, 4, U(u8"間違いです再度フルパスの入力（ディレクトリーでは最後に \\マークを）")) != nullptr,
              c.refused);
    if (c.refused) {
      EXPECT_NE(ScreenWith(20, 4, U(u8"中止－ＥＳＣ 　   実行－リターン")), nullptr);
    }
    // One index left is NOIDX alone; two means PRNIDX is still there.
    EXPECT_EQ(JournalIndexes().size(), c.removed ? 1u : 2u);
    if (!c.mainMenu) {
      EXPECT_EQ(Text(20), U(u8"    QEV.EXEファイルがない。ＤＯＳに帰ります"));
    }
    std::vector<std::string> filesAfter;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir_)) filesAfter.push_back(e.path());
    EXPECT_EQ(filesAfter, filesBefore);  // nothing made where a path pointed
    EXPECT_FALSE(AnyFileOpen());
    ProgramRestart();
    // Puts the main menu program back for the next case, since a case may have removed it.
    ProgramFile(platform::kMainMenuProgram);
  }
}

// Raises one error per case and checks its message, then either a complete removal after the retry
// or an early end with indexes left over.
TEST_F(RepairTest, ErrorsAreToldThenRetriedFromTheDirectoryOrEndTheRepair) {
  struct Case {
    const char* name;
    const char* operation;
    // k is the call that fails. With "IndexDrop", 2 the first removal is already committed, so the
    // retry finds PRNIDX missing and must still remove TUKIDX.
    int k, number;
    const char8_t* message;  // at (18,5), in colour 5
    const char* answer;
    bool retried, mainMenu;
    End end;
    int status;
  } const cases[] = {
      {"write protection", "IndexDrop", 1, 70, u8"ファイル、ディスクが書込み禁止です", "enter", true, true, End::Chain, 0},
      {"write protection, Esc", "IndexDrop", 1, 70, u8"ファイル、ディスクが書込み禁止です", "esc", false, true,
       End::Chain, 0},
      {"disk not ready", "TableOpen", 1, 71, u8"ドライブ、ディスクが準備されておりません", "key x", true, true, End::Chain,
       0},
      {"device", "IndexDrop", 2, 68, u8"ドライブ、ディスクが準備されておりません", "enter", true, true, End::Chain, 0},
      {"reading QEV.DER", "LineInput", 1, 70, u8"ファイル、ディスクが書込み禁止です", "enter", true, true, End::Chain,
       0},
      {"no engine", "IndexDrop", 1, 73, u8"PROISAMD.EXE が常駐しておりません。常駐して下さい", "enter", false, true,
       End::Chain, 0},
      {"damaged", "IndexDrop", 1, 88, u8"データファイルに問題があります。ＱＥＶメインで修復措置をして下さい", "enter",
       false, true, End::Chain, 0},
      {"anything else", "IndexDrop", 1, 61, u8"予期しないエラーです 61", "enter", false, true, End::Chain, 0},
      {"anything else, no QEV.EXE", "IndexDrop", 1, 61, u8"予期しないエラーです 61", "enter", false, false,
       End::ProgramEnd, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // These two come first in the order of removal, so the first two IndexDrop calls fall on
    // indexes that exist.
    Books({"PRNIDX", "TUKIDX"});
    DerOnData();
    if (!c.mainMenu) std::filesystem::remove(dir_ / "QEV.EXE");
    waits_.clear();
    WatchWaits();
    platform::FaultInject(c.operation, c.k, c.number);
    // Enter starts the repair, the answer goes to the error message, and the last enter serves the
    // end of a retried run.
    const Outcome o = Repair(std::string("enter\n") + c.answer + "\nenter\n");
    platform::FaultClear();
    const auto* screen = ScreenWith(18, 5, U(c.message));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(o.end, c.end);
    // Of the cases here, the one without QEV.EXE ends the program itself, and there the error
    // shows as status 1; a hand-over has no status to check.
    if (o.end == End::ProgramEnd) {
      EXPECT_EQ(o.status, c.status);
    }
    if (c.retried) {
      EXPECT_EQ(JournalIndexes(), std::vector<std::string>{"NOIDX"});
    } else {
      // More than NOIDX remains, since the repair ended at the failed removal and did not go on to
      // the others.
      EXPECT_GT(JournalIndexes().size(), 1u);
    }
    EXPECT_FALSE(AnyFileOpen());
    ProgramRestart();
    ProgramFile(platform::kMainMenuProgram);
  }
}

}  // namespace
}  // namespace vendosktest
