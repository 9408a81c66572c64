#pragma once
// The app runs the whole shift: large blocks of the C heap are mapped on their own, and what
// a reload of the lists freed is handed back to the system instead of staying with the
// process. All do nothing where the C library offers no such control.

namespace zelmo {

// Before any thread starts (first thing in main):
// - threads keep the C library's arenas of their own. The start-up opens the TLS library,
//   the fonts, the artwork and the QML loader side by side, and with one arena for all they
//   queued on its lock (the start-up screen came about 10 ms later on two cores). What the
//   threads' arenas free goes back with the trims below, which cover every arena;
// - a block of 128 KiB or more (an answer's body and its text, a reply's buffer) is mapped
//   on its own and goes back to the system when it is freed. By default the C library
//   raises that limit each time such a block is freed, and a poll's answers then come out
//   of the heap, stay resident until the next trim and leave it in pieces.
void setUpProcessHeap();

// Gives the free pages of the heap back to the system (after a burst such as a poll's
// reload, whose temporary lists and JSON are gone).
void returnFreeHeapPages();

// Before any regular expression is compiled (first thing in main): patterns are interpreted,
// not compiled to machine code. The app's patterns run over short texts (a log line, a
// field's input, a folder's file names), where compiling costs more than it saves, and the
// compiler's code and a block of executable memory would stay mapped for the whole shift.
// A value already set in the environment (QT_ENABLE_REGEXP_JIT) is kept.
void interpretRegularExpressions();

} // namespace zelmo
