#pragma once

namespace dravochk {

// Makes every failed write show as a failed write, to be checked and reported, instead of a
// death by signal that a judge takes for a crash: a reader that has gone away (SIGPIPE) and a
// file-size limit such as sandboxes set (SIGXFSZ, `ulimit -f`). Also keeps writing to standard
// error within a small stack (sandboxes limit it too), and has standard input read as bytes on
// every platform. Every program calls it first in main, before any input or output.
void prepare_process();

// Only the first of those: for a program that never writes to standard error or reads
// standard input.
void ignore_write_signals();

} // namespace dravochk
