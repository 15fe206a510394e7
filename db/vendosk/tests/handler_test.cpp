// The upgrade's error handler by error number: what it tells, the key it
// asks for, whether the operation is tried again or the upgrade ends, and
// the two tables it may make anew.
#include "vendosk_fixture.h"

namespace vendosktest {
namespace {

// Every case starts from a QEV.DER that names the data directory, so the scripts confirm a path
// and type none.
class HandlerTest : public VendoskTest {
 protected:
  void SetUp() override {
    VendoskTest::SetUp();
    DerOnData();
  }
  // True when each upgrade table has as many stored indexes as its definition lists. Numbers are
  // compared, not names or columns; a table whose indexes were cut short by an error makes it
  // false.
  static bool Complete() {
    for (const std::string& table : kUpgradeTableNames) {
      const db::TableDef& def = *db::TableDefFind(table);
      if (db::StoredIndexes(std::string(kData) + def.dbFile, table).size() != def.indexes.size()) return false;
    }
    return true;
  }
};

// Raises one error per case at a chosen call, then checks the screen that told it, how the run
// ended and whether the indexes were finished.
TEST_F(HandlerTest, EachErrorIsToldAndRetriedOrEndsTheUpgrade) {
  const std::string retry = U(u8"実行　１　　　中止　２　　入力して下さい");
  struct Case {
    const char* name;
    const char* operation;
    // k picks which call of the operation fails: "IndexCreate", 5 lets four indexes be made first.
    // number is the error raised there.
    int k, number;
    int row;
    const char8_t* message;  // at (row, 5)
    const char* answer;      // the key given to the question
    bool retried;
    int status;  // when it ended
  } const cases[] = {
      {"device", "TableOpen", 3, 68, 23, u8"デバイスが準備されていません", "key 1", true, 0},
      {"write protection", "IndexCreate", 1, 70, 23, u8"ファイル、デスクが書込み禁止です", "key 1", true, 0},
      {"disk not ready", "IndexCreate", 2, 71, 23, u8"ディスクが準備されていません", "key 1", true, 0},
      {"disk error", "FileClose", 1, 72, 23, u8"ディスクが異常です", "key 1", true, 0},
      {"damaged", "IndexCreate", 5, 88, 23, u8"データベースの修復が必要です", "key 1", true, 0},
      {"reading QEV.DER", "LineInput", 1, 72, 23, u8"ディスクが異常です", "key 1", true, 0},
      {"stopped", "IndexCreate", 1, 70, 23, u8"ファイル、デスクが書込み禁止です", "key 2", false, 0},
      {"stopped by another key", "IndexCreate", 1, 70, 23, u8"ファイル、デスクが書込み禁止です", "enter", false, 0},
      {"no engine", "IndexCreate", 1, 73, 23, u8"PROISAMD.EXE が常駐していません 終了します 何かキーを押して下さい",
       "enter", false, 1},
      {"anything else", "TableOpen", 1, 61, 24, u8"予期しないエラーです　終了します　何かキーを押して下さい", "enter",
       false, 1},
      {"in the review", "StoredLayout", 1, 57, 24, u8"予期しないエラーです　終了します　何かキーを押して下さい",
       "enter", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The engine lets go of the files before they are removed. Books built anew keep the indexes
    // of one case from making Complete() true in the next.
    db::EngineReset();
    for (const char* f : {"SUI.DAT", "TOU.DAT"}) std::filesystem::remove(dir_ / "DATA" / f);
    Build(std::u8string(kFirstVersion));
    waits_.clear();
    WatchWaits();
    platform::FaultInject(c.operation, c.k, c.number);
    // QEV.DER is read before the path is shown for confirmation, so a failing LineInput comes
    // after the first key; the other faults come after the second.
    const std::string before = c.operation == std::string("LineInput") ? "key 1\n" : "key 1\nkey 1\n";
    // The scripts behind the answer feed a run that goes on after a retry; a run that ends leaves
    // them unread.
    const Outcome o = Upgrade(before + c.answer + "\n" + kUpgradeKeys + kUpgradeKeys);
    // Without this a case whose fault never fired could look like a successful retry.
    EXPECT_EQ(platform::FaultsRaised(), 1);
    platform::FaultClear();
    const auto* screen = ScreenWith(c.row, 5, U(c.message));
    ASSERT_NE(screen, nullptr);
    // Rows count from 1 and the vector from 0, so [23] is row 24; the four blanks put the text at
    // column 5. Errors that end with status 1 ask no run-or-stop question.
    if (c.retried || c.status == 0) {
      EXPECT_EQ((*screen)[23], "    " + retry);
    }
    if (c.number == 61 || c.number == 57) {
      EXPECT_EQ((*screen)[24], "     " + std::to_string(c.number) + U(u8" エラーコード"));
    }
    if (c.number == 73) {
      EXPECT_EQ((*screen)[17], "");
    }
    if (c.retried) {
      EXPECT_EQ(o.end, End::Chain);
      EXPECT_TRUE(Complete());
    } else {
      EXPECT_EQ(o.end, End::ProgramEnd);
      // Stopping by choice gives status 0, an error that cannot be retried gives 1.
      EXPECT_EQ(o.status, c.status);
      EXPECT_FALSE(AnyFileOpen());
      EXPECT_EQ(Complete(), c.operation == std::string("StoredLayout"));  // the review comes after the indexes
    }
    ProgramRestart();
  }
}

// Tables whose stored columns are not the current ones.
TEST_F(HandlerTest, OnlyTheFruitTreesAndTheTemplatesAreMadeAnewAndEachOnce) {
  struct Case {
    const char* name;
    const char8_t* table;  // the fixture's own layout, one row
    const char* layoutName;
    // The number expected on row 25 when the upgrade ends. For "fruit trees failing again" it is
    // that of the second, injected error.
    int number;
    const char8_t* told23;  // at (23,5); nullptr: the unexpected error
    const char8_t* told24;
    bool failAgain;  // the open after the deletion fails once more
  } const cases[] = {
      {"fruit trees, other columns", u8"table SUI.DAT DORNUIWIMPA columns NO:i16 SYU:s12\nrow NO=1 SYU=\"りんご\"\n",
       "DORNUIWIMPA", 84, u8"テーブルの列の型が違います新たに作り直します 何かキーを押して下さい",
       u8"育成果樹のデータが消えます新たに作り直して下さい", false},
      {"fruit trees, another type", nullptr, "DORNUIWIMPA", 13,
       u8"テーブルの列の型が違います新たに作り直します 何かキーを押して下さい",
       u8"育成果樹のデータが消えます新たに作り直して下さい", false},
      {"templates, other columns", u8"table SUI.DAT KANTAN2 columns NO:i16 KAM:s3\nrow NO=1 KAM=\"640\"\n", "KANTAN2",
       84, u8"簡単入力が変りました。現在の登録は削除します。", u8"f.4で登録し直してください  何かキーを押してください",
       false},
      {"labour hours: not made anew", u8"table SUI.DAT ROUDOU columns NO:i16 HOURS:i16\nrow NO=1 HOURS=1200\n",
       "ROUDOU", 84, nullptr, nullptr, false},
      {"fruit trees failing again", u8"table SUI.DAT DORNUIWIMPA columns NO:i16\nrow NO=1\n", "DORNUIWIMPA", 13,
       u8"テーブルの列の型が違います新たに作り直します 何かキーを押して下さい",
       u8"育成果樹のデータが消えます新たに作り直して下さい", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db::EngineReset();
    for (const char* f : {"SUI.DAT", "TOU.DAT"}) std::filesystem::remove(dir_ / "DATA" / f);
    // DORNUIWIMPA with every current column, NO of 32 bits.
    const std::u8string table =
        c.table ? std::u8string(c.table)
                : std::u8string(u8"table SUI.DAT DORNUIWIMPA columns NO:i32 BUM:i16 SYU:s12 HIN:s12 MEN:money UEG:s2 "
                                u8"UENEN:i16 UETUK:i16 SYG:s2 SYNEN:i16 SYTUK:i16 KUR:money NAEG:money HIRY:money "
                                u8"NOUY:money HANB:money SYUN:money NENAI:money KURI:money\nrow NO=1\n");
    Build(std::u8string(kFirstVersion) + table);
    // Taken before the run, to prove that a table not made anew keeps its layout and rows.
    const std::string before = Dump(Sui(), c.layoutName);
    waits_.clear();
    WatchWaits();
    // The fault is armed at the moment of the deletion, so it hits the next TableOpen, the one
    // that should make the table anew. Armed earlier, it would hit an open before the deletion.
    if (c.failAgain)
      platform::FaultPointWatch([](const char* op) {
        if (std::string(op) == "TableDelete") platform::FaultInject("TableOpen", 1, platform::kErrTypeMismatch);
      });
    // The first two keys start the upgrade and confirm the path; enter answers the notice about
    // the table.
    const Outcome o = Upgrade(std::string("key 1\nkey 1\nenter\n") + kUpgradeKeys + kUpgradeKeys);
    platform::FaultClear();
    const db::TableDef& def = *db::TableDefFind(c.layoutName);
    if (c.told23) {
      const auto* screen = ScreenWith(23, 5, U(c.told23));
      ASSERT_NE(screen, nullptr);
      EXPECT_EQ((*screen)[23], "    " + U(c.told24));
      EXPECT_EQ((*screen)[17], "");
    }
    // The old row is gone and the column count is the current one, so the table was really
    // replaced, and the upgrade then went on to finish all indexes.
    if (c.told23 && !c.failAgain) {
      EXPECT_EQ(o.end, End::Chain);
      EXPECT_TRUE(Rows(Sui(), c.layoutName).empty());  // the warned loss
      EXPECT_EQ(db::StoredLayout(Sui(), c.layoutName).size(), def.layout->size());
      EXPECT_TRUE(Complete());
    } else {
      const std::string number = std::to_string(c.number);
      // An ended run shows the number with a blank before it, as in " 84 エラーコード".
      const auto* screen = ScreenWith(25, 5, " " + number + U(u8" エラーコード"));
      ASSERT_NE(screen, nullptr);
      EXPECT_EQ(o.end, End::ProgramEnd);
      EXPECT_EQ(o.status, 1);
      // When the second open fails the deletion has already happened, so the old contents cannot
      // be asked for.
      if (!c.failAgain) {
        EXPECT_EQ(Dump(Sui(), c.layoutName), before);  // nothing deleted
      }
    }
    ProgramRestart();
  }
}

}  // namespace
}  // namespace vendosktest
