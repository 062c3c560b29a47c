// The mouse filter: the role of the executable started with the single argument "--crochet-souris"
// by the mouse blocker. It blocks the mouse for every other program on "on", gives it back on
// "off", ends on "quit" or at the end of its input, and reports running totals of what the mouse
// did while blocked. It reads nothing else and writes nothing else: no window, no settings, no
// journal.
//
// Protocol: ASCII lines ending in LF. In, on standard input: "on", "off", "quit" (white space at
// both ends ignored, case-sensitive; any other line skipped; the end of the input counts as
// "quit"). Out, on standard output: one "ok" or "err" for each "on", and
// "m <dx> <dy> <left> <right> <notches up> <notches down>", the running totals since the start,
// at most every 8 ms and only when one changed (the first one, all zeros, about 8 ms after the
// start), in no order with the answers.
#pragma once

namespace tam_systeme {

// Runs the filter until "quit", the end of its input, or the end of the parent process, and
// returns; the caller then ends the process with exit status 0. When standard output can no longer
// be written (the parent closed it), the process ends at once with status 0. Without a display it
// returns at once.
void serveur_crochet();

} // namespace tam_systeme
