// The command line: every option's accepted values, the wrong ones, the file
// name rules and the exit codes of a run that never reaches the picture.
#include <gtest/gtest.h>

#include "viewers/kivelo/tests/viewer_fixture.h"

namespace kivelo::testing {
namespace {

class CommandLine : public ViewerTest {};

// Calls only the parser, with no file access, so P.JPG is just a name here and need not exist.
TEST_F(CommandLine, OptionValues) {
  // The pointer to member lets one table check different options. "-mX" has no number and keeps
  // the earlier value: 0 by default, 1 after "-m1". "-i" alone sets 1 even after "-i0", and
  // "-e12x" is read up to the x. The slash and the capital in "/M2" work like "-m2".
  struct Case {
    std::vector<std::string> args;
    int Options::*field;
    int value;
  } cases[] = {
      {{"-m8"}, &Options::mode, 8},       {{"/M2"}, &Options::mode, 2},       {{"-mX"}, &Options::mode, 0},
      {{"-m1", "-mX"}, &Options::mode, 1}, {{"-o-5"}, &Options::offset, -5}, {{"-o32767"}, &Options::offset, 32767},
      {{"-c0"}, &Options::clear, 0},       {{"-p6"}, &Options::palette, 6},   {{"-p0"}, &Options::palette, 0},
      {{"-s2"}, &Options::source, 2},      {{"-e0"}, &Options::errorLimit, 0}, {{"-v0"}, &Options::cutoff, 0},
      {{"-j17"}, &Options::region, 17},    {{"-f1"}, &Options::writeFile, 1}, {{"-i5"}, &Options::info, 5},
      {{"-i"}, &Options::info, 1},         {{"-i0", "-i"}, &Options::info, 1}, {{"-i-3"}, &Options::info, 1},
      {{"-@3"}, &Options::weight, 3},      {{"-e12x"}, &Options::errorLimit, 12},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const std::string& a : c.args) name += a + " ";
    SCOPED_TRACE(name);
    TestDecoder t;
    std::vector<std::string> args = c.args;
    args.push_back("P.JPG");
    ASSERT_NO_THROW(CommandLineRead(t.d, args)) << t.console;
    EXPECT_EQ(t.d.opt.*c.field, c.value);
  }
}

// Here the whole viewer runs, so the exit code is checked too: 1 when the usage is shown, 2 for a
// wrong option or a file that is not named or can't be opened. "-o32768" and "-o-32769" lie one
// step outside the 16-bit range, and "-j16" one below the accepted "-j17". A value must be joined
// to its letter: "-m" followed by "8" is refused at "-m".
TEST_F(CommandLine, WrongOptionsAndNames) {
  struct Case {
    std::vector<std::string> args;
    std::string message;  // the end of the console
    int code;
  } cases[] = {
      {{"-j16", "P.JPG"}, "パラメタ（-j16）の指定が間違っています．\n", 2},
      {{"-m3", "P.JPG"}, "パラメタ（-m3）の指定が間違っています．\n", 2},
      {{"-m", "P.JPG"}, "パラメタ（-m）の指定が間違っています．\n", 2},
      {{"-m", "8", "P.JPG"}, "パラメタ（-m）の指定が間違っています．\n", 2},
      {{"-c3", "P.JPG"}, "パラメタ（-c3）の指定が間違っています．\n", 2},
      {{"-p7", "P.JPG"}, "パラメタ（-p7）の指定が間違っています．\n", 2},
      {{"-e-1", "P.JPG"}, "パラメタ（-e-1）の指定が間違っています．\n", 2},
      {{"-@0", "P.JPG"}, "パラメタ（-@0）の指定が間違っています．\n", 2},
      {{"-f2", "P.JPG"}, "パラメタ（-f2）の指定が間違っています．\n", 2},
      {{"-o32768", "P.JPG"}, "パラメタ（-o32768）の指定が間違っています．\n", 2},
      {{"-o-32769", "P.JPG"}, "パラメタ（-o-32769）の指定が間違っています．\n", 2},
      {{"-x1", "P.JPG"}, "パラメタ（-x1）の指定が間違っています．\n", 2},
      {{"-", "P.JPG"}, "パラメタ（-）の指定が間違っています．\n", 2},
      {{"P.JPG", "Q.JPG"}, "パラメタ（Q.JPG）の指定が間違っています．\n", 2},
      {{"-i0"}, "ＪＰＥＧファイルが指定されてません。\n", 2},
      {{"-i0", "NONE.JPG"}, "ファイル名 = NONE.JPG\nＪＰＥＧファイルをオープンできません。\n", 2},
      {{"-?"}, "          -i数字 = 詳細情報表示                                       (1)\n", 1},
      {{}, "          -i数字 = 詳細情報表示                                       (1)\n", 1},
  };
  // P.JPG is a good picture, so a refusal can come only from the arguments.
  files.files = {{"P.JPG", GreyFlat(8, 8).Eoi().bytes}};
  for (const Case& c : cases) {
    std::string name;
    for (const std::string& a : c.args) name += a + " ";
    SCOPED_TRACE(name);
    ViewerResult r = Run(c.args);
    EXPECT_EQ(r.code, c.code);
    // Has to stop the test: with a shorter console the unsigned subtraction below would wrap and
    // substr would throw.
    ASSERT_GE(r.console.size(), c.message.size());
    // Only the end is compared, since the banner and other lines may stand before the message.
    EXPECT_EQ(r.console.substr(r.console.size() - c.message.size()), c.message);
  }
}

TEST_F(CommandLine, UsageAndBanner) {
  ViewerResult r = Run({});
  // The banner, then the usage: its first line and ten option lines.
  EXPECT_EQ(r.console.substr(0, r.console.find('\n') + 1), "ＪＰＥＧビューア KIVELO Version 1.04\n");
  // One search over three lines also proves that they follow each other directly.
  EXPECT_NE(r.console.find("使用法 : KIVELO [options] filename\n"
                           "options:  -m数字 = 出力モード [0:ｶﾗｰ,1:ﾓﾉｸﾛ,2:1/2縮小,8:1/8ｸｲｯｸ縮小]  (0)\n"
                           "(省略値)  -o数字 = 画面左端からのオフセット表示                       (0)\n"),
            std::string::npos);
  // 1 + 1 + 10 lines: an option line added to the usage changes this number.
  EXPECT_EQ(std::count(r.console.begin(), r.console.end(), '\n'), 12);
}

// Only a dot in the last part of the path counts as an extension: "A.B\PIC" still gets ".jpg",
// while "PIC.J" stays as it is.
TEST_F(CommandLine, NameWithoutExtensionGetsJpg) {
  struct Case {
    const char* arg;
    const char* opened;
  } cases[] = {{"PIC", "PIC.jpg"}, {"GR\\PIC", "GR\\PIC.jpg"}, {"A.B\\PIC", "A.B\\PIC.jpg"}, {"PIC.J", "PIC.J"},
               {"C:PIC", "C:PIC.jpg"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    // The only file present has the completed name, so exit code 0 shows that the viewer found it
    // under that name. The console line then checks the spelling, with the added extension in
    // small letters.
    files.files = {{c.opened, GreyFlat(8, 8).Eoi().bytes}};
    ViewerResult r = Run({"-i0", c.arg});
    EXPECT_EQ(r.code, 0) << r.console;
    EXPECT_NE(r.console.find(std::string("ファイル名 = ") + c.opened + "\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace kivelo::testing
