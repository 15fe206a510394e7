// Account codes: three digits in a 3-byte string column (KAM of GENKIN, KOD
// of the other tables), and the accounts the programs name themselves.
// Names are the texts the programs write or show with the code (Shift-JIS).
#pragma once

#include <string_view>

namespace db::account {

inline constexpr const char* kCash = "000";                 // 現金
inline constexpr const char* kSavings010 = "010";          // ordinary savings
inline constexpr const char* kSavings011 = "011";
inline constexpr const char* kFixedSavings = "012";         // fixed-term savings
inline constexpr const char* kSavings013 = "013";
inline constexpr const char* kSavings3 = "014";             // the third savings book, 普通３貯金
inline constexpr const char* kFarmProducts = "131";         // also the unsold products of "未販売"
inline constexpr const char* kLand = "140";                 // 土地
inline constexpr const char* kBuildings = "141";            // 建物, asset kind 1
inline constexpr const char* kStructures = "142";           // 構築物, kind 3
inline constexpr const char* kVehicles = "143";             // 車両運搬具, kind 4
inline constexpr const char* kMachinery = "144";            // 機械機具, kind 2
inline constexpr const char* kLargeAnimals = "145";         // 大動物, kinds 6-9
inline constexpr const char* kFruitTrees = "146";           // 果樹, kind 5
inline constexpr const char* kRaisedAnimals = "151";        // 育成家畜
inline constexpr const char* kAccumulatedDepreciation = "310";  // 減価償却累計
inline constexpr const char* kCapital = "400";              // 元入金
inline constexpr const char* kHomeBredCattle = "551";
inline constexpr const char* kHomeBredPigs = "555";
inline constexpr const char* kMiscIncome = "580";           // 雑収入
inline constexpr const char* kStockAnimals = "620";         // 素畜費
inline constexpr const char* kFeed = "660";                 // 飼料費
inline constexpr const char* kDepreciation = "790";         // 減価償却費
inline constexpr const char* kGainOutsidePeriod = "940";    // 期間外利益
inline constexpr const char* kGainOnDisposal = "960";       // 固定資産処分益
inline constexpr const char* kLossOnDisposal = "970";       // 固定資産処分損
inline constexpr const char* kHousehold = "980";            // 家計費

inline constexpr const char* kNameCash = "現金";
inline constexpr const char* kNameSavings3 = "普通３貯金";
inline constexpr const char* kNameSavings3Opening = "３貯金";  // as the opening balance sheet must call 014
inline constexpr const char* kNameLand = "土地";
inline constexpr const char* kNameBuildings = "建物";
inline constexpr const char* kNameStructures = "構築物";
inline constexpr const char* kNameVehicles = "車両運搬具";
inline constexpr const char* kNameMachinery = "機械機具";
inline constexpr const char* kNameLargeAnimals = "大動物";
inline constexpr const char* kNameFruitTrees = "果樹";
inline constexpr const char* kNameRaisedAnimals = "育成家畜";
inline constexpr const char* kNameAccumulatedDepreciation = "減価償却累計";
inline constexpr const char* kNameCapital = "元入金";
inline constexpr const char* kNameYearSurplus = "当期経済余剰";  // the capital's year-end line
inline constexpr const char* kNameMiscIncome = "雑収入";
inline constexpr const char* kNameStockAnimals = "素畜費";
inline constexpr const char* kNameFeed = "飼料費";
inline constexpr const char* kNameDepreciation = "減価償却費";
inline constexpr const char* kNameGainOutsidePeriod = "期間外利益";
inline constexpr const char* kNameGainOnDisposal = "固定資産処分益";
inline constexpr const char* kNameLossOnDisposal = "固定資産処分損";
inline constexpr const char* kNameHousehold = "家計費";

enum class AccountClass { BalanceSheet, Receipts, Expenses, Owner, Invalid };

// The numeric value of a code as the programs take it: leading blanks
// skipped, then the digits; 0 when it begins with none (VAL's way).
int AccountValue(std::string_view code);

AccountClass Classify(int value);
inline bool IsAsset(int v) { return v >= 0 && v <= 199; }
inline bool IsLiability(int v) { return v >= 200 && v <= 399; }
inline bool IsSales(int v) { return v >= 500 && v <= 579; }
inline bool IsReceipt(int v) { return v >= 500 && v <= 599; }
inline bool IsExpense(int v) { return v >= 600 && v <= 899; }
inline bool IsFixedAsset(int v) { return v >= 141 && v <= 146; }
// 900-999 except 930, 940 and 950: a debit balance is a drawing, a credit
// balance a contribution.
bool IsOwnerAccount(int value);

}  // namespace db::account
