#pragma once
// Helpers shared by the Basic run-time tests.

#include "platform/vb/Error.h"

namespace vbtest {

// Runs f and returns the Basic error number it raised, or 0.
template <typename F>
int ErrorOf(F&& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        return e.Number();
    }
    return 0;
}

}  // namespace vbtest
