// The tool's built-in lists: the twelve signs with their picture files, and
// the ledgers, tables and graphs a cover can name.
#include "cover/cover.h"

namespace cover {

// The array is built on the first call and lives until the program ends, so callers may keep the
// reference. Its index is shared with ZodiacPictureFiles: 1 is 子 with NEZUMI.12S, 12 is 亥 with
// INOSISI.12S. Reordering one list means reordering the other.
const std::array<std::string, kZodiacSigns + 1>& ZodiacNames() {
  static const std::array<std::string, kZodiacSigns + 1> names = {
      "",          "子 ネズミ", "丑 ウシ", "寅 トラ",   "卯 ウサギ", "辰 タツ",   "巳 ミ",
      "午 ウマ",   "未 ヒツジ", "申 サル", "酉 トリ",   "戌 イヌ",   "亥 イノシシ",
  };
  return names;
}

const std::array<std::string, kZodiacSigns + 1>& ZodiacPictureFiles() {
  static const std::array<std::string, kZodiacSigns + 1> files = {
      "",         "NEZUMI.12S", "USI.12S",  "TORA.12S", "USAGI.12S", "TATU.12S",    "MI.12S",
      "UMA.12S",  "HITUZI.12S", "SARU.12S", "TORI.12S", "INU.12S",   "INOSISI.12S",
  };
  return files;
}

// An entry's index also picks its mark in CoverState::marks and its place on paper: 1 to 25 print
// in the first column, 26 to 50 in the second, and from 51 on in the third. A name inserted in the
// middle moves all later ones.
const std::array<std::string, kCoverEntries + 1>& CoverLedgerList() {
  // The initialiser stops after entry 68; the language leaves the remaining elements as empty
  // strings, which are the blank entries 69 to 80.
  static const std::array<std::string, kCoverEntries + 1> list = {
      "",
      "総勘定元帳",
      "買掛帳",
      "売掛帳",
      "整理記入",
      "開始貸借対照表",
      "上期月別試算表",
      "下期月別試算表，合計残高試算表",
      "精算表",
      "（青申）収入金の内訳書 事業主貸借",
      "（青申）損益計算書",
      "（青申）貸借対照表",
      "償却資産台帳",
      "棚卸資産台帳",
      "借入金資産台帳",
      "育成果樹台帳",
      "育成家畜台帳",
      "旧年度比較表",
      "部門別損益計算書",
      "単位当たり部門別損益計算書",
      "固定資本利子の部門別配賦表",
      "減価償却費の部門別配賦表",
      "地代の部門別配賦表",
      "家族労働見積",
      "流動資本利子",
      "部門別生産費計算書",
      "固定費、変動費の分解",
      "損益分岐点分析表",
      "借入金限度額の分析",
      "現在設備を最大限活かしてのシミュレーション",
      "新たな設備投資によるシミュレーション",
      "固定資産投資による損益分岐点分析",
      "損益分岐点基本データ",
      "部門別生産性分析表",
      "経営係数分析表",
      "経営分析総括表",
      "損益計算ストラック図",
      "経営分析ストラック図（部門別）",
      "資金繰管理表",
      "資金繰計画表",
      "資金繰管理計画表",
      "資金繰管理集計表",
      "資金繰計画集計表",
      "資金繰管理計画集計表",
      "予定貸借対照表",
      "決算貸借対照表",
      "年次別資金繰計画表",
      "年次別資金繰計画実績表",
      "年次別予定損益計算書",
      "営農（生活）計画",
      "借入金返済シミュレーション",
      "損益分岐点図表（部門別）",
      "年度別損益（事業）表、グラフ",
      "年度別損益（事業外）表、グラフ",
      "年度別精算表、グラフ",
      "月別残高推移（事業）表、グラフ",
      "月別残高推移（事業外含）表、グラフ",
      "月別資金繰管理表、グラフ",
      "月別資金繰計画表、グラフ",
      "月別資金繰管理構成表、グラフ",
      "月別資金繰計画推移構成表、グラフ",
      "貸借推移構成表、グラフ",
      "損益推移構成表、グラフ",
      "部門比較（収支、労働）表、グラフ",
      "部門比較表、グラフ",
      "部門単位当比較表、グラフ",
      "部門構成表（）、円グラフ",
      "部門分布表、グラフ",
      "ＱＥＶ農業簿記表紙",
  };
  return list;
}

}  // namespace cover
