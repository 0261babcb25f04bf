#include "simlink/modXPlaneRead.h"

#include <cmath>

#include "simlink/DecodeHelpers.h"
#include "simlink/clsFSUIPC.h"
#include "simlink/modSkyrend.h"

using namespace DecodeHelpers;

namespace modXPlaneRead {

namespace {

void XPlaneQueue(clsFSUIPC& link, FlightDataGlobals& g) {
    QueueReadSet(g.Xp, g.Fs, link.Offset_APHeading(),
                 [&](int32_t offset, int32_t count, void* dest) {
                     int32_t code = 0;
                     link.QueueRead(offset, count, dest, code);
                 });
}

[[noreturn]] void XPlaneReadSetFailed(clsFSUIPC& link, int32_t dwresult) {
    simlink::StopDataClock();
    simlink::LinkLost(link, "FSUIPC Process error: " + link.IpcErrorText(dwresult), dwresult);
}

}  // namespace

void PeekAllXPlane(clsFSUIPC& link, FlightDataGlobals& g) {
    int32_t dwresult = 0;
    XPlaneQueue(link, g);
    if (!link.ProcessRequests(dwresult)) XPlaneReadSetFailed(link, dwresult);
}

void BeginPeekAllXPlane(clsFSUIPC& link, FlightDataGlobals& g, std::function<void()> delivered) {
    XPlaneQueue(link, g);
    link.SendQueued(std::move(delivered),
                    [&link](int32_t code) { XPlaneReadSetFailed(link, code); });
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

    // Each field is its own statement: a value that does not fit keeps that field as the
    // previous tick left it, and the engine's other fields still follow the simulator.
    Guarded("Throttle", r.Throttle, [&] {
        float v = ToSingle(W[1] * 100.0 / 16384);
        // The X-Plane lever word is signed: reverse arrives negative, so a word above full
        // travel is over-travel, not reverse, and reads as full throttle.
        r.Throttle = v > 100 ? 100.0f : v;
    });
    Guarded("Mixture", r.Mixture, [&] { r.Mixture = ToInteger(W[3] * 100.0 / 16384); });
    Guarded("Magneto", r.Magneto, [&] { r.Magneto = W[4]; });
    Guarded("Rpm2", r.Rpm2, [&] { r.Rpm2 = ToSingle(W[6] * 100.0 / 16384); });
    Guarded("Rpm1", r.Rpm1, [&] {
        if (g.SimVersionCode < g.Fs2kVersion)
            r.Rpm1 = ToSingle(W[7] / 16384.0);
        else if (g.EngineType == 5)
            r.Rpm1 = ToSingle(sd[b]);
        else
            r.Rpm1 = ToSingle(W[7] * 100.0 / 16384);
    });
    Guarded("Epr", r.Epr, [&] { r.Epr = ToSingle(W[8] * 16.0 / 16384); });
    Guarded("CarbHeat", r.CarbHeat, [&] { r.CarbHeat = W[9]; });
    Guarded("OilTemp", r.OilTemp, [&] { r.OilTemp = ToSingle(W[10] * 140.0 / 16384); });
    Guarded("OilPressure", r.OilPressure, [&] { r.OilPressure = ToSingle(W[11] * 55.0 / 16384); });
    Guarded("Egt", r.Egt, [&] { r.Egt = FahrenheitToCelsius(ToSingle(W[13] * 860.0 / 16384)); });
    Guarded("ManifoldPressure", r.ManifoldPressure, [&] { r.ManifoldPressure = ToSingle(W[14] / 1024.0); });
    Guarded("OilQuantity", r.OilQuantity, [&] { r.OilQuantity = ToInteger(Measured(A[1]) * 100.0 / 16384); });
    // The engine's own vibration long (0x08D4 + 0x98 per engine, 16384 = 5), as the FS
    // decoding reads it; the shared doubles from element 49 on are the suction and the
    // electrical values, not vibration.
    Guarded("Vibration", r.Vibration, [&] { r.Vibration = ToSingle(Measured(A[2]) * 5.0 / 16384); });
    Guarded("HydPressure", r.HydPressure, [&] { r.HydPressure = ToSingle(Measured(A[3]) / 4.0); });
    Guarded("HydQuantity", r.HydQuantity, [&] { r.HydQuantity = ToInteger(Measured(A[4]) * 100.0 / 16384); });
    Guarded("Cht", r.Cht, [&] { r.Cht = ToDouble(C); });
    Guarded("PropRpm", r.PropRpm, [&] { r.PropRpm = ToSingle(sd[35 + e]); });
    Guarded("GenVolts", r.GenVolts, [&] { r.GenVolts = ToSingle(sd[59 + 2 * e]); });
    Guarded("GenAmps", r.GenAmps, [&] { r.GenAmps = ToSingle(sd[60 + 2 * e]); });
    Guarded("Itt", r.Itt, [&] { r.Itt = ToInteger(FahrenheitToCelsius(ToSingle(Measured(L[1]) / 0.64))); });
    Guarded("Torque", r.Torque, [&] { r.Torque = ToSingle(Measured(L[2]) / 16384.0); });
    Guarded("FuelPressure", r.FuelPressure, [&] { r.FuelPressure = ToSingle(Measured(L[3]) / 144.0); });
    Guarded("Rotor", r.Rotor, [&] { r.Rotor = ToSingle(Measured(L[6]) * 100.0 / 16384); });
    Guarded("FuelFlow", r.FuelFlow, [&] { r.FuelFlow = ToDouble(g.Fs.EngineDoubles[2 * e]); });
}

}  // namespace modXPlaneRead

void clsFSUIPC::PeekAllXPlane() {
    modXPlaneRead::PeekAllXPlane(*this, FlightData());
}
