#pragma once
// The simulator variables a 3D gauge's needle can show. Each entry pairs a label with a slot,
// the token index of the variable in a flight-data frame of one engine; a frame of E engines
// puts its tail 34 x (E - 1) tokens later, so a reader adds that to every slot above 44. The
// catalogue has a general list and an engine list (the 34 fields of an engine block).

#include <array>
#include <cstdint>
#include <string>

namespace forms {
class ListControl;
}

namespace setup {

inline constexpr int kSimVariableSlots = 513;
// The slots a list shows: 2 to 367.
inline constexpr int kFirstListedSlot = 2;
inline constexpr int kLastListedSlot = 367;

// The 513 slot texts of one list ("label, number"; the number is never read): the general list
// for engineList 0, the engine list otherwise. Slots without an entry are empty.
const std::array<std::string, kSimVariableSlots>& SimVariableSlots(int16_t engineList);

// The frame token a needle bound to a slot reads on a panel of that many engines.
int SimVariableToken(int slot, int engines);

}  // namespace setup

namespace modMain {

// Clears the list and adds the label (the slot text up to its first comma) of every filled slot
// from 2 to 367, in slot order, each with its slot as item data; a sorted list puts them in
// alphabetical order.
void FillSimVariableList(forms::ListControl& list, int16_t engineList);

}  // namespace modMain
