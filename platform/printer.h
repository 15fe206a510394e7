// The printer on the parallel port, as the programs reach it: the printer BIOS
// (INT 1Ah), the printer port (8255 ports 40h, 42h, 46h), the DOS printer
// device and the DOS output status of the printer handle. Every byte, from
// whichever path, joins one ordered stream; the stream is cut into print jobs
// and each job is written to its own file in the print folder
// (Machine::dos.printDir), named JOB0001.PRN, JOB0002.PRN, ... (the number
// after the highest one already there).
//
// A job starts with the first byte the printer takes while no job is open and
// ends at the first of:
//   - PrinterJobEnd() (the print procedures call it when they are done,
//     whether they ejected the page or the user stopped them);
//   - the end of the program, its hand-over included (an exit hook);
//   - kPrinterJobIdleMs of session time without a byte (an idle hook);
//   - a byte arriving after the print folder setting changed.
//
// The printer is ready when a print folder is set and can be written (it is
// created at the first job when missing) and Machine::dos.printerNotReady is
// clear. A printer that is not ready drops what it is sent, as a switched-off
// printer would; the DOS device raises 57 instead.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

constexpr uint64_t kPrinterJobIdleMs = 10000;

// Whether the printer would take a byte now.
bool PrinterIsReady();

// INT 1Ah AH=11h: one byte to the printer. Returns AX as the BIOS leaves it:
// the status of AH=12h in AH.
uint16_t PrinterBiosOut(uint8_t byte);
// INT 1Ah AH=12h: AX with 01h in AH (bit 0: ready) when the printer is ready,
// 0 when it is not.
uint16_t PrinterBiosStatus();

// DOS INT 21h AX=4407h (output status) on a handle: AX as DOS returns it.
// The printer handle 4 answers 01FFh when the printer is ready and 0100h when
// it is not; the console and auxiliary handles 0-3 are always ready (01FFh);
// any other handle sets carry and answers 6 (invalid handle).
uint16_t DosIoctlOutputStatus(uint16_t handle, bool* carry = nullptr);

// The printer port. OutPort 40h latches a data byte; 46h is the 8255 control
// word: bit set/reset of bit 7 (0Eh strobe low, 0Fh strobe high) hands the
// latched byte to the printer on the rising edge. InPort 42h has bit 2 set
// while the printer is ready (not busy). Other ports are not the printer's:
// writes are ignored and reads give FFh.
void PrinterPortOut(uint16_t portNo, uint8_t value);
uint8_t PrinterPortIn(uint16_t portNo);
constexpr uint16_t kPrinterDataPort = 0x40, kPrinterStatusPort = 0x42, kPrinterControlPort = 0x46;

// What the DOS "PRN" device writes: raises 57 when the printer is not ready.
void PrinterDeviceWrite(const std::string& bytes);

// Ends the open job, if any: its file is complete when this returns.
void PrinterJobEnd();
// Ends the open job as PrinterJobEnd does and tells whether its file holds
// every byte the job was sent. A job cut short (a full disk, a file-size
// limit) is not left to be printed: its file is removed and the answer is
// false. True when no job is open.
bool PrinterJobFinish();
bool PrinterJobOpen();
// The host path of the open job, else of the last one this process ended;
// "" when there was none.
std::string PrinterJobPath();
// Bytes the printer dropped because it was not ready or its file could not
// be written.
uint64_t PrinterDroppedBytes();

// Test setting: the AX that DOS answers for the printer handle (-1: the
// printer's own answer).
void PrinterIoctlAnswerSet(int ax);
// Ends any open job and forgets everything (tests, program start).
void PrinterReset();

}  // namespace platform
