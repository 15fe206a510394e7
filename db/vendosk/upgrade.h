// The database upgrade: brings a data set of the first version up to the
// current one. It creates in SUI.DAT and TOU.DAT every table and index of
// the current version that is missing (the catalogue of db/tables.h), in ten
// blocks; on a data set upgraded before (the analysis summary's index is
// there already) it corrects old account and cash-flow line names; and it
// reviews the use of the savings account 014.
//
// What a user and the books may rely on:
// - The data directory comes from line 1 of QEV.DER, confirmed with a key,
//   or is typed; a directory without SUI.DAT is refused and asked again.
//   It becomes the hand-over block's DataPath.
// - Every table and index creation is committed at once, so a run cut short
//   leaves what it made, and the next run goes on from there ("すでに…").
// - The name corrections of the three tables are committed together when
//   they are done; an error in them leaves none of them made.
// - Only two tables whose stored columns are not the current ones are made
//   anew, losing their rows after the operator was told: the fruit trees
//   (DORNUIWIMPA) and the quick-entry templates (KANTAN2), each once a run
//   and only when its own open failed.
// - Errors: devices and disks not ready, write protection, disk errors and
//   damaged books ask to go on (the failed operation is retried) or stop;
//   an index that exists is reported and passed; anything else is told with
//   its number and ends the upgrade, exit status 1.
// - The end hands over to QEV.EXE when it is in the current directory;
//   otherwise the program says so and ends (status 0).
#pragma once

namespace vendosk {

[[noreturn]] void UpgradeRun();

}  // namespace vendosk
