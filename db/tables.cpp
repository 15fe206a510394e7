#include "db/tables.h"

namespace db {

const RecordLayout kGenkinLayout{ColI16("NO"),     ColI16("TUK"),    ColI16("HIN"),    ColStr("TEK", 18),
                                 ColI16("BUM"),    ColStr("KAM", 3), ColStr("KAN", 12), ColMoney("NYU"),
                                 ColMoney("SYU"),  ColStr("BIK", 18), ColStr("GAM", 10)};
const RecordLayout kTrofeLayout{ColI16("NO"), ColI16("SNO"), ColStr("MID", 6)};
const RecordLayout kNovartaisyakuLayout{ColStr("KOD", 3), ColMoney("KAR"), ColMoney("KAS"), ColStr("KAM", 14)};
const RecordLayout kBunsekisoukatuLayout{ColStr("KAMOKU", 20), ColI16("NO"), ColMoney("KIN", 8)};
const RecordLayout kBunaomodoLayout{ColI16("NO")};

namespace {

RecordLayout GenkaLayout(int nameWidth) {
  return RecordLayout{ColI16("NO"),     ColI16("KNO"),    ColStr("SYUR", 6),   ColStr("MEIS", nameWidth),
                      ColMoney("SYUT"), ColMoney("SYOK"), ColI16("TAI"),       ColStr("SYUTN", 5),
                      ColI16("SYUTT"),  ColI16("SENY"),   ColStr("BIKOU", 30), ColStr("HAIN", 5),
                      ColI16("HAIT"),   ColI16("BUM1"),   ColI16("BUM2"),      ColI16("BUM3"),
                      ColI16("BUM4"),   ColI16("BUM5"),   ColI16("BUM6"),      ColMoney("SYOUKYAKU"),
                      ColMoney("SYOS")};
}

}  // namespace

const RecordLayout kGenkaLayout = GenkaLayout(25);
const RecordLayout kGenkaLayoutLong = GenkaLayout(27);
const RecordLayout kSaisyuLayout{ColStr("SAI", 2), ColI16("NO"), ColStr("TOS", 2)};
const RecordLayout kKisyutyobokakakuLayout{ColI16("NO"), ColMoney("KISYU")};
const RecordLayout kKanougendoLayout{ColI16("NO"), ColMoney("KANO")};
const RecordLayout kBumonLayout{ColStr("BUMONO", 2), ColStr("BUMONN", 16), ColStr("NO", 2)};
const RecordLayout kKyunentorokuLayout{ColI16("KYUNO"),   ColI16("NO"),       ColI16("NEN"),
                                       ColStr("KOD", 3), ColStr("KAM", 14), ColMoney("KIN")};
const RecordLayout kGiskenosiLayout{ColI16("NO"),      ColI16("NEN"),      ColStr("KOD", 3),
                                    ColStr("KAM", 14), ColI16("KUB"),      ColStr("HIN", 20),
                                    ColMoney("RYO"),   ColMoney("TAN"),    ColI16("TNEN")};
const RecordLayout kSikinguriLayout{ColI16("NENNO"), ColStr("KOD", 3), ColStr("KAM", 18), ColI16("JNO"),
                                    ColMoney("KIN", 13)};
const RecordLayout kSikintansyukuLayout{ColI16("JNO")};
const RecordLayout kRoudouLayout{ColI16("NO"), ColMoney("TAN"), ColI32("NOR"), ColI16("NIN"), ColI32("ROU")};
const RecordLayout kDornuiLayout{ColI16("NO"),   ColStr("NAM", 26), ColI16("KNEN"),  ColI16("KTUK"),
                                 ColStr("KNYU", 12), ColI16("SNEN"), ColI16("STUK"), ColI16("ONEN"),
                                 ColI16("OTUK"), ColMoney("KSIR"),  ColMoney("KMOT"), ColMoney("MOT"),
                                 ColMoney("SIR"), ColStr("GAM", 10)};
const RecordLayout kKamokuLayout{ColI16("NO"), ColStr("KOD", 3), ColStr("KAMO", 14)};
const RecordLayout kTekiyouLayout{ColI16("NO"), ColStr("TEKI", 18)};
const RecordLayout kIbumonLayout{ColI16("NO"), ColI16("BUM")};
const RecordLayout kVariableRatioLayout{ColI16("NO"), ColI16("RATIO")};
const RecordLayout kBukamokuLayout{ColI16("BUM"), ColStr("KAM", 3), ColStr("KAN", 12),
                                   ColI16("BNO"), ColI16("ZUN"),    ColStr("GAM", 10)};
const RecordLayout kTekbikLayout{ColI16("BNO"), ColStr("TEK", 18), ColStr("BIK", 18), ColI16("ZUN"),
                                 ColStr("GAM", 10)};
const RecordLayout kDornuiwimpaLayout{
    ColI16("NO"),      ColI16("BUM"),     ColStr("SYU", 12), ColStr("HIN", 12),  ColMoney("MEN"),
    ColStr("UEG", 2),  ColI16("UENEN"),   ColI16("UETUK"),   ColStr("SYG", 2),   ColI16("SYNEN"),
    ColI16("SYTUK"),   ColMoney("KUR"),   ColMoney("NAEG"),  ColMoney("HIRY"),   ColMoney("NOUY"),
    ColMoney("HANB"),  ColMoney("SYUN"),  ColMoney("NENAI"), ColMoney("KURI")};
const RecordLayout kKeieikeisuuLayout{ColI16("NO"), ColStr("SIH", 20), ColI16("NEN"), ColMoney("SUU")};
const RecordLayout kEinokeikakuLayout{ColI16("NEN"), ColI16("MNO"), ColStr("SEKEI", 30)};
const RecordLayout kKantan2Layout{ColI16("NO"), ColStr("KAM", 3), ColStr("TEK", 18), ColStr("BIK", 18),
                                  ColI16("GAM")};

const std::vector<TableDef>& TableCatalogue() {
  static const std::vector<TableDef> defs = {
      {"GENKIN", "GENKIN", kTouDat, &kGenkinLayout, {{"NOIDX", false, {"NO"}}}},
      {"TROFE", "TROFE", kTouDat, &kTrofeLayout, {{"NOIDX", false, {"NO"}}}},
      {"NOVARTAISYAKU", "NOVARTAISYAKU", kTouDat, &kNovartaisyakuLayout, {{"NOIDX", false, {"KOD"}}}},
      {"BUNSEKISOUKATU", "BUNSEKISOUKATU", kTouDat, &kBunsekisoukatuLayout, {{"NOIDX", true, {"no"}}}},
      {"bunaomodo", "bunaomodo", kTouDat, &kBunaomodoLayout, {{"noidx", true, {"no"}}}},
      {"GENKA",
       "GENKA",
       kSuiDat,
       &kGenkaLayout,
       {{"NOIDX", false, {"NO"}}, {"KESIDX", false, {"SYUR", "SYUTN", "SYUTT", "NO"}}, {"SYURIDX", false, {"SYUR", "NO"}}}},
      {"GENKA27",
       "GENKA",
       kSuiDat,
       &kGenkaLayoutLong,
       {{"NOIDX", false, {"NO"}}, {"KESIDX", false, {"SYUR", "SYUTN", "SYUTT", "NO"}}, {"SYURIDX", false, {"SYUR", "NO"}}}},
      {"SAISYU", "SAISYU", kSuiDat, &kSaisyuLayout, {{"NOIDX", false, {"NO"}}}},
      {"KISYUTYOBOKAKAKU", "KISYUTYOBOKAKAKU", kSuiDat, &kKisyutyobokakakuLayout, {{"NOIDX", true, {"NO"}}}},
      {"kanougendo", "kanougendo", kSuiDat, &kKanougendoLayout, {{"noidx", true, {"no"}}}},
      {"BUMON", "BUMON", kSuiDat, &kBumonLayout, {{"BUIDX", false, {"BUMONO"}}}},
      {"KYUNENTOROKU",
       "KYUNENTOROKU",
       kSuiDat,
       &kKyunentorokuLayout,
       {{"KYUIDX", false, {"KYUNO", "NO"}}, {"KODIDX", false, {"KOD", "KYUNO"}}}},
      {"giskenosi",
       "giskenosi",
       kSuiDat,
       &kGiskenosiLayout,
       {{"noidx", true, {"no"}},
        {"kubidx", true, {"nen", "kub", "kod", "no"}},
        {"tnenidx", false, {"tnen"}},
        {"hinidx", false, {"kub", "kod", "hin"}}}},
      {"sikinguri",
       "sikinguri",
       kSuiDat,
       &kSikinguriLayout,
       {{"NOIDX", true, {"nenno", "jno"}},
        {"JNOIDX", false, {"jno"}},
        {"NENIDX", false, {"nenno", "kam"}},
        {"kodidx", false, {"kod"}}}},
      {"sikintansyuku", "sikintansyuku", kSuiDat, &kSikintansyukuLayout, {{"noidx", true, {"jno"}}}},
      {"ROUDOU", "ROUDOU", kSuiDat, &kRoudouLayout, {{"NOIDX", true, {"NO"}}}},
      {"DORNUI", "DORNUI", kSuiDat, &kDornuiLayout, {{"NOIDX", false, {"NO"}}, {"GAMIDX", false, {"GAM", "NO"}}}},
      {"KAMOKU", "KAMOKU", kSuiDat, &kKamokuLayout, {{"NOIDX", false, {"NO"}}}},
      {"TEKIYOU", "TEKIYOU", kSuiDat, &kTekiyouLayout, {{"NOIDX", false, {"NO"}}}},
      {"IBUMON", "IBUMON", kSuiDat, &kIbumonLayout, {{"NOIDX", false, {"NO"}}}},
      {"VariableRatio", "VariableRatio", kSuiDat, &kVariableRatioLayout, {{"NOIDX", false, {"NO"}}}},
      {"bukamoku", "bukamoku", kSuiDat, &kBukamokuLayout, {{"zunidx", true, {"gam", "zun"}}}},
      {"tekbik", "tekbik", kSuiDat, &kTekbikLayout, {{"zunidx", false, {"gam", "bno", "zun"}}}},
      {"DORNUIWIMPA",
       "DORNUIWIMPA",
       kSuiDat,
       &kDornuiwimpaLayout,
       {{"NOIDX", true, {"NO"}}, {"BUMIDX", true, {"BUM", "SYU", "NO"}}}},
      {"KEIEIKEISUU", "KEIEIKEISUU", kSuiDat, &kKeieikeisuuLayout, {{"NOIDX", true, {"NO"}}}},
      {"einokeikaku", "einokeikaku", kSuiDat, &kEinokeikakuLayout, {{"nenIDX", true, {"nen", "mno"}}}},
      {"KANTAN2",
       "KANTAN2",
       kSuiDat,
       &kKantan2Layout,
       {{"KAMIDX", true, {"GAM", "KAM", "TEK", "NO"}}, {"NOIDX", true, {"NO"}}}},
  };
  return defs;
}

const TableDef* TableDefFind(const std::string& layoutName) {
  for (const TableDef& d : TableCatalogue())
    if (NameEquals(d.layoutName, layoutName)) return &d;
  return nullptr;
}

const std::vector<IndexDef>& GenkinOutsideIndexes() {
  static const std::vector<IndexDef> defs = {
      {"PRNIDX", false, {"GAM", "TUK", "HIN", "NO"}}, {"TUKIDX", false, {"TUK", "HIN", "NO"}},
      {"BUMIDX", false, {"BUM", "NO"}},               {"KAMIDX", false, {"KAM", "TUK", "HIN", "NO"}},
      {"BIKIDX", false, {"BIK", "NO"}},               {"TEKIDX", false, {"TEK", "NO"}},
      {"BUIDX", false, {"BUM", "KAM", "NO"}},         {"kodidx", false, {"KAM"}},
  };
  return defs;
}

}  // namespace db
