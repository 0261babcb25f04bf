#pragma once

// The FMS object as the shell uses it today: the program-wide instance, released by both exits,
// and the flag that makes the next panel load configure the FMS again. The FMS route engine and
// CDU pages replace this.
class clsFMS {
  public:
    bool IsInitialised = false;
};

namespace fms {

// The program-wide FMS object (made on first use).
clsFMS& FMS();
// Releases it; the next FMS() makes a fresh one.
void ReleaseFMS();
bool FMSExists();

}  // namespace fms
