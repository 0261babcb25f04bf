#pragma once
// The controls bar's functions: what each of the 71 function numbers a button can be bound to
// shows, as one table. A function lights its lamp green, amber or red while its condition
// holds; otherwise, and for a number that has no condition, the lamp is off. Four functions also
// write the button's caption (the flap angle, the tank selector, the two fuel selectors).

#include <cstdint>
#include <optional>
#include <string>

namespace panel {
struct PanelState;
}

namespace instruments {

enum class Lamp : uint8_t { Off, Green, Amber, Red };

// What one function shows for the panel state: its lamp and, for the four that write one, the
// caption. The flap function also keeps its angle as the current flap detent.
struct FunctionState {
    Lamp lamp = Lamp::Off;
    std::optional<std::string> caption;
};
FunctionState EvaluateControlFunction(int16_t function, const panel::PanelState& s);

// Whether the function list (funlist.txt) names this function number; read from the list the
// controls bar was set up with, else from the file.
bool IsControlFunction(double number);

}  // namespace instruments
