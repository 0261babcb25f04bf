#include "simlink/SimExchanges.h"

#include "simlink/modFSDecode.h"
#include "simlink/modSkyrend.h"
#include "simlink/modXPlaneDecode.h"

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

void Install() {
    modSkyrend::ExchangeHooks& hooks = modSkyrend::Exchanges();
    hooks.ResetRecords = [] { FlightData().ResetRecords(); };
    hooks.FsTick = [] {
        FlightDataGlobals& g = FlightData();
        LoadStartValues(g);
        modFSDecode::FsTick(simlink::Link(), g);
        StoreStartValues(g);
    };
    hooks.XPlaneTick = [] {
        FlightDataGlobals& g = FlightData();
        LoadStartValues(g);
        modXPlaneDecode::XPlaneTick(simlink::Link(), g);
        StoreStartValues(g);
    };
}

}  // namespace SimExchanges
