// What every print procedure does around its lines once the operator has
// confirmed the print: the set-up error window while the printer is not
// ready, the window that stands while the job prints (with its hint that Esc
// stops it), the look for Esc and for a printer that stopped taking bytes
// between lines, and the end of the job, which a cut job never survives.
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

// One print job: the set-up wait (the operator may give up there), the
// printing window under that handle and title, the lines, the job's end and
// the window closed. A job the printer could not take whole (its file cut by
// a full disk) is removed, and a box asks whether to print it again (the
// job runs again from the set-up wait) or not. An error other than a full
// disk ends the job and goes on to the caller.
void PrintJobRun(int window, const std::string& title, const std::function<void()>& lines);

// Between two lines: whether a key waits and it is Esc (a poll point when
// none waits; the key is taken either way), and whether the printer still
// takes what it is sent (a job whose file could not be written is not
// ready any more). A print loop stops when the first is true or the second
// false.
bool PrintEscPressed();
bool PrinterTaking();

}  // namespace chart
