/*
 * Turns the raw FS buffers into engine records, one engine at a time. DecodeEngines works out how
 * many engines to handle, has DecodeEngine fill each record, then appends that record's text block
 * for the frame. The values come from three places in the read set: words in the main block, a
 * table of eight doubles and the larger table of simulator doubles. The simulator code and the
 * engine type choose between them, so both must be set before the decode.
 */
#include "simlink/modFSEngines.h"

#include "simlink/DecodeHelpers.h"
#include "simlink/SimDataFrame.h"
#include "simlink/modFSDecode.h"

using namespace DecodeHelpers;

namespace modFSEngines {

namespace {

// Simulator codes that change the sources: below FS2K the older word forms, above 5 the
// EPR and EGT doubles.
constexpr int kEngineTypeTurboprop = 5;

// Adds the engine's step to offsets written for engine 1: for engine 3 the step is 0x130, so
// 0x088C reads 0x09BC. The low byte comes first, the high byte after it.
struct EngineRaw {
    const modFSDecode::FsRaw& r;
    int32_t step;  // 0x98 per engine in the 0x088C area

    uint8_t L(int32_t o) const { return r.Byte(o + step); }
    uint8_t H(int32_t o) const { return r.Byte(o + step + 1); }
    uint8_t B(int32_t o) const { return r.Byte(o + step); }
    // Percent form: 16384 gives 100.
    double P(int32_t o) const { return (H(o) + L(o) / 256.0) / 0.64; }
    // Scaled form: 16384 gives k.
    double S(int32_t o, double k) const { return (H(o) * 256.0 + L(o)) * k / 16384.0; }
    // H * 256 + L in 16-bit arithmetic: a high byte of 128 or more overflows.
    int16_t I(int32_t o) const {
        // The largest word that passes is 0x7FFF, which gives 32767.
        if (H(o) >= 128) vb::Raise(vb::err::Overflow);
        return static_cast<int16_t>(H(o) * 256 + L(o));
    }
};

}  // namespace

void DecodeEngine(FlightDataGlobals& g, int engine) {
    const modFSDecode::FsRaw raw{g.Fs};
    const int k = engine - 1;
    const EngineRaw w{raw, 0x98 * k};
    const auto& ed = g.Fs.EngineDoubles;
    const auto& sd = g.Fs.SimDoubles;
    // The read set stores nine doubles in a row for each engine, eight consecutive ones and the
    // one at +0x60. Engine 2 therefore starts at index 9, and its sdBase + 2 is the double from
    // 0x2110.
    const int sdBase = 9 * k;  // the 0x2000 area, 0x100 per engine
    const int code = g.SimVersionCode;
    const bool early = code < g.Fs2kVersion;
    const bool turboprop = g.EngineType == kEngineTypeTurboprop;
    EngineRecord& e = g.EngineRecords[engine];

    Guarded("Throttle", e.Throttle, [&] {
        double v = w.P(0x088C);
        e.Throttle = ToSingle(v > 100 ? v - 399 : v);
    });
    Guarded("Mixture", e.Mixture, [&] { e.Mixture = ToInteger(w.P(0x0890)); });
    Guarded("Magneto", e.Magneto, [&] { e.Magneto = w.B(0x0892); });
    Guarded("Rpm2", e.Rpm2, [&] { e.Rpm2 = ToSingle(w.P(0x0896)); });
    Guarded("Rpm1", e.Rpm1, [&] {
        if (early)
            e.Rpm1 = ToSingle(w.S(0x0898, 100));
        else if (turboprop)
            e.Rpm1 = ToSingle(sd[sdBase + 2]);
        else
            e.Rpm1 = ToSingle(w.S(0x0898, 100));
    });
    Guarded("Epr", e.Epr, [&] { e.Epr = ToSingle(code > 5 ? sd[sdBase + 6] : w.S(0x08A8, 16)); });
    Guarded("CarbHeat", e.CarbHeat, [&] { e.CarbHeat = w.B(0x08B2); });
    Guarded("OilTemp", e.OilTemp, [&] {
        // Only the high byte carries the sign; the low byte is always added as a fraction. 0xFF80
        // gives -1 + 0.5 = -0.5, which scales to about -1.09.
        int hs = w.H(0x08B8) >= 128 ? w.H(0x08B8) - 256 : w.H(0x08B8);
        e.OilTemp = ToSingle((hs + w.L(0x08B8) / 256.0) * 1.4 / 0.64);
    });
    Guarded("OilPressure", e.OilPressure, [&] { e.OilPressure = ToSingle((w.H(0x08BA) + w.L(0x08BA) / 256.0) * 0.55 / 0.64); });
    Guarded("Egt", e.Egt, [&] {
        // The double is an absolute temperature in Fahrenheit degrees, so 459.67 comes off before
        // the conversion to Celsius. The word form is already plain Fahrenheit: 16384 gives 860.
        if (code > 5)
            e.Egt = FahrenheitToCelsius(ToSingle(sd[40 + k] - 459.67));
        else
            e.Egt = FahrenheitToCelsius(ToSingle((w.H(0x08BE) + w.L(0x08BE) / 256.0) * 8.6 / 0.64));
    });
    Guarded("ManifoldPressure", e.ManifoldPressure, [&] {
        e.ManifoldPressure = ToSingle((w.H(0x08C0) + w.L(0x08C0) / 256.0) * 0.1652 / 0.64);
    });
    Guarded("OilQuantity", e.OilQuantity, [&] { e.OilQuantity = ToInteger(w.P(0x08D0)); });
    Guarded("Vibration", e.Vibration, [&] { e.Vibration = ToSingle(w.S(0x08D4, 5)); });
    Guarded("HydPressure", e.HydPressure, [&] { e.HydPressure = ToSingle((w.H(0x08D8) * 256.0 + w.L(0x08D8)) / 4); });
    Guarded("HydQuantity", e.HydQuantity, [&] { e.HydQuantity = ToInteger(w.S(0x08DC, 100)); });
    // The eight doubles alternate from index 1, this value and then the fuel flow for each engine:
    // engine 3 uses 5 here and 6 below.
    Guarded("Cht", e.Cht, [&] { e.Cht = ToDouble(ed[2 * engine - 1]); });
    Guarded("PropRpm", e.PropRpm, [&] { e.PropRpm = ToSingle(sd[36 + k]); });
    Guarded("GenVolts", e.GenVolts, [&] { e.GenVolts = ToSingle(sd[61 + 2 * k]); });
    Guarded("GenAmps", e.GenAmps, [&] { e.GenAmps = ToSingle(sd[62 + 2 * k]); });
    Guarded("Itt", e.Itt, [&] {
        if (early)
            e.Itt = ToInteger(FahrenheitToCelsius(ToSingle(w.P(0x08F0))));
        else
            e.Itt = ToInteger(FahrenheitToCelsius(ToSingle(sd[sdBase + 7] - 459.67)));
    });
    Guarded("Torque", e.Torque, [&] { e.Torque = ToSingle(early ? w.I(0x08F4) / 16384.0 : sd[sdBase + 5]); });
    Guarded("FuelPressure", e.FuelPressure, [&] { e.FuelPressure = ToSingle(w.P(0x08F8)); });
    Guarded("Rotor", e.Rotor, [&] { e.Rotor = ToSingle(w.I(0x0908) / 16384.0 * 100); });
    Guarded("FuelFlow", e.FuelFlow, [&] {
        if (early)
            e.FuelFlow = ToDouble(ed[2 * engine]);
        else if (turboprop)
            e.FuelFlow = ToDouble(sd[sdBase + 8]);
        else
            e.FuelFlow = ToDouble(ed[2 * engine]);
    });
}

void DecodeEngines(FlightDataGlobals& g) {
    const int blocks = SimDataFrame::EngineBlockCount(g.EngineCount);
    // With no blocks the loop still fills all four records, but the test below never holds. With
    // two blocks, records 3 and 4 are left untouched.
    const int decoded = blocks == 0 ? 4 : blocks;
    for (int engine = 1; engine <= decoded; ++engine) {
        DecodeEngine(g, engine);
        if (engine <= blocks)
            SimDataFrame::AppendEngineBlock(g.EngineBlocksText, g.EngineRecords[engine]);
    }
}

}  // namespace modFSEngines
