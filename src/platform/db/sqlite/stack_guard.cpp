// The stack share of stack_guard.h. The thread's stack bounds are read once
// per thread (the system call behind them can be slow); each check then compares the current frame address with
// the base. The frame address is the real stack even under
// AddressSanitizer's fake stack, where locals may live elsewhere.
#include "platform/db/sqlite/stack_guard.h"

#include "platform/db/errors.h"
#include "platform/os/os.h"

#include <cstdint>

namespace orven::db::sqlite {

namespace {

// A stack whose bounds cannot be read is taken for a small one, with its
// base at the frame of the first check on the thread.
constexpr size_t assumedStackSize = 512 * 1024;

struct ThreadStack {
    uintptr_t base = 0;   // highest address: the stack grows down from it
    size_t allowance = 0; // bytes below the base the adapter may reach
};

ThreadStack readThreadStack()
{
    ThreadStack stack;
    if (const os::StackBounds bounds = os::currentThreadStack(); bounds.size > 0) {
        stack.base = bounds.lowest + bounds.size;
        stack.allowance = bounds.size / 2;
    }
    if (stack.base == 0) {
        stack.base = uintptr_t(__builtin_frame_address(0));
        stack.allowance = assumedStackSize / 2;
    }
    return stack;
}

const ThreadStack &threadStack()
{
    thread_local const ThreadStack stack = readThreadStack();
    return stack;
}

} // namespace

void checkStackDepth()
{
    const ThreadStack &stack = threadStack();
    const uintptr_t here = uintptr_t(__builtin_frame_address(0));
    // A frame above the base runs on another stack (a signal stack, a
    // coroutine): there is nothing to measure it against.
    if (here < stack.base && stack.base - here > stack.allowance)
        throw DatabaseError("ORA-03001: unimplemented feature: expressions nested too deeply "
                            "for the stack of this thread");
}

size_t stackDepthAllowance() { return threadStack().allowance; }

} // namespace orven::db::sqlite
