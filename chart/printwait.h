// What every print procedure does around its lines: the set-up error window
// while the printer is not ready, the window that stands while the job
// prints (with its hint that Esc stops it), the look for Esc between lines
// and the end of the job.
#pragma once

#include <functional>
#include <string>

namespace chart {

// While PrinterReady is not 1: window 3 (rows 12-18, columns 5-45, text and
// frame 1 on 6, highlight 4) titled "プリント" asks for paper and a key; Esc
// closes it and gives up (false), any other key closes it and tests again.
// True once the printer is ready.
bool PrinterSetUpWait();
// The window that stands while a job prints (rows 12-18, columns 45-70, the
// colours of the set-up window): "プリント中" and how to stop. Left open.
void PrintingWindowOpen(int handle, const std::string& title);
// Runs a print procedure and ends its job (platform::PrinterJobEnd) however
// it ends, an error included, so that what was sent is a job file of its own.
void PrintJobRun(const std::function<void()>& print);
// Whether a key waits and it is Esc (a poll point when none waits; the key
// is taken either way), as the print loops look between two lines.
bool PrintEscPressed();

}  // namespace chart
