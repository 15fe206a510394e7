// The cost decomposition TENSALO: its data, its state and its table numbers.
//
// Every production-cost account of the analysis summary is split, per
// department, into a variable part (the cost times the percentage the farmer
// types) and a fixed part (the column's total production cost less its
// variable part). Two sets are kept: the current year, loaded from the
// summary, and one simulation whose costs can be typed too.
//
// What every module may rely on:
// - Columns 1-7 of a row are the whole farm and departments 1-6 (the second
//   to eighth amounts of the summary's KIN); department d is column d + 1.
// - A set holds `accounts` account rows (1 .. accounts) and its total row
//   right after them (accounts + 1). The current set has at most 79 account
//   rows, the simulation 49.
// - Ratios are addressed by position: (d - 1) x accounts + i for account row
//   i and department d, from 1. The current set holds every position its
//   save writes (7 x 79 - 1), the simulation 6 x 49. Positions past a set's
//   capacity are neither read nor written.
// - The simulation's whole-farm column is derived from its department
//   columns (its variable amounts, the whole-farm variable total, and the
//   whole-farm cost when a cost is typed) exactly while the simulation is
//   shown and was not filled from the cash-flow plan.
// - Heading entry 1 belongs to the whole-farm column; entry k + 1 is
//   department k. Codes are 2 bytes and names 16, as stored.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/money.h"

namespace costsplit {

using base::Money;

// File numbers: the summary, the departments and the ratios come open from
// the program that starts TENSALO (or are opened at start); the cash-flow
// plan is opened only while it is imported.
constexpr int kFileSummary = 3;
constexpr int kFileDepartments = 6;
constexpr int kFileRatios = 8;
constexpr int kFileCashFlow = 2;

constexpr int kColumns = 7;
constexpr int kDepartments = 6;
constexpr int kCurrentAccounts = 79;
constexpr int kSimulationAccounts = 49;
constexpr int kCurrentRatioCapacity = 7 * kCurrentAccounts - 1;
constexpr int kSimulationRatioCapacity = kDepartments * kSimulationAccounts;
// The simulation's rows in the summary: its account rows from 101, its
// total row after them, nothing of it from 150 on.
constexpr int kSimulationFirstRow = 101;
constexpr int kSimulationRowsEnd = 150;

// Amounts of columns 1-7; index 0 is not used.
using Columns = std::array<Money, kColumns + 1>;

struct CostRow {
  std::string name;  // 20 bytes as stored
  Columns amount{};
};

struct Heading {
  std::string code = std::string(2, '\0');
  std::string name = std::string(16, '\0');
};

struct DecompositionSet {
  DecompositionSet(int accountCapacity, int ratioCapacity);

  int accountCapacity;
  int accounts = 0;
  std::vector<CostRow> rows;           // 1 .. accountCapacity + 1
  std::vector<int16_t> ratios;         // positions 1 .. ratio capacity
  std::vector<Money> accountVariable;  // 1 .. accountCapacity
  Columns variableTotal{}, fixedTotal{};
  std::array<Heading, kColumns + 1> headings;  // 1 .. 7

  int RatioCapacity() const { return int(ratios.size()) - 1; }
  int Position(int i, int d) const { return (d - 1) * accounts + i; }
  // 0 for a position past the capacity.
  int16_t Ratio(int p) const { return p >= 1 && p <= RatioCapacity() ? ratios[size_t(p)] : int16_t(0); }
  void RatioSet(int p, int16_t value);
  CostRow& Total() { return rows[size_t(accounts + 1)]; }
  const CostRow& Total() const { return rows[size_t(accounts + 1)]; }
  // Rows, ratios, variable amounts and totals cleared (headings kept).
  void Clear();
};

// 0 the current year shown, -1 the simulation, 1 the simulation filled from
// the cash-flow plan.
enum DisplayMode : int { kShowCurrent = 0, kShowSimulation = -1, kShowCashFlow = 1 };

struct CostSplitState {
  DecompositionSet current{kCurrentAccounts, kCurrentRatioCapacity};
  DecompositionSet simulation{kSimulationAccounts, kSimulationRatioCapacity};
  Columns mainProductSales{};  // the simulation's
  int displayMode = kShowCurrent;
  bool cashFlowSet = false;

  // The screen: the first account row shown is top + 1; the left pair of
  // columns shows department off + 1, the right one off + 2; the cursor's
  // screen row (5-21), cell column (50, 53, 69, 72) and entry width.
  int top = 0, off = 0;
  int cursorRow = 5, cursorCol = 53, cursorWidth = 3;
};

CostSplitState& State();
// The set the screen shows, the print prints and CostSplitCompute computes.
DecompositionSet& ShownSet();
bool SimulationShown();
// Whether the simulation's whole-farm column follows its departments.
bool SimulationDerived();

// Every module of the program back to the state before start-up (tests).
void CostSplitModuleReset();

}  // namespace costsplit
