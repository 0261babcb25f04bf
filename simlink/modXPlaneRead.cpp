#include "simlink/modXPlaneRead.h"

#include <cmath>

#include "simlink/DecodeHelpers.h"
#include "simlink/clsFSUIPC.h"
#include "simlink/modSkyrend.h"

using namespace DecodeHelpers;

namespace modXPlaneRead {

void PeekAllXPlane(clsFSUIPC& link, FlightDataGlobals& g) {
    int32_t dwresult = 0;
    QueueReadSet(g.Xp, g.Fs, link.Offset_APHeading(),
                 [&](int32_t offset, int32_t count, void* dest) {
                     int32_t code = 0;
                     link.QueueRead(offset, count, dest, code);
                 });
    if (link.ProcessRequests(dwresult)) return;
    simlink::StopDataClock();
    simlink::WriteLog("FSUIPC Process error" + link.IpcErrorText(dwresult));
    simlink::EndProgram();
}

void FillEngineRecord(FlightDataGlobals& g, int engine) {
    const auto& W = g.Xp.XpEngineWords[engine];
    const auto& A = g.Xp.XpEngineLongsA[engine];
    const auto& L = g.Xp.XpEngineLongsB[engine];
    const double C = g.Xp.XpEngineDouble[engine][1];
    const auto& sd = g.Fs.SimDoubles;
    const int e = engine;
    const int b = 9 * (e - 1);
    EngineRecord& r = g.EngineRecords[engine];

    // The fields are set in order; a conversion that fails leaves this and every later field
    // of the engine as the previous tick left them.
    Guarded([&] {
        float v = ToSingle(W[1] * 100.0 / 16384);
        // The X-Plane lever word is signed: reverse arrives negative, so a word above full
        // travel is over-travel, not reverse, and reads as full throttle.
        r.Throttle = v > 100 ? 100.0f : v;
        r.Mixture = ToInteger(W[3] * 100.0 / 16384);
        r.Magneto = W[4];
        r.Rpm2 = ToSingle(W[6] * 100.0 / 16384);
        if (g.SimVersionCode < g.Fs2kVersion)
            r.Rpm1 = ToSingle(W[7] / 16384.0);
        else if (g.EngineType == 5)
            r.Rpm1 = ToSingle(sd[b]);
        else
            r.Rpm1 = ToSingle(W[7] * 100.0 / 16384);
        r.Epr = ToSingle(W[8] * 16.0 / 16384);
        r.CarbHeat = W[9];
        r.OilTemp = ToSingle(W[10] * 140.0 / 16384);
        r.OilPressure = ToSingle(W[11] * 55.0 / 16384);
        r.Egt = FahrenheitToCelsius(ToSingle(W[13] * 860.0 / 16384));
        r.ManifoldPressure = ToSingle(W[14] / 1024.0);
        r.OilQuantity = ToInteger(A[1] * 100.0 / 16384);
        // The engine's own vibration long (0x08D4 + 0x98 per engine, 16384 = 5), as the FS
        // decoding reads it; the shared doubles from element 49 on are the suction and the
        // electrical values, not vibration.
        r.Vibration = ToSingle(A[2] * 5.0 / 16384);
        r.HydPressure = ToSingle(A[3] / 4.0);
        r.HydQuantity = ToInteger(A[4] * 100.0 / 16384);
        // A double that is no number at all is not taken.
        if (std::isfinite(C)) r.Cht = C;
        r.PropRpm = ToSingle(sd[35 + e]);
        r.GenVolts = ToSingle(sd[59 + 2 * e]);
        r.GenAmps = ToSingle(sd[60 + 2 * e]);
        r.Itt = ToInteger(FahrenheitToCelsius(ToSingle(L[1] / 0.64)));
        r.Torque = ToSingle(L[2] / 16384.0);
        r.FuelPressure = ToSingle(L[3] / 144.0);
        r.Rotor = ToSingle(L[6] * 100.0 / 16384);
        const double flow = g.Fs.EngineDoubles[2 * e];
        if (std::isfinite(flow)) r.FuelFlow = flow;
    });
}

}  // namespace modXPlaneRead

void clsFSUIPC::PeekAllXPlane() {
    modXPlaneRead::PeekAllXPlane(*this, FlightData());
}
