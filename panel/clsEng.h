#pragma once
// The engine gauge defaults and the controls bar's caption slots: one instance for the whole
// run (EngineDefaults()), made on first use and never reset.

#include <array>
#include <cstdint>
#include <string>

class clsEng {
  public:
    // The number of caption slots, as the decimal text the saver halves.
    std::string Controlstrings() const { return std::to_string(kSlots); }

    // The slot AnnCapID selects; error 9 (Subscript out of range) outside 0 to 47.
    std::string AnnCaptions() const;
    void AnnCaptions(const std::string& text);
    int16_t AnnCapID() const { return annCapID_; }
    void AnnCapID(int16_t id) { annCapID_ = id; }

    int32_t AnnColor = 12632256;  // light grey

    // Engine-gauge geometry defaults, in the gauge control's element units.
    double NeedleLength = 0.9;
    double FNeedleLength = 0.65;
    double NeedleWidth = 0.16;
    double AnnularInnerRadius = 1.03;
    double SmallInnerRadius = 1.09;
    double AnnularOuterRadius = 1.13;
    double ArcOuter = 1.13;
    double TicInnerRadiusLong = 0.96;
    double TicInnerRadiusShort = 1.03;
    double TicOuterRadius = 1.13;
    double HubRadius = 0.148;
    bool TicLabel = true;
    float ShiftLabelY = 0.15f;
    float NameLabel = 0.36f;
    float UnitLabel = -0.38f;
    double ArcInner = 1.09;

    static constexpr int16_t kSlots = 48;

  private:
    size_t SlotIndex() const;
    std::array<std::string, kSlots> captions_;
    int16_t annCapID_ = 0;
};

// The program's one instance.
clsEng& EngineDefaults();
