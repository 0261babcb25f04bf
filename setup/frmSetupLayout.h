#pragma once
// The measures of the panel set-up's layout (twips) that its other parts use too: the boxes
// "Add" makes, and those the panel file holds beyond the design's, go under the last box.

namespace setup::layout {

inline constexpr float kColumnWidth = 1800;
inline constexpr float kRowHeight = 255;
inline constexpr float kSpacing = 360;  // between boxes added at run time

}  // namespace setup::layout
