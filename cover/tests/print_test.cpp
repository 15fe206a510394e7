// The printed cover: the job's bytes against a golden file and its decoded
// page, the picture's bands for files of every size, a picture gone at print
// time, Esc during the picture and during the list, the ready box, and typed
// texts that never reach the printer as commands.
//
// The golden job was checked against its decoded page: the title, the era,
// year and manager line, two bands of the test picture under them, and the
// list's three columns (entries 1-25, 26-50, 51-68), the marks as the
// script left them, line 19 with two columns, nothing of entries 69-80.
#include <filesystem>
#include <functional>

#include "cover/print.h"
#include "cover_fixture.h"
#include "platform/errors.h"
#include "platform/host/printer_decode.h"
#include "platform/machine.h"
#include "platform/session.h"
#include "testing/golden.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace {

using covertest::Count;
using covertest::CoverTest;
using covertest::JobBands;
using covertest::U;
namespace fs = std::filesystem;

const fs::path kGolden = fs::path(__FILE__).parent_path() / "golden";
const std::string kPreamble = "\r\n\x1BH\x1BT12\x1B" "D";

// Picture bytes of a length, none of them repeating the band's lead-in.
std::string PictureBytes(size_t length) {
  std::string s(length, '\0');
  for (size_t i = 0; i < length; ++i) s[i] = char((i * 37 + 11) & 0xFF);
  return s;
}

std::string DecodedText(const std::string& job) {
  const platform::DecodedJob d = platform::PrinterDecode(job);
  EXPECT_TRUE(d.notes.empty()) << (d.notes.empty() ? "" : d.notes.front());
  return platform::DecodedJobText(d);
}

struct SizeCase {
  size_t length;
  size_t bands;
};

TEST_F(CoverTest, APictureOfAnyLengthPrintsAsItsBandsUpToTheCap) {
  const SizeCase cases[] = {{0, 0}, {1200, 2}, {1201, 3}, {32400, 54}, {40000, 54}, {1, 1}, {599, 1}};
  for (const SizeCase& c : cases) {
    SCOPED_TRACE("a picture of " + std::to_string(c.length) + " bytes");
    fs::remove_all(PrintDir());
    const std::string bytes = PictureBytes(c.length);
    StartWithSign(2, bytes, covertest::kPrintKeys);
    const std::string job = OnlyJob();
    const std::vector<std::string> bands = JobBands(job);
    ASSERT_EQ(bands.size(), c.bands);
    EXPECT_EQ(Count(job, kPreamble), int(c.bands) + 1);
    for (size_t b = 0; b < bands.size(); ++b) {
      const size_t from = b * 600;
      const std::string want = bytes.substr(from, std::min<size_t>(600, bytes.size() - from));
      EXPECT_EQ(bands[b].substr(0, want.size()), want) << "band " << b + 1;
      EXPECT_EQ(bands[b].substr(want.size()), std::string(600 - want.size(), '\0')) << "band " << b + 1;
    }
    // The picture stands between the margin of 35 and the list's set-up.
    const size_t picture = job.find("\x1BL035"), list = job.find("\r\n\r\n\x1BM\x1BL000\x1B" "A");
    ASSERT_NE(picture, std::string::npos);
    ASSERT_NE(list, std::string::npos);
    EXPECT_EQ(job.find(kPreamble), picture + 5);
    EXPECT_EQ(job.rfind(kPreamble) + kPreamble.size(), list);
  }
}

TEST_F(CoverTest, TheCoverJobAsGolden) {
  // Marks: 1, 26 and 51 starred (one in each column), 2 starred and cleared
  // again, 68 the last named entry, 69 and 80 which never print.
  const std::string down = "down\n";
  std::string marks = "enter\nenter\nup\nenter\n";  // 1 ☆, 2 ☆ then 　, cursor on 3
  for (int k = 3; k < 26; ++k) marks += down;
  marks += "enter\n";
  for (int k = 27; k < 51; ++k) marks += down;
  marks += "enter\n";
  for (int k = 52; k < 68; ++k) marks += down;
  marks += "enter\nenter\n";
  for (int k = 70; k < 80; ++k) marks += down;
  marks += "enter\n";
  std::string picture = PictureBytes(1200);
  // Up after the print draws the list again.
  StartWithSign(1, picture, marks + covertest::kPrintKeys + "wait 100\nup\n");
  const std::string job = OnlyJob();
  qevtest::ExpectGoldenBytes(kGolden / "cover.prn", job);
  const std::string text = DecodedText(job);
  qevtest::ExpectGoldenText(kGolden / "cover.txt", text);

  EXPECT_EQ(job.rfind("\r\n\x1BH\x1Cm1/1,2/1.\x1BL020\x1BK", 0), 0u);
  EXPECT_EQ(Count(text, U(u8"ＱＥＶ 農業簿記    Ver.041")), 1);
  EXPECT_EQ(Count(text, U(u8"平成 8年度　　　　    経営主　農業　太郎")), 1);
  // Every mark on paper is ☆ or 　; the starred ones are 1, 26, 51 and 68.
  EXPECT_EQ(Count(text, U(u8"［☆］")), 4);
  EXPECT_EQ(Count(text, U(u8"［　］")), 25 + 25 + 18 - 4);
  EXPECT_EQ(Count(text, U(u8"［☆］総勘定元帳")), 1);
  EXPECT_EQ(Count(text, U(u8"［☆］固定費、変動費の分解")), 1);
  EXPECT_EQ(Count(text, U(u8"［☆］損益分岐点図表（部門別）")), 1);
  EXPECT_EQ(Count(text, U(u8"［☆］ＱＥＶ農業簿記表紙")), 1);
  EXPECT_EQ(Count(text, U(u8"［　］買掛帳")), 1);
  // Line 18 ends the third column, line 19 has two.
  const auto lineOf = [&](const std::string& entry) {
    const size_t at = text.find(entry), from = text.rfind('\n', at) + 1;
    return text.substr(from, text.find('\n', at) - from);
  };
  EXPECT_EQ(Count(lineOf(U(u8"資金繰管理計画集計表")), U(u8"［")), 3);  // entries 18, 43, 68
  EXPECT_EQ(Count(lineOf(U(u8"予定貸借対照表")), U(u8"［")), 2);        // entries 19, 44
  EXPECT_EQ(JobBands(job).size(), 2u);
  EXPECT_EQ(job.back(), '\x0C');
  EXPECT_FALSE(platform::PrinterJobOpen());

  // The list keeps the marks as printed; the window gave the screen back.
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_EQ(C().marks[3], cover::kUnmarked);
  EXPECT_EQ(C().marks[69], cover::kMarked);
  EXPECT_EQ(qevtest::CellsLike(4, 18, U(u8"No61 ［　］ ")), U(u8"No61 ［　］ "));
}

TEST_F(CoverTest, APictureGoneAtPrintTimeLeavesTheCoverWithout) {
  struct GoneCase {
    const char* name;
    std::function<void()> after;  // between the choice and the print
  };
  const fs::path file = dir_ / "USI.12S";
  const GoneCase cases[] = {
      {"removed", [&] { fs::remove(file); }},
      {"a directory in its place",
       [&] {
         fs::remove(file);
         fs::create_directory(file);
       }},
      {"a read that fails", [] { platform::FaultInject("HandleRead", 1, platform::kErrDeviceIo); }},
  };
  for (const GoneCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(PrintDir());
    fs::remove_all(file);
    StartWithSign(2, PictureBytes(6000), "");
    ASSERT_TRUE(C().pictureChosen);
    c.after();
    Continue([] { cover::CoverPrint(); }, "");
    platform::FaultClear();
    const std::string job = OnlyJob();
    EXPECT_TRUE(JobBands(job).empty());
    EXPECT_EQ(Count(job, kPreamble), 1);
    EXPECT_EQ(Count(DecodedText(job), U(u8"［　］総勘定元帳")), 1);
    EXPECT_EQ(job.back(), '\x0C');
  }
}

TEST_F(CoverTest, EscStopsThePrintWhereItIsAndOtherKeysAreDropped) {
  enum class Stop { None, InPicture, InList };
  struct KeyCase {
    const char* name;
    size_t picture;
    std::string keys;  // after the print item; every case ends with a down key on the list
    Stop stop;
  };
  const KeyCase cases[] = {
      {"Esc during the picture", 32400, "wait 20\nesc\n", Stop::InPicture},
      {"Esc during the list", 0, "wait 10\nesc\n", Stop::InList},
      {"another key during the picture", 32400, "wait 20\nkey x\n", Stop::None},
      {"another key during the list", 0, "wait 10\nenter\n", Stop::None},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(PrintDir());
    StartWithSign(3, PictureBytes(c.picture), covertest::kPrintKeys + c.keys + "wait 100\ndown\n");
    const std::string job = OnlyJob();
    const std::vector<std::string> bands = JobBands(job);
    switch (c.stop) {
      case Stop::None:
        EXPECT_EQ(bands.size(), c.picture / 600);
        EXPECT_EQ(job.back(), '\x0C');
        break;
      case Stop::InPicture:
        EXPECT_GT(bands.size(), 0u);
        EXPECT_LT(bands.size(), 54u);
        // Nothing after the last whole band, no form feed.
        ASSERT_FALSE(bands.empty());
        EXPECT_EQ(job.substr(job.size() - 600), bands.back());
        break;
      case Stop::InList: {
        EXPECT_EQ(job.find('\x0C'), std::string::npos);
        const std::string text = DecodedText(job);
        EXPECT_EQ(Count(text, U(u8"総勘定元帳")), 1);
        EXPECT_EQ(Count(text, U(u8"ＱＥＶ農業簿記表紙")), 0);
        EXPECT_EQ(job.substr(job.size() - 2), "\r\n");
        break;
      }
    }
    EXPECT_FALSE(platform::PrinterJobOpen());
    EXPECT_EQ(ui::WindowCount(), 0);
    EXPECT_FALSE(qevtest::ScreenShows(U(u8"印刷中")));
    // The keys typed during the print did not reach the list; the one after it did.
    EXPECT_EQ(C().rowCursor, 2);
    EXPECT_EQ(C().marks[1], cover::kUnmarked);
  }
}

TEST_F(CoverTest, TheReadyBoxStandsUntilThePrinterIsReady) {
  const std::string untilBox = std::string(covertest::kPastOpening) + covertest::SignKeys(4) + covertest::kPrintKeys;
  platform::ScriptLoad(untilBox + "enter\n");
  const uint32_t firstAnswered = platform::M().scriptState.count;
  platform::ScriptClear();
  Picture("USAGI.12S", PictureBytes(600));
  platform::M().dos.printerNotReady = 1;
  bool boxShown = false;
  // Ready once the first answer has been taken: the box has then stood twice.
  const int hook = platform::IdleHookAdd([&] {
    if (platform::M().scriptState.next < firstAnswered || !platform::M().dos.printerNotReady) return;
    boxShown = qevtest::ScreenShows(U(u8"プリンターの設定がしてありません（用紙）"));
    platform::M().dos.printerNotReady = 0;
  });
  Run([] { cover::CoverToolStart(); }, untilBox + "enter\nenter\n");
  platform::IdleHookRemove(hook);
  EXPECT_TRUE(boxShown);
  EXPECT_EQ(platform::PrinterDroppedBytes(), 0u);
  const std::string job = OnlyJob();
  EXPECT_EQ(JobBands(job).size(), 1u);
  EXPECT_EQ(job.back(), '\x0C');
}

TEST_F(CoverTest, APrinterThatStopsTakingBytesIsTold) {
  Picture("MI.12S", "");
  int printingPolls = 0;
  bool boxShown = false;
  // The printer goes off a few lines into the list.
  const int hook = platform::IdleHookAdd([&] {
    if (qevtest::ScreenShows(U(u8"印刷中です")) && ++printingPolls == 5) platform::M().dos.printerNotReady = 1;
    boxShown = boxShown || qevtest::ScreenShows(U(u8"印刷は完全ではありません"));
  });
  Start(covertest::SignKeys(6) + covertest::kPrintKeys + "wait 200\nenter\n");
  platform::IdleHookRemove(hook);
  platform::M().dos.printerNotReady = 0;
  EXPECT_TRUE(boxShown);
  EXPECT_GT(platform::PrinterDroppedBytes(), 0u);
  const std::string job = OnlyJob();
  EXPECT_NE(job.back(), '\x0C');
  EXPECT_EQ(ui::WindowCount(), 0);
}

TEST_F(CoverTest, TypedTextsReachThePrinterAsTextOnly) {
  struct TextCase {
    const char* name;
    std::string in, out;
  };
  const TextCase cases[] = {
      {"control bytes and 7Fh become blanks", std::string("\x00\x01\x1BK\x1F\x7F", 6), "   K  "},
      {"a lone lead byte at the end goes", "8\x81", "8"},
      {"a lead byte inside a character stays", covertest::Sj(u8"昭和"), covertest::Sj(u8"昭和")},
      {"katakana and a lone lead byte inside stay", "\xB1\x81 \xDF", "\xB1\x81 \xDF"},
      {"a control byte after a lead byte leaves the lead alone", "\x81\x0D", "\x81 "},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cover::CoverPrintText(c.in), c.out);
  }

  // Through the cover: an era and a manager from the hand-over block that hold
  // printer commands, and a year typed in the dialog.
  ui::EraNameSet(std::string("\x1BK") + covertest::Sj(u8"平"));
  ui::ManagerNameSet("\x07" + covertest::Sj(u8"山田") + "\x7F" + std::string(9, ' ') + "\x8A");
  StartWithSign(6, "", covertest::kYearKeys + "enter\nbs\nkey 9\nenter\nenter\n" + covertest::kPrintKeys);
  const std::string job = OnlyJob();
  EXPECT_EQ(job.find('\x07'), std::string::npos);
  EXPECT_EQ(job.find('\x7F'), std::string::npos);
  EXPECT_EQ(job.find('\x8A'), std::string::npos);
  const std::string text = DecodedText(job);
  // The page's lines end at their last mark: the manager's blanks are not seen.
  EXPECT_EQ(Count(text, U(u8"     K平 9年度　　　　    経営主　 山田\n")), 1) << text;
}

}  // namespace
