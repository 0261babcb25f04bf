#pragma once
// The entries of the panel's four colour lists. The colours behind them are the palette tables
// of the program (shell::G().Palette, filled at start); entry 0 of each list is the user's own
// colour, "palette".

#include <array>
#include <string>
#include <string_view>

#include "platform/forms/ListControl.h"

namespace setup {

inline constexpr std::array<std::string_view, 13> kDayColourNames{
    "palette", "cream",    "nearly white", "light gray", "dark gray",  "coal",  "pine",
    "beech",   "mahogany", "walnut",       "ebony",      "near black", "Boeing"};
inline constexpr std::array<std::string_view, 13> kNightColourNames{
    "palette",           "cream-by-night",  "nearlywhite-by-night", "lightgray-by-night",
    "darkgray-by-night", "coal-by-night",   "pine-by-night",        "beech-by-night",
    "mahogany-by-night", "walnut-by-night", "ebony-by-night",       "near black-by-night",
    "Boeing-by-night"};
inline constexpr std::array<std::string_view, 4> kGaugeColourNames{"palette", "realistic", "coal",
                                                                   "near black"};

// Clears the list and adds the names in order.
template <size_t N>
void FillColourList(forms::ListControl& list, const std::array<std::string_view, N>& names) {
    list.Clear();
    for (std::string_view n : names) list.AddItem(std::string(n));
}

}  // namespace setup
