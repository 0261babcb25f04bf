#pragma once

// The panel window as far as the program shell needs it today: its life cycle (its load
// starts the simulator link), its key handling through the key command table, its frame
// intake and the program-wide properties that outlive it. The gauges, the display cycle and
// the panel loader replace the thin parts marked below.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/Form.h"

// One control of a gauge collection, as the shell reaches it by member name.
struct PanelGauge {
    std::string name;
    float Left = 0;   // pixels
    float width = 0;  // pixels
    float ControlLeft = 0;
};
using GaugeCollection = std::vector<PanelGauge>;

class frmPanel : public forms::Form {
  public:
    frmPanel();
    ~frmPanel() override;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int16_t& cancel, int16_t unloadMode) override;
    void Form_Unload(int16_t& cancel) override;
    void Form_KeyDown(int16_t& keyCode, int16_t shift) override;

    // Scans the key command table; the first row whose key code matches runs its command.
    void KeyCommands(int16_t& keyCode);
    void ExecuteGlobalCodes(int16_t& code);  // thin: records the code
    void ExecuteLocalCodes(int16_t& code);   // thin: records the code
    void ExecuteCduCodes(int16_t keyCode);   // thin: no CDU yet

    // One panel tick: takes the flight-data frame apart into FrameFields.
    void StartPanel();
    // The display cycle (thin: no gauges yet).
    void display();

    // Panel loading (thin: reads the panel file's design resolution, creates no gauges). Its
    // caption step loads the panel window, and with it starts the simulator link.
    static void InitPanel(bool& success, float& XRes, float& YRes);
    void SaveAllGauges(GaugeCollection& collection);
    void doconvert(float height, float width);
    void SetConversionMenuChecks(float XRes, float YRes);
    void SetPanel();
    // The first line of the cockpit's Flaps.cfg (the flap angles), "" when there is none.
    // (The full loader also rescales the flap indicator's gauge file from it.)
    static std::string ReadFlapLine();

    // The FMC master's share; these keep their values for the whole run.
    static std::string FMC();
    static void SetFMC(const std::string& host);
    static std::string FMCShare();
    static std::string FMCFile();
    static std::string NDFile();
    static bool HasMaster();
    static void SetHasMaster(bool v);
    static bool IsMaster();
    static void SetIsMaster(bool v);

    std::vector<std::string> FrameFields = std::vector<std::string>(513, "0");
    float MapLat = 0;
    float MapLon = 0;
    bool RadioDigitsOnly = false;
    // Backlighting and glare outlive the window: kept program-wide.
    static int16_t& BacklightAuto();
    static int16_t& BacklightDepth();
    static int32_t& BacklightColor();
    static int16_t& GlareOn();

    GaugeCollection colGlassGauges, colAcfGauges, colNavGauges, colEngGauges, colDigGauges,
        colTapeGauges, colRadioGauges, colFuelGauges, colMiscGauges, colVBControls;

    // What the thin command routines received (for the shell's tests until the panel core
    // replaces them).
    std::vector<int16_t> GlobalCodesRun, LocalCodesRun, CduKeysRun;

    // How the load starts the simulator link; tests replace it.
    static std::function<void()>& StartSimLinkHook();
    // The owner of the panel window's timers (timer id 0: the panel timer).
    static const void* TimerOwner();
};
