#pragma once
// The Qt views of the panel window's gauge controls: the 3D gauges show as the gauge library's
// widget, the 2D gauges as the 2D control's painter view.

namespace panelqt {

void InstallViews();

}  // namespace panelqt
