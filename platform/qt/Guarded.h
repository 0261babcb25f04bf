#pragma once

#include <exception>
#include <iostream>

namespace qtviews {

// An error no handler trapped stops at the Qt callback that started it (a widget's event, a
// timer, a posted call): it is reported and the program goes on. Qt itself must never see an
// exception.
template <class F>
void Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        std::cerr << "Unhandled error in an event: " << e.what() << std::endl;
    } catch (...) {
        std::cerr << "Unhandled error in an event" << std::endl;
    }
}

}  // namespace qtviews
