// Layouts of the shared tables, records, amounts and account codes.
#include <gtest/gtest.h>

#include <string>

#include "db/accounts.h"
#include "db/engine.h"
#include "db/layout.h"
#include "db/money.h"
#include "db/tables.h"
#include "platform/errors.h"
#include "testing/temp_dir.h"

namespace {

using qevtest::ErrorOf;

// Record lengths as the shared table descriptions give them.
TEST(Layouts, RecordLengthsOfEveryTable) {
  // GENKA27 is a catalogue entry of its own for the longer layout of table GENKA, 129 bytes
  // against 127, so the list holds both names.
  const std::vector<std::pair<const char*, size_t>> want = {
      {"GENKIN", 85},        {"TROFE", 10},        {"NOVARTAISYAKU", 33}, {"BUNSEKISOUKATU", 86},
      {"bunaomodo", 2},      {"GENKA", 127},       {"GENKA27", 129},      {"SAISYU", 6},
      {"KISYUTYOBOKAKAKU", 10}, {"kanougendo", 10}, {"BUMON", 20},        {"KYUNENTOROKU", 31},
      {"giskenosi", 61},     {"sikinguri", 129},   {"sikintansyuku", 2},  {"ROUDOU", 20},
      {"DORNUI", 94},        {"KAMOKU", 19},       {"TEKIYOU", 20},       {"IBUMON", 4},
      {"VariableRatio", 4},  {"bukamoku", 31},     {"tekbik", 50},        {"DORNUIWIMPA", 112},
      {"KEIEIKEISUU", 32},   {"einokeikaku", 34},  {"KANTAN2", 43}};
  // The loop only looks up the names listed here; comparing the counts is what makes a table added
  // to the catalogue alone fail.
  EXPECT_EQ(db::TableCatalogue().size(), want.size());
  for (auto& [name, bytes] : want) {
    const db::TableDef* def = db::TableDefFind(name);
    // ASSERT stops the test at a missing table, because the next lines go through the pointer.
    ASSERT_NE(def, nullptr) << name;
    EXPECT_EQ(def->layout->size(), bytes) << name;
    // An index may only name columns its own layout has; a negative result of Find counts as a
    // missing column.
    for (const db::IndexDef& ix : def->indexes)
      for (const std::string& col : ix.columns) EXPECT_GE(def->layout->Find(col), 0) << name << "." << ix.name;
  }
  EXPECT_EQ(db::TableDefFind("GENKA27")->table, std::string("GENKA"));
  EXPECT_STREQ(db::TableDefFind("GENKIN")->dbFile, db::kTouDat);
  EXPECT_STREQ(db::TableDefFind("GENKA")->dbFile, db::kSuiDat);
}

// A named column takes the bytes its name gives on both GENKA layouts (past
// MEIS the long one lies two bytes further on: SYUT at 2+2+6+25 = 35, or 37),
// and on a layout of another order or case finds its column by name.
TEST(Layouts, NamedColumnsAgreeWithNames) {
  // 10 000 000 is 0x989680, stored low byte first as 80 96 98 and five zero bytes. The length 8 is
  // given because the text holds zero bytes, at which a plain literal would end.
  const std::string yen1000("\x80\x96\x98\0\0\0\0\0", 8);  // 10 000 000 ten-thousandths
  for (auto [layout, syut] : {std::pair{&db::kGenkaLayout, 35}, std::pair{&db::kGenkaLayoutLong, 37}}) {
    SCOPED_TRACE(layout->size());
    db::Record r(*layout);
    r.SetAmount(db::genka::SYUT, db::Money::Yen(1000));
    r.SetStr(db::genka::SYUTN, "平 5.");
    // BUM counts from 0 while the column names count from 1, so BUM[5] is the column read back as
    // BUM6 below.
    r.SetI16(db::genka::BUM[5], 40);
    EXPECT_EQ(r.bytes().substr(size_t(syut), 8), yen1000);
    EXPECT_EQ(r.Amount("SYUT"), db::Money::Yen(1000));
    EXPECT_EQ(r.Text("syutn"), "平 5.");
    EXPECT_EQ(r.I16("BUM6"), 40);
    EXPECT_EQ(r.Str(db::genka::SYUTN), r.Str("SYUTN"));
    // MEIS was not set, so this also shows that the writes around it left its bytes alone.
    EXPECT_TRUE(r.IsBlank(db::genka::MEIS));
  }
  db::Record kind(db::kSaisyuLayout);  // NO second, where GENKA has SAI's place
  // GENKA's name for NO is used on a SAISYU record: the 7 must land in bytes 2 and 3, where this
  // layout has its NO.
  kind.SetI16(db::genka::NO, 7);
  EXPECT_EQ(kind.I16(db::saisyu::NO), 7);
  EXPECT_EQ(kind.bytes().substr(2, 2), std::string("\x07\0", 2));
  // The code takes bytes 0 to 2 and the integer bytes 3 and 4, so -1 shows as FF FF after three
  // untouched zero bytes.
  const db::RecordLayout tool{db::ColStr("kod", 3), db::ColI16("no")};
  db::Record t(tool);
  t.SetI16(db::genkin::NO, -1);
  EXPECT_EQ(t.I16("NO"), -1);
  EXPECT_EQ(t.bytes(), std::string("\0\0\0\xFF\xFF", 5));
}

TEST(Layouts, NamedColumnsRaiseAsNamesDo) {
  db::Record limit(db::kKanougendoLayout);
  db::Record summary(db::kBunsekisoukatuLayout);
  db::Record asset(db::kGenkaLayout);
  EXPECT_EQ(ErrorOf([&] { limit.I16(db::genka::KNO); }), platform::kErrIllegalFunction) << "no such column";
  // Array positions count from 0: KIN takes position 7, as the write further down shows, and
  // refuses 8.
  EXPECT_EQ(ErrorOf([&] { summary.Amount(db::bunsekisoukatu::KIN, 8); }), platform::kErrIllegalFunction);
  // A column that exists with another type is a type mismatch; a missing column, a position out of
  // range or a record without layout is an illegal function call.
  EXPECT_EQ(ErrorOf([&] { asset.Str(db::bumon::NO); }), platform::kErrTypeMismatch) << "GENKA's NO is an integer";
  EXPECT_EQ(ErrorOf([] { db::Record().I16(db::genka::NO); }), platform::kErrIllegalFunction) << "no layout";
  summary.SetAmount(db::bunsekisoukatu::KIN, db::Money::Yen(3), 7);
  EXPECT_EQ(summary.Amount("KIN", 7), db::Money::Yen(3));
}

TEST(Layouts, RecordColumnsByName) {
  db::Record r(db::kSikinguriLayout);
  EXPECT_EQ(r.bytes(), std::string(129, '\0')) << "a new record is cleared to zero bytes";
  r.SetI16("nenno", -2);
  r.SetStr("KOD", "551  ");  // a code with trailing blanks fits its 3 bytes
  r.SetStr("KAM", "運用の部");
  r.SetAmount("KIN", db::Money::Yen(-7), 12);
  EXPECT_EQ(r.I16("NENNO"), -2);
  EXPECT_EQ(r.Str("KOD"), "551");
  EXPECT_EQ(r.Text("KAM"), "運用の部");
  // Str gives the full column width, here 8 bytes of kanji and the padding up to 18, where Text
  // drops the padding.
  EXPECT_EQ(r.Str("KAM").size(), 18u);
  EXPECT_EQ(r.Amount("KIN", 12), db::Money::Yen(-7));
  // Writing position 12, the last of the 13 amounts, leaves position 0 at zero.
  EXPECT_EQ(r.Amount("KIN", 0), db::Money{});
  EXPECT_EQ(r.bytes().substr(0, 2), std::string("\xFE\xFF", 2)) << "little-endian as on the PC";
  EXPECT_EQ(ErrorOf([&] { r.I16("KIN"); }), platform::kErrTypeMismatch);
  EXPECT_EQ(ErrorOf([&] { r.Amount("KIN", 13); }), platform::kErrIllegalFunction);
  EXPECT_EQ(ErrorOf([&] { r.I16("NOPE"); }), platform::kErrIllegalFunction);
  EXPECT_FALSE(r.IsBlank("KAM"));
  db::Record g(db::kGenkaLayout);
  EXPECT_TRUE(g.IsBlank("MEIS")) << "zero bytes";
  // Setting an empty text turns the zero bytes into blanks; IsBlank has to accept both forms.
  g.SetStr("MEIS", "");
  EXPECT_TRUE(g.IsBlank("MEIS")) << "blanks";
  // 129 bytes are the length of the longer GENKA layout; the shorter one refuses them instead of
  // cutting them.
  EXPECT_EQ(ErrorOf([] { db::Record(db::kGenkaLayout, std::string(129, ' ')); }), platform::kErrTypeMismatch);
}

// A text longer than its column is cut before a kanji it would split, in a
// record and in a seek key alike, so that the two still match.
TEST(Layouts, StringColumnsKeepDoubleByteCharactersWhole) {
  db::Record r(db::kGenkaLayout);
  r.SetStr("SYUR", "a構築物");  // 7 bytes into 6: the last kanji would be split
  // The letter and two kanji make 1 + 2 + 2 = 5 bytes, and one blank fills the sixth.
  EXPECT_EQ(r.Str("SYUR"), "a構築 ");
  EXPECT_EQ(db::PadBlanks("a構築物", 6), r.Str("SYUR"));
  r.SetStr("SYUR", "構築物x");  // 6 bytes of kanji stay whole
  EXPECT_EQ(r.Str("SYUR"), "構築物");
}

TEST(Money, RoundsToWholeYenByAddingAHalf) {
  // A half yen (5000) is added and the sum rounded down, towards minus infinity. So 15000 becomes
  // 20000 and gives 2, -25000 becomes -20000 and gives -2, but -5001 becomes -1 and gives -1,
  // where cutting off the fraction would give 0.
  const std::vector<std::pair<int64_t, int64_t>> cases = {  // raw ten-thousandths -> yen
      {0, 0},         {4999, 0},       {5000, 1},     {15000, 2},     {25000, 3},     {6706700, 671},
      {-4999, 0},     {-5000, 0},      {-5001, -1},   {-25000, -2},   {-26000, -3},   {-10000, -1}};
  for (auto [raw, yen] : cases) EXPECT_EQ(db::Money::Raw(raw).RoundYen(), yen) << raw;
  // 330.33 has no exact binary form, so the conversion has to round to the nearest ten-thousandth
  // and not cut.
  EXPECT_EQ(db::Money::FromDouble(330.33), db::Money::Raw(3303300));
  EXPECT_EQ(db::Money::FromDouble(-1.23456), db::Money::Raw(-12346)) << "to the nearest ten-thousandth";
  // 1001 - 330.33 is 670.67, raw 6706700; with 5000 added it is 6711700, which rounds down to 671
  // yen.
  EXPECT_EQ((db::Money::Yen(1001) - db::Money::FromDouble(330.33)).RoundedToYen(), db::Money::Yen(671));
}

TEST(Money, TextRoundTrip) {
  // INT64_MIN is the hard case: its digits without the sign are one more than INT64_MAX, so they
  // do not fit a signed 64-bit number before the sign is applied.
  for (int64_t raw : {int64_t(0), int64_t(1), int64_t(-1), int64_t(10000), int64_t(-123456789), int64_t(5),
                      INT64_MAX / 2, INT64_MAX, INT64_MIN})
    EXPECT_EQ(db::MoneyParse(db::MoneyText(db::Money::Raw(raw))), db::Money::Raw(raw)) << raw;
  EXPECT_EQ(db::MoneyText(db::Money::Raw(-12345)), "-1.2345");
  EXPECT_EQ(db::MoneyText(db::Money::Yen(1001)), "1001");
  EXPECT_EQ(db::MoneyParse("330.33"), db::Money::Raw(3303300));
  // More than four decimals are refused here, not rounded as FromDouble does.
  for (const char* bad : {"", "-", "1.23456", "1,000", "12a", "."}) EXPECT_FALSE(db::MoneyParse(bad)) << bad;
  // Just beyond either bound: refused, not wrapped to the other sign.
  for (const char* beyond : {"922337203685477.5808", "-922337203685477.5809", "922337203685477.9999"})
    EXPECT_FALSE(db::MoneyParse(beyond)) << beyond;
}

TEST(Accounts, RangesAndOwnerAccounts) {
  using namespace db::account;
  // Leading blanks are skipped and reading stops at the first character that is no digit, so "79X"
  // gives 79 and an all-blank code gives 0, which Classify puts among the balance sheet accounts.
  EXPECT_EQ(AccountValue("551"), 551);
  EXPECT_EQ(AccountValue(" 14"), 14);
  EXPECT_EQ(AccountValue("   "), 0);
  EXPECT_EQ(AccountValue("79X"), 79);
  // Both sides of each border are listed, so a limit moved by one fails.
  const std::vector<std::pair<int, AccountClass>> classes = {
      {0, AccountClass::BalanceSheet},   {499, AccountClass::BalanceSheet}, {500, AccountClass::Receipts},
      {599, AccountClass::Receipts},     {600, AccountClass::Expenses},     {899, AccountClass::Expenses},
      {900, AccountClass::Owner},        {999, AccountClass::Owner},        {1000, AccountClass::Invalid}};
  for (auto [v, c] : classes) EXPECT_EQ(Classify(v), c) << v;
  for (int v : {900, 929, 931, 939, 941, 949, 951, 999}) EXPECT_TRUE(IsOwnerAccount(v)) << v;
  // 930, 940 and 950 are not owner accounts although their neighbours on both sides are, so a
  // plain range check from 900 to 999 cannot replace IsOwnerAccount.
  for (int v : {930, 940, 950, 899, 1000}) EXPECT_FALSE(IsOwnerAccount(v)) << v;
  EXPECT_TRUE(IsSales(579));
  EXPECT_FALSE(IsSales(580));
  EXPECT_TRUE(IsFixedAsset(AccountValue(kLargeAnimals)));
  EXPECT_EQ(std::string(kNameDepreciation), "減価償却費");
}

}  // namespace
