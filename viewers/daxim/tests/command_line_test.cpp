/*
 * Tests how arguments become file list items and options. A fixture puts a small set of names on
 * disk, and Args imitates the launcher's argument array in Shift-JIS. The two large tests run
 * tables of cases through the real list and parser, and the smaller ones cover a very long name
 * and the lookups made during the options pass. No picture is opened, so the files need only
 * exist.
 */
#include "viewers/daxim/file_list.h"
#include "viewers/daxim/options.h"

#include "picture_fixture.h"
#include "platform/sjis.h"

namespace daxim::testing {
namespace {

using platform::Sj;

// The tests in this group share the directory tree made in SetUp and the two helpers, Args for the
// input and Items for running a list to its end.
class CommandLine : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    // The Shift-JIS codes of ソ (83h 5Ch) and 表 (95h 5Ch) end in the byte of a backslash, so a list
    // that split paths byte by byte would cut these names in two. The stored names are mostly
    // capitals while the cases ask in either case.
    for (const char8_t* name : {u8"pic/B.BMP", u8"pic/A.BMP", u8"pic/NOTE.TXT", u8"ソ.BMP", u8"ＡＢｃ.BMP", u8"X.BMP",
                                u8"表/Y.BMP"}) {
      std::filesystem::path p = root_ / reinterpret_cast<const char*>(name);
      std::filesystem::create_directories(p.parent_path());
      std::ofstream(p) << "x";
    }
    // Matches *.BMP by name, so the wild card cases fail if directories are not left out.
    std::filesystem::create_directories(root_ / "pic" / "D.BMP");  // a directory, no file
  }
  // Arguments as the launcher hands them over (Shift-JIS), the program name first.
  struct Args {
    std::vector<std::string> text;
    std::vector<char*> argv;
    explicit Args(std::initializer_list<const char8_t*> words) {
      text.push_back("DAXIM");
      for (const char8_t* w : words) text.push_back(Sj(w));
      // The pointers are taken only after the last push_back, since a growing vector moves its
      // strings and would leave earlier pointers dangling. The array has no closing null pointer;
      // count() gives its length.
      for (std::string& t : text) argv.push_back(t.data());
    }
    int count() const { return int(argv.size()); }
  };
  // Collects items until FileListBuild returns false. The searched name is copied afterwards, so
  // it is the one left at the end of the walk.
  static std::vector<std::string> Items(Args& args, const std::string& extension, std::string* searched = nullptr) {
    FileList list;
    FileListCreate(list, args.count(), args.argv.data(), extension);
    std::vector<std::string> items;
    for (std::string item; FileListBuild(list, item);) items.push_back(item);
    if (searched) *searched = list.searched;
    return items;
  }
};

// Each case compares the complete item list in order, then the name last searched for. An empty
// searched value also checks that nothing is left there when the names were found.
TEST_F(CommandLine, FileListItems) {
  struct Case {
    const char* name;
    std::initializer_list<const char8_t*> args;
    std::vector<const char8_t*> items;
    const char8_t* searched = u8"";
  } const cases[] = {
      {"a name gets the default extension", {u8"x"}, {u8"x.bmp"}},
      {"no match keeps what was searched for", {u8"a"}, {u8"*"}, u8"a.bmp"},
      {"a name with a dot keeps it", {u8"a."}, {u8"*"}, u8"a."},
      {"wild cards in name order, files only, lower-cased", {u8"PIC\\*.BMP"}, {u8"pic\\a.bmp", u8"pic\\b.bmp"}},
      {"every match, then the next argument", {u8"pic\\?", u8"X"}, {u8"pic\\a.bmp", u8"pic\\b.bmp", u8"x.bmp"}},
      {"a drive without a backslash", {u8"c:X"}, {u8"c:x.bmp"}},
      {"a slash separates as DOS takes it", {u8"pic/*.BMP"}, {u8"pic/a.bmp", u8"pic/b.bmp"}},
      {"options as they stand, - as /", {u8"/K", u8"-k-", u8"/"}, {u8"/K", u8"/k-", u8"/"}},
      {"a trail byte 5Ch is no separator", {u8"ソ"}, {u8"ソ.bmp"}},
      {"a directory with a trail byte 5Ch", {u8"表\\y"}, {u8"表\\y.bmp"}},
      {"full-width capitals are lower-cased", {u8"ＡＢ*"}, {u8"ａｂｃ.bmp"}},
      {"a missing directory matches nothing", {u8"none\\*.bmp"}, {u8"*"}, u8"none\\*.bmp"},
      {"a name DOS refuses matches nothing", {u8"a<b"}, {u8"*"}, u8"a<b.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Args args(c.args);
    std::string searched;
    std::vector<std::string> items = Items(args, ".bmp", &searched);
    std::vector<std::string> expected;
    // The tables hold UTF-8, so the expected text is converted to Shift-JIS like the arguments
    // before the bytes are compared.
    for (const char8_t* i : c.items) expected.push_back(Sj(i));
    EXPECT_EQ(items, expected);
    EXPECT_EQ(searched, Sj(c.searched));
  }
}

// No such file exists, so the item is "*"; the point is that searched holds all 204 characters,
// the 200 letters and ".bmp", without a cut.
TEST_F(CommandLine, ALongFileNameHasNoFixedLimit) {
  std::u8string longName(200, u8'n');
  Args args({longName.c_str()});
  std::string searched;
  EXPECT_EQ(Items(args, ".bmp", &searched), std::vector<std::string>{"*"});
  EXPECT_EQ(searched, std::string(200, 'n') + ".bmp");
}

// Cases name only the fields that differ from the defaults. "/v65636" passes because 65636 - 65536
// = 100 is in range, whereas "/v101" is refused. "/v" alone is 0 and not the default 100, since a
// number without digits counts as 0.
TEST_F(CommandLine, Options) {
  struct Case {
    const char* name;
    std::initializer_list<const char8_t*> args;
    int result;
    BmpOptions expected = {};
  } const cases[] = {
      {"defaults", {u8"x"}, kOptionsRun},
      {"help", {u8"/?"}, kOptionsHelp},
      {"help after a file", {u8"x", u8"/?"}, kOptionsHelp},
      {"help before a bad letter", {u8"/?", u8"/z"}, kOptionsHelp},
      {"a bad letter before help", {u8"/z", u8"/?"}, kOptionsUsage},
      {"a bare /", {u8"/"}, kOptionsUsage},
      {"a bare -", {u8"-"}, kOptionsUsage},
      {"/3", {u8"/3"}, kOptionsUsage},
      {"/v101", {u8"/v101"}, kOptionsUsage},
      {"/x640", {u8"/x640"}, kOptionsUsage},
      {"/y-1001", {u8"/y-1001"}, kOptionsUsage},
      {"the range's ends", {u8"/v100", u8"/x639", u8"/y399"}, kOptionsRun, {.v = 100, .x = 639, .y = 399}},
      {"the low ends", {u8"/v0", u8"/x-1000", u8"/y-1000"}, kOptionsRun, {.v = 0, .x = -1000, .y = -1000}},
      {"/v alone is 0", {u8"/v"}, kOptionsRun, {.v = 0}},
      {"blanks and a sign", {u8"/V  +50", u8"-x-16"}, kOptionsRun, {.v = 50, .x = -16}},
      {"digits up to the first other byte", {u8"/y12ab3"}, kOptionsRun, {.y = 12}},
      {"kept to 16 bits", {u8"/v65636"}, kOptionsRun, {.v = 100}},
      {"a later option wins", {u8"/x8", u8"/x24"}, kOptionsRun, {.x = 24}},
      {"-k /K /k", {u8"-k"}, kOptionsRun, {.k = true}},
      {"/K", {u8"/K"}, kOptionsRun, {.k = true}},
      {"/kx is on", {u8"/kx"}, kOptionsRun, {.k = true}},
      {"/k- is off", {u8"/k", u8"/k-"}, kOptionsRun, {.k = false}},
      {"switches", {u8"/C", u8"/t", u8"/I", u8"/f", u8"/f-"}, kOptionsRun, {.t = true, .c = true, .i = true}},
      {"/0", {u8"/0"}, kOptionsRun, {.mode = Mode256::Fast}},
      {"/2", {u8"/2"}, kOptionsRun, {.mode = Mode256::TwoScreen}},
      {"/2 then /1", {u8"/2", u8"/1"}, kOptionsRun, {.mode = Mode256::Normal}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Args args(c.args);
    BmpOptions o;
    EXPECT_EQ(BmpOptionsParse(args.count(), args.argv.data(), o), c.result);
    // After help or usage the options may be half filled, so only the result is compared.
    if (c.result != kOptionsRun) continue;
    const BmpOptions& e = c.expected;
    EXPECT_EQ(o.v, e.v);
    EXPECT_EQ(o.x, e.x);
    EXPECT_EQ(o.y, e.y);
    EXPECT_EQ(o.k, e.k);
    EXPECT_EQ(o.t, e.t);
    EXPECT_EQ(o.c, e.c);
    EXPECT_EQ(o.i, e.i);
    EXPECT_EQ(o.f, e.f);
    EXPECT_EQ(o.mode, e.mode);
  }
}

TEST_F(CommandLine, TheOptionsPassLooksFilesUpAsDollarFiles) {
  // Its own list searches NAME.$$$ for a name without an extension.
  Args args({u8"x", u8"/k"});
  // X.BMP exists but x.$$$ does not, so the name comes back as "*" and the option after it is
  // still delivered.
  EXPECT_EQ(Items(args, ".$$$"), (std::vector<std::string>{"*", "/k"}));
  // Makes a directory lookup fail with a DOS error. The parse must pass over it and still reach
  // "/k", because file names do not matter in this pass.
  platform::FaultInject("DirList", 1, platform::kErrDiskNotReady);
  BmpOptions o;
  EXPECT_EQ(BmpOptionsParse(args.count(), args.argv.data(), o), kOptionsRun);
  EXPECT_TRUE(o.k);
}

}  // namespace
}  // namespace daxim::testing
