#pragma once
// The gauge .cfg records of the panel's 2D gauges and labels as the controls write and read
// them: a control's record built from its members (positions, sizes and font sizes scaled by
// a save's factors), the font blocks, the file check that supplies missing records from the
// repository, the label set-up, and the colour records of the single 2D gauges that their
// set-up reads through a one-record look-ahead.

#include <cstdint>
#include <string>

#include "panel/CfgRecord.h"
#include "panel/GaugeCfg.h"
#include "panel/PanelGauge.h"

namespace agauge {
class AGauge;
}
namespace forms {
class Label;
}

namespace panel {

// --- writing ----------------------------------------------------------------------------------

// The record of a 2D gauge in the layout of its kind (by its name); error 5 for a control that
// keeps no .cfg record, and whatever the control raises for a member its kind lacks.
cfg::GaugeCfg GaugeRecord(agauge::AGauge& gauge, float verticalFactor, float horizontalFactor);
// A label's record; the conversion's form scales position, size and font size.
cfg::LabelCfg LabelRecord(const forms::Label& label, float verticalFactor = 1,
                          float horizontalFactor = 1, bool scaled = false);
// One font block of a 2D gauge (the font selected first), its size scaled; a label's block.
void WriteGaugeFont(agauge::AGauge& gauge, cfg::Writer& file, int16_t font, float verticalFactor);
void WriteLabelFont(const forms::Label& label, cfg::Writer& file);

// The .cfg file of a control: <gauges folder><name><index + 1>.cfg, or <name>.cfg for a
// single control.
std::string CfgPath(const PanelGauge& gauge);

// --- reading ----------------------------------------------------------------------------------

// The six records of one font block into font `font` of the gauge (selected first), or into the
// label's font.
void ReadGaugeFont(agauge::AGauge& gauge, cfg::Reader& file, int16_t font);
void ReadLabelFont(forms::Label& label, cfg::Reader& file);

// Makes sure <gauges folder><baseName>.cfg is there: copied from the repository when missing,
// else the message "Gauge File <path> does not exist". A failing copy raises.
void EnsureGaugeCfgFile(const std::string& baseName);

// The label set-up: position, size, font, colours, caption, Tag and tool tip from the label's
// record. A missing record is named and the label skipped; a damaged one is reported as
// "Init VBC: " with what it set so far kept.
void InitVBControls(PanelGauge label);

// The caller's record buffer of the colour records: the label and value of the last record
// read, and whether it is read but not yet used.
struct RecordBuffer {
    std::string label;
    vb::Variant value;
    bool pending = false;
};
// The optional "NeedleColor: " record after the common head (called with nothing pending), and
// the optional "StopColor: " record after it. Errors go to the caller.
void ReadNeedleCol(agauge::AGauge& gauge, cfg::Reader& file, RecordBuffer& buffer);
void ReadTicCol(agauge::AGauge& gauge, cfg::Reader& file, RecordBuffer& buffer);

// --- the thin set-up ----------------------------------------------------------------------------

// What every 2D gauge's set-up takes from its record before its kind's own settings: frame
// shape and picture, place, frame, bevel, size and fonts.
void ApplyGaugeFrame(agauge::AGauge& gauge, const cfg::GaugeCfg& record);
// The whole record: the frame, then every value that stands for one member of the control (the
// colours, the readout's box and scalar, the radio's offset and digit colours, the controls
// bar's bindings ...). The tapes' records describe a preset that their set-up builds, so of a
// tape only the frame is applied here.
void ApplyGaugeRecord(agauge::AGauge& gauge, const cfg::GaugeCfg& record);

}  // namespace panel
