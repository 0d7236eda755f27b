// SIGTERM, SIGINT and SIGHUP end the run between two lines, never in the
// middle of one: the signal is noted, the line under way is read, computed
// and answered in full, and the loop stops before the next one; a wait for
// input ends at once (AttendreEntree). What has been written then is whole
// lines, and the program ends by the signal itself, so that its parent sees
// the signal's usual status (143, 130, 129 in a shell). A signal the program
// was started with ignored (nohup, a background job) stays ignored.
//
// SIGPIPE and SIGXFSZ are ignored: a closed pipe and a file-size limit come
// back as the write errors EPIPE and EFBIG, which the program reports.
//
//   InstallerSignaux();
//   while (SignalRecu() == 0 && AttendreEntree(0)) { read; answer; }
//   if (SignalRecu() != 0) TerminerParSignal();
#pragma once

void InstallerSignaux();

// Waits until `fd` can be read or one of the three signals arrives; false
// for a signal.
bool AttendreEntree(int fd);

// The signal noted, 0 while none has come.
int SignalRecu();

// Ends the process by the signal taken.
[[noreturn]] void TerminerParSignal();
