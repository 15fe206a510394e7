// The upgrade on a data set of the first version and on one upgraded
// before: the tables and indexes it leaves, the messages of each index, the
// name corrections and the review of account 014.
#include <algorithm>

#include "vendosk_fixture.h"

namespace vendosktest {
namespace {

// An index list as text: name, uniqueness and columns, names in upper case.
std::string IndexesText(const std::vector<db::IndexDef>& indexes) {
  std::string s;
  for (const db::IndexDef& i : indexes) {
    s += db::NameUpper(i.name) + (i.unique ? " unique" : "");
    for (const std::string& c : i.columns) s += " " + db::NameUpper(c);
    s += "; ";
  }
  return s;
}

std::vector<std::string> U8s(std::initializer_list<const char8_t*> lines) {
  std::vector<std::string> v;
  for (const char8_t* l : lines) v.push_back(U8(l));
  return v;
}

// Old names where the corrections look for them.
const char8_t* const kOldNames =
    u8"table SUI.DAT sikinguri\n"
    u8"row NENNO=1 KOD=\"000\" KAM=\"現金 預金\" JNO=1 KIN=1\n"
    u8"row NENNO=1 KOD=\"000\" KAM=\"現金 貯金\" JNO=2 KIN=2\n"
    u8"row NENNO=1 KOD=\"000\" KAM=\"現金 預金\" JNO=3 KIN=3\n"
    u8"row NENNO=2 KOD=\"000\" KAM=\"現金 預金\" JNO=4 KIN=4\n"
    u8"row NENNO=2 KOD=\"310\" KAM=\"減価償却累計取崩\" JNO=5\n"
    u8"row NENNO=2 KOD=\"310\" KAM=\"累計残高\" JNO=6\n"
    u8"row NENNO=1 KOD=\"320\" KAM=\"減価償却積立分\" JNO=7\n"
    u8"row NENNO=1 KOD=\"790\" KAM=\"原価償却費\" JNO=8 KIN=0,80\n"
    u8"row NENNO=1 KOD=\"940\" KAM=\"期間外利息\" JNO=9\n"
    u8"row NENNO=1 KOD=\"500\" KAM=\"運用の部\" JNO=10\n"
    u8"table TOU.DAT NOVARTAISYAKU\n"
    u8"row KOD=\"790\" KAR=100 KAM=\"原価償却費\"\n"
    u8"row KOD=\"940\" KAS=5 KAM=\"期間外利息\"\n"
    u8"table SUI.DAT KYUNENTOROKU\n"
    u8"row KYUNO=1 NO=1 NEN=6 KOD=\"790\" KAM=\"原価償却費\" KIN=10\n"
    u8"row KYUNO=2 NO=1 NEN=6 KOD=\"790\" KAM=\"償却費\" KIN=20\n"
    u8"row KYUNO=3 NO=1 NEN=7 KOD=\"790\" KAM=\"原価償却費\" KIN=30\n"
    u8"row KYUNO=1 NO=2 NEN=6 KOD=\"791\" KAM=\"原価償却費\" KIN=40\n"
    u8"row KYUNO=1 NO=3 NEN=6 KOD=\"940\" KAM=\"期間外利息\" KIN=50\n";

class UpgradeTest : public VendoskTest {
 protected:
  void SetUp() override {
    VendoskTest::SetUp();
    DerOnData();
  }
};

TEST_F(UpgradeTest, AFirstRunMakesEveryTableAndIndexAndLeavesTheNamesAlone) {
  Build(std::u8string(kFirstVersion) + kOldNames);
  const auto opening = Rows(Tou(), "NOVARTAISYAKU"), balances = Rows(Sui(), "KYUNENTOROKU");
  const auto cash = Rows(Sui(), "sikinguri"), journal = Rows(Tou(), "GENKIN");
  WatchWaits();
  const Outcome o = Upgrade(kUpgradeKeys);
  EXPECT_EQ(o.end, End::Chain);
  for (const std::string& table : kUpgradeTableNames) {
    SCOPED_TRACE(table);
    const db::TableDef& def = *db::TableDefFind(table);
    EXPECT_EQ(IndexesText(db::StoredIndexes(std::string(kData) + def.dbFile, table)), IndexesText(def.indexes));
    EXPECT_EQ(db::StoredLayout(std::string(kData) + def.dbFile, table).size(), def.layout->size());
  }
  EXPECT_EQ(Rows(Tou(), "NOVARTAISYAKU"), opening);
  EXPECT_EQ(Rows(Sui(), "KYUNENTOROKU"), balances);
  EXPECT_EQ(Rows(Sui(), "sikinguri"), cash);
  EXPECT_EQ(Rows(Tou(), "GENKIN"), journal);
  EXPECT_EQ(platform::DataPath(), kData);
  ASSERT_FALSE(waits_.empty());
  const std::vector<std::string>& last = waits_.back();
  EXPECT_EQ(last[17], U(u8"       テーブルおよびＩＮＤＥＸを作成しました"));
  EXPECT_EQ(last[19], U(u8"    Ｖｅｒ．０５が使用できます　終了します 何かキーを押して下さい"));
  EXPECT_EQ(last[0], U(u8"    ＱＥＶ農業簿記　Ｖｅｒ．０５"));
  for (int row : {9, 10, 11, 12, 23, 24}) EXPECT_EQ(last[size_t(row - 1)], "") << row;
}

TEST_F(UpgradeTest, ASecondRunTellsEveryIndexAndCorrectsTheNames) {
  Build(std::u8string(kFirstVersion) + kUpgradeTables + kOldNames);
  // Each message as it stands when the next operation starts, then wiped,
  // so that a message repeated for the next index is seen again.
  std::vector<std::string> told;
  platform::FaultPointWatch([&](const char*) {
    const std::string row = Text(23);
    if (row.find(U(u8"すでに")) == std::string::npos) return;
    told.push_back(row);
    for (int c = 1; c <= 80; ++c) platform::TextCellSet(23, c, ' ', platform::TextAttr(23, c));
  });
  const Outcome o = Upgrade(kUpgradeKeys);
  platform::FaultClear();
  EXPECT_EQ(o.end, End::Chain);
  std::vector<std::string> want;
  for (const char* name : {"bukatbl", "tebitbl", "WIMPATBL NOIDX", "WIMPATBL BUMIDX", "ROUTBL", "KISYUTBL",
                           "KEIEITBL", "tanatbl", "tanatbl", "tanatbl", "tanatbl", "kingritbl", "kingritbl",
                           "kingritbl", "kingritbl", "kingritbl", "MURVELTBL NOIDX", "EINOTBL NENIDX", "kamIDX",
                           "NOIDX"})
    want.push_back(U(u8"    すでに") + name + U(u8"のＩＮＤＥＸが作成されています"));
  EXPECT_EQ(told, want);

  // In the cash flow's section 1 the line after the renamed one goes, the
  // one before stays; section 2 had no rename and keeps its line.
  EXPECT_EQ(Rows(Sui(), "sikinguri", "NOIDX"),
            U8s({u8"NENNO=1 KOD=\"000\" KAM=\"現金 預金\" JNO=1 KIN=1",
                 u8"NENNO=1 KOD=\"000\" KAM=\"現金 預金\" JNO=2 KIN=2",
                 u8"NENNO=1 KOD=\"790\" KAM=\"減価償却費\" JNO=8 KIN=0,80",
                 u8"NENNO=1 KOD=\"940\" KAM=\"期間外利益\" JNO=9", u8"NENNO=1 KOD=\"500\" KAM=\"運用の部\" JNO=10",
                 u8"NENNO=2 KOD=\"000\" KAM=\"現金 預金\" JNO=4 KIN=4"}));
  EXPECT_EQ(Rows(Tou(), "NOVARTAISYAKU", "NOIDX"),
            U8s({u8"KOD=\"000\" KAR=50000 KAM=\"現金\"", u8"KOD=\"790\" KAR=100 KAM=\"減価償却費\"",
                 u8"KOD=\"940\" KAS=5 KAM=\"期間外利益\""}));
  // Every row of 790 with the old name, past one with another; not 791.
  EXPECT_EQ(Rows(Sui(), "KYUNENTOROKU", "KODIDX"),
            U8s({u8"KYUNO=1 NO=1 NEN=7 KOD=\"000\" KAM=\"現金\" KIN=50000",
                 u8"KYUNO=1 NO=1 NEN=6 KOD=\"790\" KAM=\"減価償却費\" KIN=10",
                 u8"KYUNO=2 NO=1 NEN=6 KOD=\"790\" KAM=\"償却費\" KIN=20",
                 u8"KYUNO=3 NO=1 NEN=7 KOD=\"790\" KAM=\"減価償却費\" KIN=30",
                 u8"KYUNO=1 NO=2 NEN=6 KOD=\"791\" KAM=\"原価償却費\" KIN=40",
                 u8"KYUNO=1 NO=3 NEN=6 KOD=\"940\" KAM=\"期間外利益\" KIN=50"}));
}

// The review's screens, each at the key it waits for.
TEST_F(UpgradeTest, TheReviewOf014ShowsWhereTheAccountIsUsed) {
  struct Case {
    const char* name;
    const char8_t* opening;  // NOVARTAISYAKU rows
    const char8_t* journal;  // GENKIN rows
    std::vector<std::vector<std::string>> screens;  // rows 13-20 at each of the review's keys
  };
  // Row 18 keeps the end of the longest block name's line before it.
  const std::string block = U(u8"    kantbl作成中　フロッピーは抜かないで下さい い");
  const std::string used = U(u8"に　014　があります。必ずチェック修正して下さい");
  const std::string key = U(u8"なにかキーを押して下さい");
  const std::vector<std::string> told = {
      U(u8"    ０４１のバージョンより普通３貯金出納簿(014)が追加されました"),
      U(u8"    勘定科目014を仕分け（含 整理記入）に記帳されている場合３貯金出納簿に"),
      U(u8"    記帳変更が必要です　　　仕分けをチェックします")};
  const Case cases[] = {
      {"named 3 savings: nothing more looked at", u8"row KOD=\"014\" KAM=\"３貯金\"\n",
       u8"row NO=6 KAM=\"014\" GAM=\"現金出納簿\"\n", {}},
      {"not used", u8"row KOD=\"013\" KAM=\"普通３\"\n", u8"row NO=6 KAM=\"013\" GAM=\"現金出納簿\"\n",
       {{"", "", "", "", "", block, U(u8"科目014　は使用されていませんでした"), key}}},
      // 売掛's place is inside the block's line, which stays around it.
      {"in the journal only", u8"",
       u8"row NO=6 KAM=\"014\" GAM=\"現金出納簿\"\nrow NO=7 KAM=\"014\" GAM=\"売掛\"\n"
       u8"row NO=8 KAM=\"640\" GAM=\"買掛\"\n",
       {{"", "", "", "", U(u8"現金出納簿"), U(u8"    kantbl作成売掛      ピーは抜かないで下さい い"), used, key}}},
      // A book without a place stands where the last one left the cursor.
      {"under another name, and in the books", u8"row KOD=\"014\" KAM=\"定期\"\n",
       u8"row NO=6 KAM=\"014\" GAM=\"経済出納簿\"\nrow NO=7 KAM=\"014\" GAM=\"農協\"\n"
       u8"row NO=8 KAM=\"014\" GAM=\"整理記入\"\nrow NO=9 KAM=\"014\" GAM=\"買掛\"\n",
       {{told[0], told[1], told[2], "", U(u8"開始貸借対称表に科目コード014に普通３貯金以外の 定期の"),
         U(u8"科目が使用されておりますが、他のコードに変更して下さい"), key, ""},
        {told[0], told[1], told[2], "", Cols({{15, u8"経済出納簿農協"}, {60, u8"整理記入"}}),
         Cols({{1, u8"買掛"}, {30, u8"開始貸借"}}), used, key}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db::EngineReset();
    for (const char* f : {"SUI.DAT", "TOU.DAT"}) std::filesystem::remove(dir_ / "DATA" / f);
    Build(std::u8string(u8"table SUI.DAT BUMON\ntable TOU.DAT NOVARTAISYAKU\n") + c.opening +
          u8"table TOU.DAT GENKIN\n" + c.journal);
    waits_.clear();
    WatchWaits();
    std::string keys = "key 1\nkey 1\n";
    for (size_t i = 0; i < c.screens.size(); ++i) keys += "enter\n";
    EXPECT_EQ(Upgrade(keys + "enter\n").end, End::Chain);
    // The screens with the review's key line, in turn.
    std::vector<std::vector<std::string>> seen;
    for (const auto& screen : waits_)
      if (screen[18] == key || screen[19] == key)
        seen.push_back(std::vector<std::string>(screen.begin() + 12, screen.begin() + 20));
    ASSERT_EQ(seen.size(), c.screens.size());
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], c.screens[i]) << "screen " << i + 1;
    // Rows 13-20 are blank again at the end.
    for (int row = 13; row <= 17; ++row) EXPECT_EQ(waits_.back()[size_t(row - 1)], "") << row;
    EXPECT_EQ(waits_.back()[18], "");
    ProgramRestart();
  }
}

}  // namespace
}  // namespace vendosktest
