#include "db/sorvin/extract.h"

#include <string>

#include "base/number.h"
#include "base/sjis.h"
#include "base/text.h"
#include "db/engine.h"
#include "db/tables.h"
#include "platform/dos.h"
#include "platform/session.h"
#include "platform/text.h"
#include "ui/lineinput.h"
#include "ui/screen.h"

namespace sorvin {

namespace {

constexpr int kFileSource = 1, kFileTarget = 2;
const std::string kEsc = "\x1b";

void Say(const std::string& line) { platform::PrintLine(line); }

// Esc ends the program; any other key goes on.
void EscEnds() {
  if (ui::KeyWait() == kEsc) platform::ProgramEnd(platform::kExitNormal);
}

bool Holds(const std::string& dir, const char* file) { return platform::FileExists(dir + file); }

// A directory asked for until it holds what is needed (Esc ends).
std::string DirectoryAsk(const std::string& prompt, bool source) {
  for (;;) {
    const std::string dir = base::TrimWithFullWidth(ui::LineRead(prompt));
    // A source without its journal file would get an empty one from the
    // open, and the target would be emptied for nothing.
    if (Holds(dir, db::kSuiDat) && (!source || Holds(dir, db::kTouDat))) return dir;
    Say("検索パスの失敗 中止--ESC　再度--RET");
    EscEnds();
  }
}

void TargetEmpty() {
  db::MoveFirst(kFileTarget);
  if (db::TableEof(kFileTarget)) return;
  Say("新規ファイルにデータがあります。削除してもよろしいか？");
  Say("　　　　　ｙｅｓ--１　　ｎｏ--ESC ");
  EscEnds();
  Say("削除します　中止--ESC");
  EscEnds();
  // The next record becomes current after each delete.
  while (!db::TableEof(kFileTarget)) db::RecordDelete(kFileTarget);
}

}  // namespace

double DepartmentValue(const std::string& typed) {
  std::string ascii;
  for (size_t i = 0; i < typed.size();) {
    const size_t len = base::SjisCharLength(typed, i);
    char plain = 0;
    if (len == 2)
      for (char c : std::string("0123456789+- "))
        if (base::FullWidthOf(uint8_t(c)) == (uint8_t(typed[i]) << 8 | uint8_t(typed[i + 1]))) plain = c;
    ascii += plain ? std::string(1, plain) : typed.substr(i, len);
    i += len;
  }
  return base::Val(ascii);
}

void ExtractRun() {
  platform::ViewPrintReset();
  platform::Color(7, 0);
  platform::Cls();
  const std::string source = DirectoryAsk("データファイルの検索パス？", true);
  std::string target;
  for (;;) {
    target = DirectoryAsk("新規データファイルの検索パス？", false);
    if (!platform::DosSameFile(source + db::kTouDat, target + db::kTouDat)) break;
    Say("新規データファイルが元のデータファイルと同じです　中止--ESC　再度--RET");
    EscEnds();
  }

  db::TableOpen(source + db::kTouDat, "GENKIN", kFileSource, db::kGenkinLayout);
  db::TableOpen(target + db::kTouDat, "GENKIN", kFileTarget, db::kGenkinLayout);
  db::IndexSet(kFileSource, "noidx");
  db::IndexSet(kFileTarget, "noidx");
  TargetEmpty();

  std::string typed;
  for (;;) {
    typed = ui::LineRead("引出す部門の番号？");
    Say("部門番号は " + typed + "　です　　ｏｋ--ret　　やり直し--ESC");
    if (ui::KeyWait() == "\r") break;
  }
  const double department = DepartmentValue(typed);

  bool seen = false;
  db::MoveFirst(kFileSource);
  while (!db::TableEof(kFileSource)) {
    const db::Record line = db::RecordRetrieve(kFileSource);
    if (line.I16(db::genkin::BUM) == department) db::RecordInsert(kFileTarget, line);
    db::MoveNext(kFileSource);
    seen = true;
  }
  // Committed here, so that the closing message never stands over a copy
  // that was not kept.
  db::FileClose();
  if (!seen) Say("データがありません");
  Say("終了しました。御苦労様でした");
  platform::ProgramEnd(platform::kExitNormal);
}

}  // namespace sorvin
