// The upgrade's steps and its error handler, shared by its files.
#pragma once

#include <string>
#include <vector>

#include "platform/errors.h"

namespace vendosk {

// Whether the database file holds the table: one it does not hold has no
// names to correct or lines to review, and opening it would make an empty
// one without the index the walk needs.
bool TableStored(const std::string& dbPath, const char* table);

class Upgrade {
 public:
  [[noreturn]] void Run();

 private:
  enum class Resume { Retry, Next };

  // Runs one operation under the error handler: retried or passed as the
  // handler decides (or the program ends there). opening names the table an
  // open is for.
  template <typename F>
  auto Guarded(F&& op, const char* opening = nullptr) -> decltype(op()) {
    for (;;) {
      try {
        return op();
      } catch (const platform::BasicError& e) {
        if (Handle(e, opening) == Resume::Next) return decltype(op())();
      }
    }
  }
  Resume Handle(const platform::BasicError& e, const char* opening);
  // The run-or-stop question; returns only for "run".
  void RunOrStop();
  [[noreturn]] void End(bool withTexts);
  [[noreturn]] void Stop(int status);

  std::string PathAsk();
  void PathChoose();
  struct Block;
  static const std::vector<Block>& Blocks();
  void BlockRun(const Block& block);
  void AfterSummary();
  void AfterTemplates();
  // In the MURVELTBL block, on a data set upgraded before.
  void NamesCorrect();
  void NamesCorrectOnce();
  // In the kantbl block.
  void Review014();

  std::string path_;  // the data directory, ending in "\"
  std::string name_;  // the name shown while a block works
  bool summaryIndexed_ = false;
  bool wimpaRecreated_ = false;
  bool kantanRecreated_ = false;
};

}  // namespace vendosk
