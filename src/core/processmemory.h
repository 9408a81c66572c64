#pragma once
// The app runs the whole shift: the C heap is kept in one arena, and what a reload of the
// lists freed is handed back to the system instead of staying with the process. Both do
// nothing where the C library offers no such control.

namespace zelmo {

// Before any thread starts (first thing in main): every thread allocates from the one
// arena, so the QML loader and network threads keep no half-empty arenas of their own.
void keepHeapInOneArena();

// Gives the free pages of the heap back to the system (after a burst such as a poll's
// reload, whose temporary lists and JSON are gone).
void returnFreeHeapPages();

} // namespace zelmo
