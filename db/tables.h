// The tables the programs share: their layouts (each program's own copy is
// one of these), their columns by name with what each holds, the database
// file that holds each, and their indexes.
//
// Each table's columns are constants in a namespace of the table's name in
// lower case (db::genka::SYUT), in the layout's order; the layouts are made
// from them, so a record of a table's layout finds each of its columns by
// position. Strings are fixed widths of Shift-JIS padded with blanks, an era
// year is the era kanji, the year in two characters and a spare byte, an
// account code three digits.
#pragma once

#include <string>
#include <vector>

#include "db/engine.h"
#include "db/layout.h"

namespace db {

inline constexpr const char* kSuiDat = "SUI.DAT";  // ledgers and master tables
inline constexpr const char* kTouDat = "TOU.DAT";  // journal side

// GENKIN (TOU.DAT): one record per journal line of every book.
extern const RecordLayout kGenkinLayout;  // 85 bytes
namespace genkin {
inline constexpr I16Column NO{0, "NO"};  // line number, unique over the table, the key
inline constexpr I16Column TUK{1, "TUK"};  // month (tuki)
inline constexpr I16Column HIN{2, "HIN"};  // day (hi)
inline constexpr StrColumn TEK{3, "TEK"};  // description (tekiyou)
inline constexpr I16Column BUM{4, "BUM"};  // department number (bumon), 0 for none
inline constexpr StrColumn KAM{5, "KAM"};  // the line's account code (kamoku)
inline constexpr StrColumn KAN{6, "KAN"};  // account name shown with the line (kanjou)
inline constexpr MoneyColumn NYU{7, "NYU"};  // receipt column (nyuukin): the amount credited to KAM
inline constexpr MoneyColumn SYU{8, "SYU"};  // payment column (syukkin): the amount debited to KAM
inline constexpr StrColumn BIK{9, "BIK"};  // remark (bikou)
inline constexpr StrColumn GAM{10, "GAM"};  // the book the line belongs to, "整理記入" for adjusting entries
}  // namespace genkin

// TROFE (TOU.DAT): one record per line of an adjusting entry.
extern const RecordLayout kTrofeLayout;  // 10 bytes
namespace trofe {
inline constexpr I16Column NO{0, "NO"};  // the GENKIN line's NO
inline constexpr I16Column SNO{1, "SNO"};  // number of the entry
inline constexpr StrColumn MID{2, "MID"};  // the entry's heading (midasi)
}  // namespace trofe

// NOVARTAISYAKU (TOU.DAT): the opening balance sheet.
extern const RecordLayout kNovartaisyakuLayout;  // 33 bytes
namespace novartaisyaku {
inline constexpr StrColumn KOD{0, "KOD"};  // account code
inline constexpr MoneyColumn KAR{1, "KAR"};  // debit (karikata)
inline constexpr MoneyColumn KAS{2, "KAS"};  // credit (kasikata)
inline constexpr StrColumn KAM{3, "KAM"};  // account name (kamoku)
}  // namespace novartaisyaku

// BUNSEKISOUKATU (TOU.DAT): the analysis summary.
extern const RecordLayout kBunsekisoukatuLayout;  // 86 bytes
namespace bunsekisoukatu {
inline constexpr StrColumn KAMOKU{0, "KAMOKU"};  // row name
inline constexpr I16Column NO{1, "NO"};  // the row's fixed number
inline constexpr MoneyColumn KIN{2, "KIN"};  // amounts [8]: unused, the whole farm, departments 1-6 in BUMON order
}  // namespace bunsekisoukatu

// bunaomodo (TOU.DAT): the unsold-products mode, one record.
extern const RecordLayout kBunaomodoLayout;  // 2 bytes
namespace bunaomodo {
inline constexpr I16Column NO{0, "NO"};  // the mode: 1 blue-return, 2 or 0 analysis
}  // namespace bunaomodo

// GENKA (SUI.DAT): one record per depreciable asset; the asset ledger
// opens it with MEIS of 25 bytes, the livestock ledger of 27.
extern const RecordLayout kGenkaLayout;  // MEIS of 25 bytes (asset ledger), 127 bytes
extern const RecordLayout kGenkaLayoutLong;  // MEIS of 27 bytes (livestock ledger), 129 bytes
namespace genka {
inline constexpr I16Column NO{0, "NO"};  // asset number, the key; one more than the last for a new asset
inline constexpr I16Column KNO{1, "KNO"};  // a second number of the asset, typed under "個ｺ"; no figure uses it
inline constexpr StrColumn SYUR{2, "SYUR"};  // kind name (syurui), one of the nine asset kinds, or blank
inline constexpr StrColumn MEIS{3, "MEIS"};  // asset name (meisyou)
inline constexpr MoneyColumn SYUT{4, "SYUT"};  // acquisition price (syutoku)
inline constexpr MoneyColumn SYOK{5, "SYOK"};  // depreciation base, normally a percentage of SYUT
inline constexpr I16Column TAI{6, "TAI"};  // useful life in years (taiyou nensuu)
inline constexpr StrColumn SYUTN{7, "SYUTN"};  // year of acquisition, an era year
inline constexpr I16Column SYUTT{8, "SYUTT"};  // month of acquisition, 1-12
inline constexpr I16Column SENY{9, "SENY"};  // business-use share in percent (sen'you); the rest is the household's
inline constexpr StrColumn BIKOU{10, "BIKOU"};  // remark (bikou)
inline constexpr StrColumn HAIN{11, "HAIN"};  // year of disposal (haikyaku), an era year; blank while in use
inline constexpr I16Column HAIT{12, "HAIT"};  // month of disposal
inline constexpr I16Column BUM1{13, "BUM1"};  // share of department 1 (bumon) in percent; BUM1-BUM6 add up to 100
inline constexpr I16Column BUM2{14, "BUM2"};  // share of department 2
inline constexpr I16Column BUM3{15, "BUM3"};  // share of department 3
inline constexpr I16Column BUM4{16, "BUM4"};  // share of department 4
inline constexpr I16Column BUM5{17, "BUM5"};  // share of department 5
inline constexpr I16Column BUM6{18, "BUM6"};  // share of department 6
inline constexpr MoneyColumn SYOUKYAKU{19, "SYOUKYAKU"};  // the business part of this year's depreciation (syoukyaku)
inline constexpr MoneyColumn SYOS{20, "SYOS"};  // correction of the accumulated depreciation by a keyed opening value
// The department shares in department order.
inline constexpr I16Column BUM[6] = {BUM1, BUM2, BUM3, BUM4, BUM5, BUM6};
}  // namespace genka

// SAISYU (SUI.DAT): the depreciable limit per asset kind.
extern const RecordLayout kSaisyuLayout;  // 6 bytes
namespace saisyu {
inline constexpr StrColumn SAI{0, "SAI"};  // the limit, percent of the acquisition price as two characters
inline constexpr I16Column NO{1, "NO"};  // asset kind 1-9
inline constexpr StrColumn TOS{2, "TOS"};  // first year (tosi) the limit is in force, as two characters
}  // namespace saisyu

// KISYUTYOBOKAKAKU (SUI.DAT): opening book value per asset.
extern const RecordLayout kKisyutyobokakakuLayout;  // 10 bytes
namespace kisyutyobokakaku {
inline constexpr I16Column NO{0, "NO"};  // asset number (GENKA's NO)
inline constexpr MoneyColumn KISYU{1, "KISYU"};  // book value at the start of the year (kisyu)
}  // namespace kisyutyobokakaku

// kanougendo (SUI.DAT): depreciable limit of one asset.
extern const RecordLayout kKanougendoLayout;  // 10 bytes
namespace kanougendo {
inline constexpr I16Column NO{0, "NO"};  // asset number (GENKA's NO)
inline constexpr MoneyColumn KANO{1, "KANO"};  // the most that may be depreciated (kanou gendo); 0 for none of its own
}  // namespace kanougendo

// BUMON (SUI.DAT): departments; department k is the k-th record in the
// table's own order.
extern const RecordLayout kBumonLayout;  // 20 bytes
namespace bumon {
inline constexpr StrColumn BUMONO{0, "BUMONO"};  // department code
inline constexpr StrColumn BUMONN{1, "BUMONN"};  // department name
inline constexpr StrColumn NO{2, "NO"};  // a number as two characters, kept by the main menu program
}  // namespace bumon

// KYUNENTOROKU (SUI.DAT): balances registered at each year end.
extern const RecordLayout kKyunentorokuLayout;  // 31 bytes
namespace kyunentoroku {
inline constexpr I16Column KYUNO{0, "KYUNO"};  // section of the registration
inline constexpr I16Column NO{1, "NO"};  // line number
inline constexpr I16Column NEN{2, "NEN"};  // year (nen), numbered as the fiscal year
inline constexpr StrColumn KOD{3, "KOD"};  // account code
inline constexpr StrColumn KAM{4, "KAM"};  // account name
inline constexpr MoneyColumn KIN{5, "KIN"};  // balance (kingaku), debit positive
}  // namespace kyunentoroku

// giskenosi (SUI.DAT): inventory rows.
extern const RecordLayout kGiskenosiLayout;  // 61 bytes
namespace giskenosi {
inline constexpr I16Column NO{0, "NO"};  // row number
inline constexpr I16Column NEN{1, "NEN"};  // year
inline constexpr StrColumn KOD{2, "KOD"};  // account code
inline constexpr StrColumn KAM{3, "KAM"};  // account name
inline constexpr I16Column KUB{4, "KUB"};  // section (kubun); 1 = products
inline constexpr StrColumn HIN{5, "HIN"};  // item (hinmoku)
inline constexpr MoneyColumn RYO{6, "RYO"};  // quantity (ryou)
inline constexpr MoneyColumn TAN{7, "TAN"};  // unit price (tanka)
inline constexpr I16Column TNEN{8, "TNEN"};  // a year of the inventory program's own; nothing here reads it
}  // namespace giskenosi

// sikinguri (SUI.DAT): monthly cash-flow lines.
extern const RecordLayout kSikinguriLayout;  // 129 bytes
namespace sikinguri {
inline constexpr I16Column NENNO{0, "NENNO"};  // section: 1 cash-flow plan, 2 actual management, 3 plan draft
inline constexpr StrColumn KOD{1, "KOD"};  // account code
inline constexpr StrColumn KAM{2, "KAM"};  // line name; the line "運用の部" parts sources (before it) from uses
inline constexpr I16Column JNO{3, "JNO"};  // line number
inline constexpr MoneyColumn KIN{4, "KIN"};  // amounts [13]: months 1-12, then the adjusting-entry column
}  // namespace sikinguri

// sikintansyuku (SUI.DAT): used outside.
extern const RecordLayout kSikintansyukuLayout;  // 2 bytes
namespace sikintansyuku {
inline constexpr I16Column JNO{0, "JNO"};  // line number
}  // namespace sikintansyuku

// ROUDOU (SUI.DAT): labour hours per department.
extern const RecordLayout kRoudouLayout;  // 20 bytes
namespace roudou {
inline constexpr I16Column NO{0, "NO"};  // department 1-6
inline constexpr MoneyColumn TAN{1, "TAN"};  // unit price (tanka)
inline constexpr I32Column NOR{2, "NOR"};  // farm working hours
inline constexpr I16Column NIN{3, "NIN"};  // persons (ninzuu)
inline constexpr I32Column ROU{4, "ROU"};  // family working hours
}  // namespace roudou

// DORNUI (SUI.DAT): raised livestock, one record per animal.
extern const RecordLayout kDornuiLayout;  // 94 bytes
namespace dornui {
inline constexpr I16Column NO{0, "NO"};  // row number
inline constexpr StrColumn NAM{1, "NAM"};  // animal name
inline constexpr I16Column KNEN{2, "KNEN"};  // year of purchase (kounyuu)
inline constexpr I16Column KTUK{3, "KTUK"};  // month of purchase
inline constexpr StrColumn KNYU{4, "KNYU"};  // purchased from; "自家" for home-bred
inline constexpr I16Column SNEN{5, "SNEN"};  // year of birth
inline constexpr I16Column STUK{6, "STUK"};  // month of birth
inline constexpr I16Column ONEN{7, "ONEN"};  // year of maturity
inline constexpr I16Column OTUK{8, "OTUK"};  // month of maturity
inline constexpr MoneyColumn KSIR{9, "KSIR"};  // feed cost (siryou) carried from earlier years
inline constexpr MoneyColumn KMOT{10, "KMOT"};  // stock cost (motochiku) carried from earlier years
inline constexpr MoneyColumn MOT{11, "MOT"};  // stock cost of the year
inline constexpr MoneyColumn SIR{12, "SIR"};  // feed cost of the year
inline constexpr StrColumn GAM{13, "GAM"};  // livestock kind name
}  // namespace dornui

// KAMOKU (SUI.DAT): accounts, as the livestock ledger opens them.
extern const RecordLayout kKamokuLayout;  // 19 bytes
namespace kamoku {
inline constexpr I16Column NO{0, "NO"};  // row number
inline constexpr StrColumn KOD{1, "KOD"};  // account code
inline constexpr StrColumn KAMO{2, "KAMO"};  // account name (kamoku)
}  // namespace kamoku

// TEKIYOU (SUI.DAT): stored description texts of the livestock ledger.
extern const RecordLayout kTekiyouLayout;  // 20 bytes
namespace tekiyou {
inline constexpr I16Column NO{0, "NO"};  // text number 1-200
inline constexpr StrColumn TEKI{1, "TEKI"};  // description (tekiyou)
}  // namespace tekiyou

// IBUMON (SUI.DAT): department per livestock kind.
extern const RecordLayout kIbumonLayout;  // 4 bytes
namespace ibumon {
inline constexpr I16Column NO{0, "NO"};  // livestock kind 1-4
inline constexpr I16Column BUM{1, "BUM"};  // department number
}  // namespace ibumon

// VariableRatio (SUI.DAT): variable-cost ratio per account row and department.
extern const RecordLayout kVariableRatioLayout;  // 4 bytes
namespace variableratio {
inline constexpr I16Column NO{0, "NO"};  // the account row and department
inline constexpr I16Column RATIO{1, "RATIO"};  // the variable-cost ratio in percent
}  // namespace variableratio

// bukamoku (SUI.DAT), used outside: accounts per department and book.
extern const RecordLayout kBukamokuLayout;  // 31 bytes
namespace bukamoku {
inline constexpr I16Column BUM{0, "BUM"};  // department number
inline constexpr StrColumn KAM{1, "KAM"};  // account code
inline constexpr StrColumn KAN{2, "KAN"};  // account name
inline constexpr I16Column BNO{3, "BNO"};  // a number of the outside program's own
inline constexpr I16Column ZUN{4, "ZUN"};  // place in the order (jun)
inline constexpr StrColumn GAM{5, "GAM"};  // book
}  // namespace bukamoku

// tekbik (SUI.DAT), used outside: descriptions and remarks per book.
extern const RecordLayout kTekbikLayout;  // 50 bytes
namespace tekbik {
inline constexpr I16Column BNO{0, "BNO"};  // a number of the outside program's own
inline constexpr StrColumn TEK{1, "TEK"};  // description (tekiyou)
inline constexpr StrColumn BIK{2, "BIK"};  // remark (bikou)
inline constexpr I16Column ZUN{3, "ZUN"};  // place in the order (jun)
inline constexpr StrColumn GAM{4, "GAM"};  // book
}  // namespace tekbik

// DORNUIWIMPA (SUI.DAT), used outside: the raised fruit trees of WIMPA.EXE.
// This system only carries the table; the glosses read the names.
extern const RecordLayout kDornuiwimpaLayout;  // 112 bytes
namespace dornuiwimpa {
inline constexpr I16Column NO{0, "NO"};  // row number
inline constexpr I16Column BUM{1, "BUM"};  // department number
inline constexpr StrColumn SYU{2, "SYU"};  // kind (syurui)
inline constexpr StrColumn HIN{3, "HIN"};  // variety (hinsyu)
inline constexpr MoneyColumn MEN{4, "MEN"};  // area (menseki)
inline constexpr StrColumn UEG{5, "UEG"};  // era of planting (ue)
inline constexpr I16Column UENEN{6, "UENEN"};  // year of planting
inline constexpr I16Column UETUK{7, "UETUK"};  // month of planting
inline constexpr StrColumn SYG{8, "SYG"};  // an era of the outside program's own
inline constexpr I16Column SYNEN{9, "SYNEN"};  // the year of that era
inline constexpr I16Column SYTUK{10, "SYTUK"};  // the month of that year
inline constexpr MoneyColumn KUR{11, "KUR"};  // an amount carried over (kurikosi)
inline constexpr MoneyColumn NAEG{12, "NAEG"};  // seedlings (naegi)
inline constexpr MoneyColumn HIRY{13, "HIRY"};  // fertiliser (hiryou)
inline constexpr MoneyColumn NOUY{14, "NOUY"};  // pesticides (nouyaku)
inline constexpr MoneyColumn HANB{15, "HANB"};  // an amount of the outside program's own
inline constexpr MoneyColumn SYUN{16, "SYUN"};  // an amount of the outside program's own
inline constexpr MoneyColumn NENAI{17, "NENAI"};  // an amount of the outside program's own
inline constexpr MoneyColumn KURI{18, "KURI"};  // an amount carried on (kurikosi)
}  // namespace dornuiwimpa

// KEIEIKEISUU (SUI.DAT), used outside: management coefficients.
extern const RecordLayout kKeieikeisuuLayout;  // 32 bytes
namespace keieikeisuu {
inline constexpr I16Column NO{0, "NO"};  // row number
inline constexpr StrColumn SIH{1, "SIH"};  // name of the indicator (sihyou)
inline constexpr I16Column NEN{2, "NEN"};  // year
inline constexpr MoneyColumn SUU{3, "SUU"};  // the value (suuti)
}  // namespace keieikeisuu

// einokeikaku (SUI.DAT), used outside: the farm plan.
extern const RecordLayout kEinokeikakuLayout;  // 34 bytes
namespace einokeikaku {
inline constexpr I16Column NEN{0, "NEN"};  // year
inline constexpr I16Column MNO{1, "MNO"};  // line number
inline constexpr StrColumn SEKEI{2, "SEKEI"};  // a text line of the plan
}  // namespace einokeikaku

// KANTAN2 (SUI.DAT), used outside: quick-entry templates of the journal programs.
extern const RecordLayout kKantan2Layout;  // 43 bytes
namespace kantan2 {
inline constexpr I16Column NO{0, "NO"};  // template number
inline constexpr StrColumn KAM{1, "KAM"};  // account code
inline constexpr StrColumn TEK{2, "TEK"};  // description (tekiyou)
inline constexpr StrColumn BIK{3, "BIK"};  // remark (bikou)
inline constexpr I16Column GAM{4, "GAM"};  // the book, by number
}  // namespace kantan2

struct TableDef {
  const char* layoutName;  // the table's name, or a name of its own for a second layout
  const char* table;
  const char* dbFile;      // kSuiDat or kTouDat
  const RecordLayout* layout;
  std::vector<IndexDef> indexes;  // as a data set of the current version has them
};

// Every shared table, one entry per layout.
const std::vector<TableDef>& TableCatalogue();
// By layout name (the table's name, or "GENKA27"), without regard to case.
const TableDef* TableDefFind(const std::string& layoutName);

// Opens a table of the catalogue by layout name from a data directory (a DOS
// path ending in "\" or empty, as DataPath) under a file number, with the
// layout and in the database file the catalogue gives; a table that this
// open creates gets the catalogue's indexes. Raises 5 for a layout name the
// catalogue lacks, and what TableOpen and IndexCreate raise.
void CatalogueTableOpen(const std::string& dataDir, const std::string& layoutName, int fileNo);

// Indexes the books outside leave on GENKIN (their columns are this
// system's choice); a fixture may create them for the repair tool.
const std::vector<IndexDef>& GenkinOutsideIndexes();

// IndexSet as the opening code runs it: an index the file lacks (83) is
// created as the catalogue defines it for the layout, and set. Raises what
// IndexCreate raises when the stored rows cannot take it (86: duplicate
// keys under a unique index), and 83 for an index the catalogue does not
// hold.
void IndexSetCreating(int fileNo, const std::string& layoutName, const std::string& index);

}  // namespace db
