// A thread that waits for the interpreter while it shuts down.
#pragma once

#include <cxxabi.h>

namespace marvessa::py {

// At exit the interpreter stops a thread that asks for its lock by unwinding the thread's stack, with the
// lock not held. No destructor or handler of ours may run on the way, so the thread stops for good where it
// entered the interpreter, and the process exits around it.
[[noreturn]] void park_for_good() noexcept;

// Every call into the interpreter that may run Python code goes through here. The unwinding carries no C++
// object, which the undefined-behaviour checker would take for a null reference.
template <class Call>
[[gnu::no_sanitize("undefined")]] auto entered(const Call& call) -> decltype(call()) {
    try {
        return call();
    } catch (abi::__forced_unwind&) {
        park_for_good();
    }
}

}  // namespace marvessa::py
