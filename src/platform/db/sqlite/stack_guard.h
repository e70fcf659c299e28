// How deep the dialect adapter may recurse. Its parser and its walks over
// the statement tree recurse once per nested level, and what runs out is
// not levels but stack bytes: a level costs several times more in a Debug
// or sanitizer build, and the thread that translates may have a small stack
// (a worker thread, or a desktop's main thread of 1 MB). So the adapter
// measures the stack it runs on, from the thread's stack base, and refuses
// a statement with ORA-03001 before its recursion passes half of it; the
// other half stays for what runs after the refusal and for the callers.
#pragma once

#include <cstddef>

namespace orven::db::sqlite {

// Throws DatabaseError ORA-03001 when the calling thread has used more than
// its share of stack. Called at the head of each recursive step.
void checkStackDepth();

// Bytes the calling thread may use, counted from its stack base, before
// checkStackDepth refuses.
size_t stackDepthAllowance();

} // namespace orven::db::sqlite
