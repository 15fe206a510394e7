/*
 * Builds the record layouts of the shared tables, the catalogue that ties each layout to its
 * database file and indexes, and the calls that open tables and set indexes by that catalogue. A
 * layout starts as a list of named columns, which Of turns into places, Placed checks while
 * compiling and LayoutOf turns into a RecordLayout. The catalogue keeps pointers to these layouts,
 * and TableDefFind is the way into it for both opening calls. CatalogueTableOpen comes first,
 * since IndexSetCreating needs a file number that is already open. Both create indexes, the one
 * for a table it has just made, the other for an index found lacking.
 */
#include "db/tables.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors.h"

namespace db {

namespace {

// A column as its named constant places it in the layout.
struct Place {
  // Only Placed reads it, to compare with the place in the list; the finished Column does not
  // carry it.
  uint16_t position;
  std::string_view name;
  ColumnType type;
  // Bytes of one value, not of the whole column: an array of 13 Money values has width 8 and count
  // 13, 104 bytes in all.
  uint16_t width;
  uint16_t count;
};

// The second figure is a string's width, or an array's number of values.
constexpr Place Of(I16Column c, uint16_t count = 1) { return {c.position, c.name, ColumnType::Int16, 2, count}; }
constexpr Place Of(I32Column c, uint16_t count = 1) { return {c.position, c.name, ColumnType::Int32, 4, count}; }
constexpr Place Of(MoneyColumn c, uint16_t count = 1) { return {c.position, c.name, ColumnType::Money, 8, count}; }
// The width has no default, so a string column listed without one does not compile. The column's
// type decides what the figure means: Of(NO, 2) in BUMON is a string of two bytes, while the same
// words on an I16Column would be two integers.
constexpr Place Of(StrColumn c, uint16_t width) { return {c.position, c.name, ColumnType::String, width, 1}; }

// A constant out of its place in the list does not compile.
template <size_t N>
consteval std::array<Place, N> Placed(std::array<Place, N> places) {
  // Being consteval, the call fails to compile once the throw is reached. Leaving KNO out of
  // GENKA's list would put SYUR, position 2, at index 1 and stop the build. A column left off the
  // end shifts nothing, so this comparison does not notice it.
  for (size_t i = 0; i < N; ++i)
    if (places[i].position != i) throw "a named column out of its layout's order";
  return places;
}

template <size_t N>
RecordLayout LayoutOf(const std::array<Place, N>& places) {
  std::vector<Column> columns;
  // The name is copied into a string, so the layout does not depend on the Place list, which is a
  // temporary of the caller.
  for (const Place& s : places) columns.push_back(Column{std::string(s.name), s.type, s.width, s.count, 0});
  return RecordLayout(std::move(columns));
}

// The two GENKA layouts differ in the width of MEIS alone: 25 gives a record of 127 bytes, 27
// gives 129, with every column after MEIS two bytes further on. A change to any other column
// reaches both.
template <uint16_t NameWidth>
RecordLayout GenkaLayout() {
  using namespace genka;
  return LayoutOf(Placed(std::array{
      Of(NO), Of(KNO), Of(SYUR, 6), Of(MEIS, NameWidth), Of(SYUT), Of(SYOK), Of(TAI), Of(SYUTN, 5), Of(SYUTT),
      Of(SENY), Of(BIKOU, 30), Of(HAIN, 5), Of(HAIT), Of(BUM1), Of(BUM2), Of(BUM3), Of(BUM4), Of(BUM5), Of(BUM6),
      Of(SYOUKYAKU), Of(SYOS)}));
}

}  // namespace

// The lambda runs at once and keeps its using directive to itself; names such as NO and KAM stand
// in many of the table namespaces and would be ambiguous side by side. The layouts are built at
// program start, so static initialisers in other source files must not count on finding them
// ready.
const RecordLayout kGenkinLayout = [] {
  using namespace genkin;
  return LayoutOf(Placed(std::array{
      Of(NO), Of(TUK), Of(HIN), Of(TEK, 18), Of(BUM), Of(KAM, 3), Of(KAN, 12), Of(NYU), Of(SYU), Of(BIK, 18),
      Of(GAM, 10)}));
}();

const RecordLayout kTrofeLayout = [] {
  using namespace trofe;
  return LayoutOf(Placed(std::array{Of(NO), Of(SNO), Of(MID, 6)}));
}();

const RecordLayout kNovartaisyakuLayout = [] {
  using namespace novartaisyaku;
  return LayoutOf(Placed(std::array{Of(KOD, 3), Of(KAR), Of(KAS), Of(KAM, 14)}));
}();

const RecordLayout kBunsekisoukatuLayout = [] {
  using namespace bunsekisoukatu;
  // KIN is a Money column, so 8 is its number of values: 20 + 2 + 8 * 8 = 86 bytes.
  return LayoutOf(Placed(std::array{Of(KAMOKU, 20), Of(NO), Of(KIN, 8)}));
}();

const RecordLayout kBunaomodoLayout = [] {
  using namespace bunaomodo;
  return LayoutOf(Placed(std::array{Of(NO)}));
}();

const RecordLayout kGenkaLayout = GenkaLayout<25>();
const RecordLayout kGenkaLayoutLong = GenkaLayout<27>();

const RecordLayout kSaisyuLayout = [] {
  using namespace saisyu;
  return LayoutOf(Placed(std::array{Of(SAI, 2), Of(NO), Of(TOS, 2)}));
}();

const RecordLayout kKisyutyobokakakuLayout = [] {
  using namespace kisyutyobokakaku;
  return LayoutOf(Placed(std::array{Of(NO), Of(KISYU)}));
}();

const RecordLayout kKanougendoLayout = [] {
  using namespace kanougendo;
  return LayoutOf(Placed(std::array{Of(NO), Of(KANO)}));
}();

const RecordLayout kBumonLayout = [] {
  using namespace bumon;
  return LayoutOf(Placed(std::array{Of(BUMONO, 2), Of(BUMONN, 16), Of(NO, 2)}));
}();

const RecordLayout kKyunentorokuLayout = [] {
  using namespace kyunentoroku;
  return LayoutOf(Placed(std::array{Of(KYUNO), Of(NO), Of(NEN), Of(KOD, 3), Of(KAM, 14), Of(KIN)}));
}();

const RecordLayout kGiskenosiLayout = [] {
  using namespace giskenosi;
  return LayoutOf(Placed(std::array{
      Of(NO), Of(NEN), Of(KOD, 3), Of(KAM, 14), Of(KUB), Of(HIN, 20), Of(RYO), Of(TAN), Of(TNEN)}));
}();

const RecordLayout kSikinguriLayout = [] {
  using namespace sikinguri;
  // KIN holds 13 values of 8 bytes, which makes the record 2 + 3 + 18 + 2 + 104 = 129 bytes.
  return LayoutOf(Placed(std::array{Of(NENNO), Of(KOD, 3), Of(KAM, 18), Of(JNO), Of(KIN, 13)}));
}();

const RecordLayout kSikintansyukuLayout = [] {
  using namespace sikintansyuku;
  return LayoutOf(Placed(std::array{Of(JNO)}));
}();

const RecordLayout kRoudouLayout = [] {
  using namespace roudou;
  return LayoutOf(Placed(std::array{Of(NO), Of(TAN), Of(NOR), Of(NIN), Of(ROU)}));
}();

const RecordLayout kDornuiLayout = [] {
  using namespace dornui;
  return LayoutOf(Placed(std::array{
      Of(NO), Of(NAM, 26), Of(KNEN), Of(KTUK), Of(KNYU, 12), Of(SNEN), Of(STUK), Of(ONEN), Of(OTUK), Of(KSIR),
      Of(KMOT), Of(MOT), Of(SIR), Of(GAM, 10)}));
}();

const RecordLayout kKamokuLayout = [] {
  using namespace kamoku;
  return LayoutOf(Placed(std::array{Of(NO), Of(KOD, 3), Of(KAMO, 14)}));
}();

const RecordLayout kTekiyouLayout = [] {
  using namespace tekiyou;
  return LayoutOf(Placed(std::array{Of(NO), Of(TEKI, 18)}));
}();

const RecordLayout kIbumonLayout = [] {
  using namespace ibumon;
  return LayoutOf(Placed(std::array{Of(NO), Of(BUM)}));
}();

const RecordLayout kVariableRatioLayout = [] {
  using namespace variableratio;
  return LayoutOf(Placed(std::array{Of(NO), Of(RATIO)}));
}();

const RecordLayout kBukamokuLayout = [] {
  using namespace bukamoku;
  return LayoutOf(Placed(std::array{Of(BUM), Of(KAM, 3), Of(KAN, 12), Of(BNO), Of(ZUN), Of(GAM, 10)}));
}();

const RecordLayout kTekbikLayout = [] {
  using namespace tekbik;
  return LayoutOf(Placed(std::array{Of(BNO), Of(TEK, 18), Of(BIK, 18), Of(ZUN), Of(GAM, 10)}));
}();

const RecordLayout kDornuiwimpaLayout = [] {
  using namespace dornuiwimpa;
  return LayoutOf(Placed(std::array{
      Of(NO), Of(BUM), Of(SYU, 12), Of(HIN, 12), Of(MEN), Of(UEG, 2), Of(UENEN), Of(UETUK), Of(SYG, 2), Of(SYNEN),
      Of(SYTUK), Of(KUR), Of(NAEG), Of(HIRY), Of(NOUY), Of(HANB), Of(SYUN), Of(NENAI), Of(KURI)}));
}();

const RecordLayout kKeieikeisuuLayout = [] {
  using namespace keieikeisuu;
  return LayoutOf(Placed(std::array{Of(NO), Of(SIH, 20), Of(NEN), Of(SUU)}));
}();

const RecordLayout kEinokeikakuLayout = [] {
  using namespace einokeikaku;
  return LayoutOf(Placed(std::array{Of(NEN), Of(MNO), Of(SEKEI, 30)}));
}();

const RecordLayout kKantan2Layout = [] {
  using namespace kantan2;
  // GAM is an integer here, not the ten-byte string it is in GENKIN, and so takes no width.
  return LayoutOf(Placed(std::array{Of(NO), Of(KAM, 3), Of(TEK, 18), Of(BIK, 18), Of(GAM)}));
}();

const std::vector<TableDef>& TableCatalogue() {
  // The flag in an index is its uniqueness, and the columns follow in key order. An index name
  // need not tell its columns: NOIDX of NOVARTAISYAKU is over KOD. GENKA and GENKA27 describe one
  // stored table, so their index lists have to stay alike, whichever of them creates it.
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

void IndexSetCreating(int fileNo, const std::string& layoutName, const std::string& index) {
  try {
    IndexSet(fileNo, index);
    return;
  } catch (const platform::BasicError& e) {
    // Any other error goes on to the caller unchanged, and so does this one when the catalogue has
    // no answer for it.
    if (e.number() != platform::kErrIndexNotFound) throw;
    const TableDef* def = TableDefFind(layoutName);
    if (!def) throw;
    const IndexDef* wanted = nullptr;
    for (const IndexDef& i : def->indexes)
      if (NameEquals(i.name, index)) wanted = &i;
    if (!wanted) throw;
    // An error raised here leaves the function in place of the first one, so the caller sees why
    // the index could not be made.
    IndexCreate(fileNo, wanted->name, wanted->unique, wanted->columns);
  }
  // Creating is not taken as setting, so the index is set again, this time outside the try: a
  // second failure reaches the caller instead of starting another creation.
  IndexSet(fileNo, index);
}

// Gives null for an unknown name and leaves the error to the caller: CatalogueTableOpen raises 5,
// IndexSetCreating passes on the 83 it holds. The pointer stays good, because the catalogue is
// static and never changed.
const TableDef* TableDefFind(const std::string& layoutName) {
  for (const TableDef& d : TableCatalogue())
    if (NameEquals(d.layoutName, layoutName)) return &d;
  return nullptr;
}

void CatalogueTableOpen(const std::string& dataDir, const std::string& layoutName, int fileNo) {
  const TableDef* def = TableDefFind(layoutName);
  if (!def) platform::Raise(platform::kErrIllegalFunction, "no table layout " + layoutName);
  // Joined without a separator: "C:\NEW\" gives "C:\NEW\SUI.DAT", but "C:\NEW" would give
  // "C:\NEWSUI.DAT".
  const std::string path = dataDir + def->dbFile;
  bool created = false;
  try {
    // Has to be asked before TableOpen, which makes a missing table and so wipes out the
    // difference. A stored layout without columns means that the file is there but the table is
    // not.
    created = StoredLayout(path, def->table).columns().empty();
  } catch (const platform::BasicError& e) {
    if (e.number() != platform::kErrFileNotFound) throw;
    created = true;  // TableOpen makes the file, or says why it cannot
  }
  TableOpen(path, def->table, fileNo, *def->layout);
  // A table that was already stored keeps the indexes it has, even if the catalogue lists more;
  // IndexSetCreating adds such an index when it is first set.
  if (created)
    for (const IndexDef& ix : def->indexes) IndexCreate(fileNo, ix.name, ix.unique, ix.columns);
}

// Kept apart from the catalogue, so a newly created GENKIN gets NOIDX alone, and IndexSetCreating
// raises 83 for PRNIDX instead of creating it.
const std::vector<IndexDef>& GenkinOutsideIndexes() {
  // None is unique, since many lines share a month, a book or an account. NO as the last column
  // puts lines with otherwise equal keys in line-number order; kodidx, over KAM alone, does
  // without it.
  static const std::vector<IndexDef> defs = {
      {"PRNIDX", false, {"GAM", "TUK", "HIN", "NO"}}, {"TUKIDX", false, {"TUK", "HIN", "NO"}},
      {"BUMIDX", false, {"BUM", "NO"}},               {"KAMIDX", false, {"KAM", "TUK", "HIN", "NO"}},
      {"BIKIDX", false, {"BIK", "NO"}},               {"TEKIDX", false, {"TEK", "NO"}},
      {"BUIDX", false, {"BUM", "KAM", "NO"}},         {"kodidx", false, {"KAM"}},
  };
  return defs;
}

}  // namespace db
