#pragma once
// The editor's Qt side: the widget that shows a gauge control on a form, and the display's
// refresh period that paces the preview.

#include <cstdint>

namespace editorqt {

// Every VistrelControl on a shown form gets a gauge widget.
void RegisterEditorWidgets();

// The refresh period of the primary screen in milliseconds (16 at 60 Hz); 16 without a screen.
uint32_t DisplayFrameInterval();

}  // namespace editorqt
