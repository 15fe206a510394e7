// SORVIN's runs: the lines it copies and the lines it shows, its questions,
// the paths it refuses and an error nobody traps.
#include "sorvin_fixture.h"

namespace sorvintest {
namespace {

const std::string kPaths = "text C:\\DATA\\\nenter\ntext C:\\NEW\\\nenter\n";

// The source's rows of the given line numbers, as the target must hold them.
std::vector<std::string> SourceLines(const std::vector<std::string>& source, const std::vector<int>& numbers) {
  std::vector<std::string> rows;
  for (int n : numbers)
    for (const std::string& r : source)
      if (r.rfind("NO=" + std::to_string(n) + " ", 0) == 0) rows.push_back(r);
  return rows;
}

TEST_F(SorvinTest, TheDepartmentsLinesAreCopiedWholeIntoTheEmptiedJournal) {
  Books(kSourceJournal, kTargetJournal);
  // After the paths, 1 and Enter pass the two deletion questions, "text 1" with Enter gives the
  // department, and the last Enter confirms it.
  const Result r = Sorvin(kPaths + "key 1\nenter\ntext 1\nenter\nenter\n");
  EXPECT_EQ(r.end, End::ProgramEnd);
  EXPECT_EQ(r.status, 0);
  const std::vector<std::string> source = SourceRows();
  // Comparing the whole journal also shows that the target's earlier lines are gone.
  EXPECT_EQ(TargetRows(), SourceLines(source, {5, 8}));  // numbers kept, with the gap
  EXPECT_EQ(source.size(), 4u);
  // Typed text stands behind its prompt on the same line, while single keys leave no trace. The
  // blank that the program prints after the second deletion line does not appear here.
  const std::vector<std::string> lines = {
      U(u8"データファイルの検索パス？C:\\DATA\\"),
      U(u8"新規データファイルの検索パス？C:\\NEW\\"),
      U(u8"新規ファイルにデータがあります。削除してもよろしいか？"),
      U(u8"　　　　　ｙｅｓ--１　　ｎｏ--ESC"),
      U(u8"削除します　中止--ESC"),
      U(u8"引出す部門の番号？1"),
      U(u8"部門番号は 1　です　　ｏｋ--ret　　やり直し--ESC"),
      U(u8"終了しました。御苦労様でした"),
  };
  EXPECT_EQ(Lines(), lines);
}

TEST_F(SorvinTest, TheDepartmentNumberIsTheNumberTheEntryBeginsWith) {
  struct Case {
    const char* name;
    const char8_t* keys;  // at the department's prompt and after
    std::vector<int> copied;
    bool noData;
  } const cases[] = {
      {"nothing typed: the lines without a department", u8"enter\nenter\n", {7}, false},
      {"full-width digits", u8"text ２\nenter\nenter\n", {6}, false},
      {"a full-width sign and blank", u8"text 　＋１\nenter\nenter\n", {5, 8}, false},
      {"text after the number", u8"text 1班\nenter\nenter\n", {5, 8}, false},
      {"asked again after another key", u8"text 3\nenter\nesc\ntext 2\nenter\nkey y\ntext 2\nenter\nenter\n", {6},
       false},
      {"no line of that department", u8"text 4\nenter\nenter\n", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Books(kSourceJournal, kTargetJournal);
    const Result r = Sorvin(kPaths + "key 1\nenter\n" + U8(c.keys));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(TargetRows(), SourceLines(SourceRows(), c.copied));
    EXPECT_EQ(Lines().back(), U(u8"終了しました。御苦労様でした"));
    // Department 4 copies nothing, yet the message must stay away: the program prints it only when
    // the source has no lines at all, not when none match.
    EXPECT_NE(Lines()[Lines().size() - 2], U(u8"データがありません"));
    ProgramRestart();
  }
}

TEST_F(SorvinTest, QuestionsOnlyForATargetWithLinesAndNoDataTold) {
  struct Case {
    const char* name;
    const char8_t* source;
    const char8_t* target;
    std::string keys;  // after the paths
    std::vector<int> copied;
    // Esc at either question ends the run before the first delete, so the expected rows are the
    // target's own from before the run.
    bool targetKept;  // ended before the deletion: the target as it was
    std::vector<const char8_t*> lastLines;
  } const cases[] = {
      {"an empty target asks nothing", kSourceJournal, u8"table SUI.DAT BUMON\ntable TOU.DAT GENKIN\n",
       "text 2\nenter\nenter\n", {6}, false,
       {u8"引出す部門の番号？2", u8"部門番号は 2　です　　ｏｋ--ret　　やり直し--ESC", u8"終了しました。御苦労様でした"}},
      {"any key but Esc confirms", kSourceJournal, kTargetJournal, "key 2\nkey n\ntext 2\nenter\nenter\n", {6},
       false, {u8"終了しました。御苦労様でした"}},
      {"Esc at the first question", kSourceJournal, kTargetJournal, "esc\n", {}, true,
       {u8"新規ファイルにデータがあります。削除してもよろしいか？", u8"　　　　　ｙｅｓ--１　　ｎｏ--ESC"}},
      {"Esc at the second question", kSourceJournal, kTargetJournal, "key 1\nesc\n", {}, true,
       {u8"削除します　中止--ESC"}},
      {"an empty source journal", u8"table SUI.DAT BUMON\ntable TOU.DAT GENKIN\n", kTargetJournal,
       "key 1\nenter\ntext 1\nenter\nenter\n", {}, false,
       {u8"データがありません", u8"終了しました。御苦労様でした"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Books(c.source, c.target);
    // Read before the run, as the rows to compare with when the target is kept.
    const std::vector<std::string> targetBefore = TargetRows();
    const Result r = Sorvin(kPaths + c.keys);
    EXPECT_EQ(r.end, End::ProgramEnd);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(TargetRows(), c.targetKept ? targetBefore : SourceLines(SourceRows(), c.copied));
    const std::vector<std::string> lines = Lines();
    // Stops the test when too few lines were shown, since the unsigned subtraction below would
    // otherwise wrap round.
    ASSERT_GE(lines.size(), c.lastLines.size());
    // Aligns both lists at their ends: with 8 lines shown and 3 expected, the first comparison is
    // with lines[5].
    for (size_t i = 0; i < c.lastLines.size(); ++i)
      EXPECT_EQ(lines[lines.size() - c.lastLines.size() + i], U(c.lastLines[i]));
    ProgramRestart();
  }
}

TEST_F(SorvinTest, PathsWithoutTheBooksOrToTheSameJournalAreRefused) {
  platform::DriveMap('D', (dir_ / "DATA").string());
  const std::string refused = U(u8"検索パスの失敗 中止--ESC　再度--RET");
  const std::string same = U(u8"新規データファイルが元のデータファイルと同じです　中止--ESC　再度--RET");
  struct Case {
    const char* name;
    const char8_t* source;  // fixture of C:\DATA\ (kSourceJournal when null)
    // Without its final backslash, C:\DATA is joined to C:\DATASUI.DAT, which does not exist, so
    // the path is refused and asked for again.
    const char8_t* paths;   // the typed paths and answers up to the copy
    const std::string* told;
    bool copies;
  } const cases[] = {
      {"no books there, Esc", nullptr, u8"text C:\\NONE\\\nenter\nesc\n", &refused, false},
      {"no final backslash, then again", nullptr, u8"text C:\\DATA\nenter\nenter\ntext C:\\DATA\\\nenter\ntext C:\\NEW\\\nenter\n",
       &refused, true},
      {"a source without its journal file", u8"table SUI.DAT BUMON\n", u8"text C:\\DATA\\\nenter\nesc\n", &refused,
       false},
      {"blanks around, full-width ones too", nullptr, u8"text 　 C:\\DATA\\　\nenter\ntext  C:\\NEW\\ 　\nenter\n",
       nullptr, true},
      {"the same journal by case", nullptr, u8"text C:\\DATA\\\nenter\ntext c:\\data\\\nenter\nesc\n", &same, false},
      {"the same journal through ..", nullptr, u8"text C:\\DATA\\\nenter\ntext C:\\NEW\\..\\DATA\\\nenter\nesc\n", &same,
       false},
      {"the same journal on another drive", nullptr, u8"text C:\\DATA\\\nenter\ntext D:\\\nenter\nesc\n", &same, false},
      {"the same journal, then another", nullptr,
       u8"text C:\\DATA\\\nenter\ntext D:\\\nenter\nenter\ntext C:\\NEW\\\nenter\n", &same, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Books(c.source ? std::u8string(c.source) : std::u8string(kSourceJournal), kTargetJournal);
    // The one case with a source of its own has no journal file, so there are no rows to keep for
    // comparison.
    const std::vector<std::string> sourceBefore = c.source ? std::vector<std::string>{} : SourceRows();
    // Cases that reach the copy share these answers: two for the deletion, then department 1 and
    // its confirmation.
    const Result r = Sorvin(U8(c.paths) + (c.copies ? "key 1\nenter\ntext 1\nenter\nenter\n" : ""));
    EXPECT_EQ(r.end, End::ProgramEnd);
    EXPECT_EQ(r.status, 0);
    const std::vector<std::string> lines = Lines();
    if (c.told) {
      // Searched for among all the lines, because a case that tries again shows further questions
      // after the refusal.
      EXPECT_NE(std::find(lines.begin(), lines.end(), *c.told), lines.end());
    }
    if (c.copies) {
      EXPECT_EQ(TargetRows(), SourceLines(SourceRows(), {5, 8}));
    } else {
      // The target began with two lines, and a run ended at the path questions must not have
      // deleted them.
      EXPECT_EQ(TargetRows().size(), 2u);
      if (!c.source) {
        EXPECT_EQ(SourceRows(), sourceBefore);
      }
    }
    // A refused directory must not come into being through the check for its files.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "NONE"));
    if (c.source) {
      // The source is refused before any table is opened; an open would have made the missing
      // journal file.
      EXPECT_FALSE(std::filesystem::exists(dir_ / "DATA" / "TOU.DAT"));
    }
    ProgramRestart();
  }
}

TEST_F(SorvinTest, ATargetWithoutItsJournalFileEndsWithTheMissingIndex) {
  // SUI.DAT alone is enough for a target to be accepted. The open then makes TOU.DAT with an empty
  // journal but no indexes, so selecting "noidx" fails and the scripted department is never asked
  // for.
  Books(kSourceJournal, u8"table SUI.DAT BUMON\n");
  const Result r = Sorvin(kPaths + "text 1\nenter\nenter\n");
  // Nothing traps the engine's error, so the program ends with status 1 and the session keeps the
  // error number.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(platform::M().session.untrappedError, platform::kErrIndexNotFound);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "NEW" / "TOU.DAT"));  // made by the open
  EXPECT_TRUE(TargetRows().empty());
  // The failure comes before the copy loop, and the source still has its four lines.
  EXPECT_EQ(SourceRows().size(), 4u);
}

}  // namespace
}  // namespace sorvintest
