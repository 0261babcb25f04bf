#include "simlink/SimExchanges.h"

#include "simlink/clsFSUIPC.h"
#include "simlink/modFSDecode.h"
#include "simlink/modFSRead.h"
#include "simlink/modSkyrend.h"
#include "simlink/modXPlaneDecode.h"
#include "simlink/modXPlaneRead.h"

namespace SimExchanges {

void LoadStartValues(FlightDataGlobals& g) {
    const modSkyrend::LinkStartValues& s = modSkyrend::StartValues();
    g.EngineCount = s.EngineCount;
    g.SimVersionCode = s.SimVersionCode;
    g.Fs2kVersion = s.Fs2kVersion;
    g.StandardQnh = s.StandardQnh;
    g.EfisPresets = s.EfisPresets;
    g.FlapIncrement = s.FlapIncrement;
    g.FlapPositionCount = s.FlapPositionCount;
}

void StoreStartValues(const FlightDataGlobals& g) {
    modSkyrend::LinkStartValues& s = modSkyrend::StartValues();
    s.EngineCount = g.EngineCount;
    s.FlapIncrement = g.FlapIncrement;
    s.FlapPositionCount = g.FlapPositionCount;
}

namespace {

// The frame of a tick whose replies are in: the start's values in, decoded, the values the FS
// tick refreshes back out.
template <class Decode>
void BuildFrame(Decode&& decode) {
    FlightDataGlobals& g = FlightData();
    LoadStartValues(g);
    g.FactorApHeading = simlink::Link().Factor_APHeading();
    decode(g);
    StoreStartValues(g);
    if (modSkyrend::Exchanges().FrameBuilt) modSkyrend::Exchanges().FrameBuilt();
}

}  // namespace

void Install() {
    modSkyrend::ExchangeHooks& hooks = modSkyrend::Exchanges();
    hooks.ResetRecords = [] { FlightData().ResetRecords(); };
    // A tick that comes while the frame before is still on its way lets it come.
    hooks.FsTick = [] {
        clsFSUIPC& link = simlink::Link();
        if (link.ExchangeInFlight()) return;
        modFSRead::BeginPeekAll(link, FlightData().Fs, [] {
            BuildFrame([](FlightDataGlobals& g) { modFSDecode::Decode(g); });
        });
    };
    hooks.XPlaneTick = [] {
        clsFSUIPC& link = simlink::Link();
        if (link.ExchangeInFlight()) return;
        modXPlaneRead::BeginPeekAllXPlane(link, FlightData(), [] {
            BuildFrame([](FlightDataGlobals& g) {
                modXPlaneDecode::Decode(g, modXPlaneDecode::LocalTimeOfDay());
            });
        });
    };
}

}  // namespace SimExchanges
