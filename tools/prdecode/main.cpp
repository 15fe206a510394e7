// prdecode: what a print job would have put on paper, as text and pictures.
//
//   prdecode JOB0001.PRN               the pages as text on stdout
//   prdecode --out DIR JOB0001.PRN...  DIR/JOB0001.txt and DIR/JOB0001-p1.png, ...
//
// Options: --out DIR, --no-png, --scale N (1-8: pictures N times smaller).
// Notes on bytes the decoder does not know go to stderr.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/host/png.h"
#include "platform/host/printer_decode.h"

namespace fs = std::filesystem;

namespace {

// Reads captured print jobs and turns each into text, and into page pictures when an output
// directory is given. The command line is parsed to its end before a job is opened, so a wrong
// option ends the run with status 2 and nothing written. Each job then goes whole through
// PrinterDecode, and its text goes to standard output or to a file beside the PNGs. A job that
// cannot be read sets status 1 and the loop goes on to the next.
int Usage() {
  std::fprintf(stderr, "usage: prdecode [--out DIR] [--no-png] [--scale N] JOB.PRN...\n");
  return 2;
}

bool WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::string outDir;
  bool png = true;
  int scale = 1;
  std::vector<std::string> jobs;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // A trailing --out with no value fails this test, falls through to the dash branch and ends in
    // the usage text.
    if (a == "--out" && i + 1 < argc) {
      outDir = argv[++i];
    } else if (a.rfind("--out=", 0) == 0) {
      outDir = a.substr(6);
    } else if (a == "--no-png") {
      png = false;
    } else if ((a == "--scale" && i + 1 < argc) || a.rfind("--scale=", 0) == 0) {
      std::string v = a == "--scale" ? argv[++i] : a.substr(8);
      // atoi gives 0 for text that is no number, so the range check below turns it away too.
      scale = std::atoi(v.c_str());
      if (scale < 1 || scale > 8) return Usage();
    } else if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      return Usage();
    } else {
      jobs.push_back(a);
    }
  }
  if (jobs.empty()) return Usage();
  if (!outDir.empty()) {
    std::error_code ec;
    fs::create_directories(outDir, ec);
    // The test is on the result, not on ec, so a directory that was already there passes.
    if (!fs::is_directory(outDir)) {
      std::fprintf(stderr, "prdecode: no directory %s\n", outDir.c_str());
      return 1;
    }
  }

  int status = 0;
  for (const std::string& job : jobs) {
    std::ifstream in(job, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "prdecode: cannot read %s\n", job.c_str());
      status = 1;
      continue;
    }
    // Stream buffer iterators take the bytes raw; formatted reading would skip blanks and line
    // ends that belong to the job.
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    platform::DecodedJob d = platform::PrinterDecode(bytes);
    for (const std::string& n : d.notes) std::fprintf(stderr, "%s: %s\n", job.c_str(), n.c_str());
    std::string text = platform::DecodedJobText(d);
    if (outDir.empty()) {
      // A heading tells the jobs apart, and a single job prints its bare text.
      if (jobs.size() > 1) std::cout << "==> " << job << " <==\n";
      std::cout << text;
      continue;
    }
    std::string stem = fs::path(job).stem().string();
    fs::path txt = fs::path(outDir) / (stem + ".txt");
    if (!WriteText(txt, text)) {
      std::fprintf(stderr, "prdecode: cannot write %s\n", txt.c_str());
      status = 1;
    }
    std::printf("%s: %zu page(s) -> %s\n", job.c_str(), d.pages.size(), txt.c_str());
    if (!png) continue;
    for (size_t p = 0; p < d.pages.size(); ++p) {
      // Pages count from 0 here and from 1 in the names, so d.pages[0] becomes -p1.
      fs::path pic = fs::path(outDir) / (stem + "-p" + std::to_string(p + 1) + ".png");
      if (!platform::PngWriteFile(pic.string(), platform::PrintedPagePng(d.pages[p], scale))) {
        std::fprintf(stderr, "prdecode: cannot write %s\n", pic.c_str());
        status = 1;
      } else {
        std::printf("  %s\n", pic.c_str());
      }
    }
  }
  return status;
}
