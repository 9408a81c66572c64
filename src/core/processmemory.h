#pragma once
// The app runs the whole shift: the C heap is kept in one arena, large blocks are mapped on
// their own, and what a reload of the lists freed is handed back to the system instead of
// staying with the process. All do nothing where the C library offers no such control.

namespace zelmo {

// Before any thread starts (first thing in main):
// - every thread allocates from the one arena, so the QML loader and network threads keep
//   no half-empty arenas of their own;
// - a block of 128 KiB or more (an answer's body and its text, a reply's buffer) is mapped
//   on its own and goes back to the system when it is freed. By default the C library
//   raises that limit each time such a block is freed, and a poll's answers then come out
//   of the heap, stay resident until the next trim and leave it in pieces.
void setUpProcessHeap();

// Gives the free pages of the heap back to the system (after a burst such as a poll's
// reload, whose temporary lists and JSON are gone).
void returnFreeHeapPages();

} // namespace zelmo
