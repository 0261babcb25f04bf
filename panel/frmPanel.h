#pragma once
// The panel window: the form that holds every gauge of the current panel. It is made afresh at
// every panel load (its controls and gauge collections die with it); the state it works on is
// panel::State(), which outlives it. Its members follow the panel's own names: the gauge
// controls of its design (hidden until the loader sets them up and shows them; control arrays
// with element 0 from the design, further elements loaded by index), the ten gauge collections,
// the selected gauge cntgauge, and the tick, display cycle, key and command handling, panel
// switching, gauge selection, colours and lighting.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "panel/PanelGauge.h"
#include "panel/ShareValueReader.h"
#include "platform/agauge/AGauge.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "shell/FaultPages.h"

namespace panel {
struct PanelState;
}  // namespace panel

class frmPanel : public forms::Form {
  public:
    frmPanel();
    ~frmPanel() override;

    // --- the window's life -------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int16_t& cancel, int16_t unloadMode) override;
    void Form_Unload(int16_t& cancel) override;
    void Form_KeyDown(int16_t& keyCode, int16_t shift) override;
    // The owner of the panel window's timers (timer 0: the panel-window timer).
    static const void* TimerOwner();
    // How the load starts the simulator link (tests replace it).
    static std::function<void()>& StartSimLinkHook();

    // --- the tick and the display cycle ------------------------------------------------------
    // One panel tick: takes the newest flight-data frame in and carries its consequences into
    // the rest of the program, then runs one display cycle while "Enable panel" is ticked.
    void StartPanel();
    // Draws the whole panel once: the display routines in their fixed order.
    void display();

    // --- keys and commands -------------------------------------------------------------------
    void KeyCommands(int16_t keyCode);
    void ExecuteGlobalCodes(int16_t code);
    void ExecuteGlobalSwitchCodes(int16_t code, int16_t value);
    void ExecuteAnalogCodes(int16_t code, double value);
    void ExecuteCduCodes(int16_t keyCode);
    void ExecuteLocalCodes(int16_t code);
    // The MCP, EFIS and radio state by key name; an unknown key gives 0.
    void GetParams(const std::string& key, float& result) const;

    // --- panel switching and ND stepping -----------------------------------------------------
    void SetPanel(int16_t n);
    void DecrementPanel(int16_t step, int16_t floor);
    void IncrementPanel(int16_t step, int16_t ceiling);
    // The ND's mode number 1 to 7 from its code base, display type and mode; 0 for another.
    int16_t CurrentNdModeNumber() const;
    int16_t NdModeDown(int16_t step, int16_t floor);
    int16_t NdModeUp(int16_t step, int16_t ceiling);
    static double StepDown(double value, double floor);
    static double StepUp(double value, double ceiling);
    static double HalveRange(double range, double floor);
    static double DoubleRange(double range, double ceiling);

    // --- gauge selection by mouse ------------------------------------------------------------
    void SelectionStep(panel::PanelGauge gauge);
    void ButtonStep(panel::PanelGauge gauge, int16_t button);

    // --- colours, power and lighting ---------------------------------------------------------
    void SetGaugeBackColors(int32_t OldBCol, int32_t BCol);
    void SetGaugeCommonColors(const panel::GaugeCollection& acoll);
    void SetBackColors(const panel::GaugeCollection& acoll, int32_t OldBCol, int32_t BCol);
    void SwitchBacklighting(int16_t OnOff);
    void SetNight();
    void SetDay();
    void SetGaugeLighting(panel::PanelGauge gauge);
    void BlankGauges(int16_t blank);
    void SetRadioBrightness(int16_t power);

    // --- the gauges --------------------------------------------------------------------------
    // The ten collections; the loader fills them in the order it creates the gauges.
    panel::GaugeCollection colGlassGauges, colAcfGauges, colFuelGauges, colNavGauges, colEngGauges,
        colDigGauges, colTapeGauges, colRadioGauges, colMiscGauges, colVBControls;
    // Every collection, in the order the unload releases them.
    std::vector<panel::GaugeCollection*> Collections();
    // The gauge in hand: the mouse selection, and the running reference of the set-up passes.
    panel::PanelGauge cntgauge;
    // The load of this window stopped short (InitPanel): the gauges made so far were never set
    // up, so the display cycle leaves them alone until the panel is loaded again.
    bool LoadStopped = false;

    // Any gauge control of the window by its name (and index for an element of an array); a
    // default handle when there is none.
    panel::PanelGauge GaugeByName(std::string_view name, int16_t index = -1);
    // Every gauge control of the design and every loaded array element.
    std::vector<panel::PanelGauge> AllGauges();
    // The folder of the 2D gauges' design files (native); the program folder's "AGauge" folder
    // unless set (tests).
    static void SetDesignFolder(std::string nativeFolder);

    // 3D gauges.
    panel::VistrelControl PFD{this, "PFD"}, ND{this, "ND"}, CDU{this, "CDU"};
    panel::VistrelControl Asi{this, "Asi"}, Hori{this, "Hori"}, Alti{this, "Alti"},
        Turnc{this, "Turnc"}, DirInd{this, "DirInd"}, Verti{this, "Verti"}, RadAlt{this, "RadAlt"},
        AInd{this, "AInd"}, CntInd{this, "CntInd"}, Clock1{this, "Clock1"},
        FlapInd{this, "FlapInd"}, AltAsi{this, "AltAsi"}, BPress{this, "BPress"},
        Suction{this, "Suction"}, Sync{this, "Sync"}, Amps{this, "Amps"}, Volts{this, "Volts"},
        RudInd{this, "RudInd"}, YokeInd{this, "YokeInd"}, ATrimInd{this, "ATrimInd"},
        RTrimInd{this, "RTrimInd"}, MainAnn{this, "MainAnn"};
    panel::VistrelControl HSInd{this, "HSInd"}, Vor1{this, "Vor1"}, Vor2{this, "Vor2"},
        AdfInd{this, "AdfInd"}, WetComp{this, "WetComp"};
    using VistrelArray = forms::ControlArray<panel::VistrelControl>;
    VistrelArray Custom{this, "Custom"}, Fuel{this, "Fuel"}, SFuel{this, "SFuel"};
    VistrelArray Egtemp{this, "Egtemp"}, FFlow{this, "FFlow"}, ManPress{this, "ManPress"},
        Oil{this, "Oil"}, RpmIn{this, "RpmIn"}, N1{this, "N1"}, N2{this, "N2"},
        CHTemp{this, "CHTemp"}, ITTemp{this, "ITTemp"}, Prop{this, "Prop"}, Torq{this, "Torq"},
        GasGen{this, "GasGen"}, VibInd{this, "VibInd"}, OilTemp{this, "OilTemp"},
        OilPress{this, "OilPress"}, HydPress{this, "HydPress"}, TorqPow{this, "TorqPow"},
        VoltsEng{this, "VoltsEng"}, AmpsEng{this, "AmpsEng"};

    // 2D gauges.
    using AGaugeArray = forms::ControlArray<agauge::AGauge>;
    AGaugeArray EngInd{this, "EngInd"}, EngAnn{this, "EngAnn"};
    AGaugeArray dgHP{this, "dgHP"}, dgHQ{this, "dgHQ"}, dgOQ{this, "dgOQ"}, dgN1{this, "dgN1"},
        dgN2{this, "dgN2"}, dgEGT{this, "dgEGT"}, dgFF{this, "dgFF"}, dgOilP{this, "dgOilP"},
        dgOilT{this, "dgOilT"}, dgVib{this, "dgVib"}, dgFU{this, "dgFU"}, dgFT{this, "dgFT"};
    AGaugeArray tpEPR{this, "tpEPR"}, tpN1{this, "tpN1"}, tpN2{this, "tpN2"}, tpEGT{this, "tpEGT"},
        tpOilP{this, "tpOilP"}, tpOilT{this, "tpOilT"}, tpOilQ{this, "tpOilQ"},
        tpVib{this, "tpVib"};
    // 0 "Comm Radio 1", 1 NAV1, 2 NAV2, 3 ADF, 4 transponder, 5 the jet frequency display,
    // 6 DME, 7 markers, 8 "Comm Radio 2": all nine from the design.
    AGaugeArray NavCom{this, "NavCom"};
    agauge::AGauge AutoP{this, "AutoP"}, TrimInd{this, "TrimInd"}, Cntls{this, "Cntls"},
        ApGa{this, "ApGa"}, FlapLin{this, "FlapLin"}, GearInd{this, "GearInd"},
        ModeInd{this, "ModeInd"}, GenAnn{this, "GenAnn"};

    // Text labels.
    using LabelArray = forms::ControlArray<forms::Label>;
    LabelArray MfdLabel{this, "MfdLabel"}, MfdActiveLbl{this, "MfdActiveLbl"},
        MfdActiveVal{this, "MfdActiveVal"}, CustomLbl{this, "CustomLbl"},
        CustomVal{this, "CustomVal"};

    // --- what the panel says itself ------------------------------------------------------------
    // The panel's own status line, along its foot: what the user must know while the main
    // window (and its status bar) is hidden. Shown only while there is something to say.
    forms::Label lblStatus{this, "lblStatus"};
    // The faults said in status panel 2 of the main window and not taken back (the latest
    // first), while that window is hidden: the line shows the latest with the count of the
    // others, its tooltip a page of the list, and a click on the line turns the page; none
    // takes the line back.
    void SayFaults(const shell::FaultList& faults);
    const std::vector<std::string>& FaultsSaid() const { return faults_.listed; }
    const shell::FaultPages& FaultsPage() const { return faultsPage_; }
    // From the load until its first flight data the panel reads nothing: every gauge is held
    // off (no reading, no caution) and the status line says that the panel waits.
    bool WaitingForFlightData() const { return waiting_; }
    void WaitForFlightData();
    void EndWaitForFlightData();
    static constexpr const char* kWaitingText = "Waiting for the simulator: no flight data yet";

    // The reader of the FMC share's STEP file that the map in PLAN mode follows (tests wait on
    // its read).
    panel::ShareValueReader& StepReader() { return stepReader_; }

    // Every control array of gauges, for code that looks gauges up by name.
    std::vector<VistrelArray*> VistrelArrays();
    std::vector<AGaugeArray*> AGaugeArrays();
    std::vector<LabelArray*> LabelArrays();

  private:
    void BuildDesign();
    void LoadDesignFiles();
    void WireGaugeEvents();
    void WireGauge(panel::VistrelControl& c, bool dblClickSelects);
    void WireGauge(agauge::AGauge& c, bool dblClickSelects);
    // The tick's steps after the intake.
    void TickAfterIntake();
    void NdStepFromShare();
    void RemotePanelSelection();
    void ReportTickError(const std::string& description);
    void TickRanThrough();
    // What failed ticks said, taken back by the next tick that runs through.
    std::set<std::string> tickErrors_;
    bool CduPageActive() const;
    void Command(const std::string& text);

    void ShowStatusLine();

    // The visibility each control had when the panel's power went off.
    std::vector<std::pair<forms::Control*, bool>> blanked_;
    // The visibility each gauge had when the wait for flight data began.
    std::vector<std::pair<forms::Control*, bool>> heldOff_;
    bool waiting_ = false;
    shell::FaultList faults_;
    shell::FaultPages faultsPage_;
    panel::ShareValueReader stepReader_;
    std::string lastStepActedOn_;
};
