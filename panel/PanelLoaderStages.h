#pragma once
// The stages of a panel load (InitPanel, PanelLoader.cpp), one routine per stage, each on the
// freshly loaded panel window and the current panel file. They trap nothing: a value that must
// be a number and is not ends the load at that stage.

#include <string>

#include "platform/vb/Variant.h"

class frmPanel;

namespace panel {

class PanelSetupStore;

// What every stage works on.
struct LoadContext {
    frmPanel& panel;
    PanelSetupStore& setup;
    std::string panelFile;  // the panel ini (Windows path)
    int16_t engines = 0;    // the engine count after [General]

    // A [Gauges] key: a number for numeric text, else the text; empty text when absent.
    vb::Variant Key(const std::string& key) const;
    // The box value of the key read last: the value converted to an integer, 0 when its text is
    // empty; error 13 for text that is no number, in words that name the key and its text.
    int16_t BoxValue(const vb::Variant& value) const;
    // The same without the default: an absent or empty key is error 13 too.
    int16_t StrictBoxValue(const vb::Variant& value) const;

    mutable std::string lastKey_ = {};  // the key Key() read last
};
// A key's value switches its kind on only when it equals 1.
bool IsOn(const vb::Variant& value);

void GlassStage(LoadContext& c);        // PFD, ND, the FMS navigation flag, CDU
void AircraftStage(LoadContext& c);     // Asi ... RTrimInd
void CustomGaugeStage(LoadContext& c);  // Custom1, Custom2 ...
void NavigationStage(LoadContext& c);   // HSInd ... WetComp
void FuelStage(LoadContext& c);         // Fuel, SFuel, then MainAnn
void EngineStage(LoadContext& c);       // the per-engine gauges
void DigitalStage(LoadContext& c);      // the digital engine readouts
void TapeStage(LoadContext& c);         // the engine tapes
void AnnunciatorStage(LoadContext& c);  // EngAnn, VoltsEng, AmpsEng
void RadioStage(LoadContext& c);        // NavCom1 ... NavCom9
void MiscStage(LoadContext& c);         // AutoP ... GenAnn
void MfdLabelStage(LoadContext& c);     // MfdLabel1 ... MfdActiveLbl5
void CustomLabelStage(LoadContext& c);  // CustomLbl1, CustomLbl2 ...

}  // namespace panel
