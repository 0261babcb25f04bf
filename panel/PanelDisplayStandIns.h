#pragma once
// Stand-ins for the display routines of the instrument families that are not built yet, so the
// panel shows live values until they land: every visible 3D gauge of the collections turns each
// needle bound to a frame field (its NeedleParameter) to that field's value and renders; the
// glass gauges render as they are; the engine readouts show their engine's value. Each family's
// real routines replace these one at a time: InstallDisplayStandIns fills only the entries of
// panel::Svc().Display that are still empty, so call it after the families have installed
// theirs.

namespace panel {

void InstallDisplayStandIns();

}  // namespace panel
