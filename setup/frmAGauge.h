#pragma once
// "Flight instrument settings": the instrument-specific settings of the 3D gauge the instrument
// set-up dialog edits: needle style, stop value and simulator variable, the airspeed
// indicator's speed arcs, scale top and angles, name and unit texts, element colours and a few
// per-instrument switches. What it offers depends on the gauge's control name. It is shown
// modally over the hidden instrument set-up dialog, which it shows again when it closes. The
// needle id, needle type and needle colour act on the gauge at once; OK writes the rest; Cancel
// takes back everything this dialog changed.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/TextBox.h"
#include "platform/vb/Variant.h"

namespace setup {
class GaugeEdits;
}

class frmAGauge : public forms::Form {
  public:
    frmAGauge();

    void Form_Load() override;
    void Form_Unload(int16_t& cancel) override;

    forms::ControlArray<forms::Label> Label1{this, "Label1"};
    forms::TextBox txtMin{this, "txtMin"}, txtVs{this, "txtVs"}, txtVfe{this, "txtVfe"},
        txtVno{this, "txtVno"}, txtVne{this, "txtVne"}, txtStop{this, "txtStop"},
        txtMax{this, "txtMax"}, txtScStart{this, "txtScStart"}, txtScStop{this, "txtScStop"};
    forms::Label clrVs{this, "clrVs"}, clrVfe{this, "clrVfe"}, clrVno{this, "clrVno"},
        clrVne{this, "clrVne"};
    forms::CheckBox chkBlueline{this, "chkBlueline"};
    forms::TextBox txtBlueLine{this, "txtBlueLine"};
    forms::Label clrBlue{this, "clrBlue"};
    forms::CheckBox chkRedline{this, "chkRedline"}, chkAnnulars{this, "chkAnnulars"},
        chkBarpole{this, "chkBarpole"};
    forms::Label clrTics{this, "clrTics"}, clrInd{this, "clrInd"}, clrName{this, "clrName"};
    forms::TextBox txtName{this, "txtName"};
    forms::Label lblUnit{this, "lblUnit"};
    forms::TextBox txtUnit{this, "txtUnit"};
    forms::CheckBox chkTas{this, "chkTas"};
    forms::Label clrTas{this, "clrTas"};
    forms::CheckBox chkMach{this, "chkMach"};
    forms::Label clrMach{this, "clrMach"}, clrSKy{this, "clrSKy"}, clrEarth{this, "clrEarth"};
    forms::CheckBox chkRmi{this, "chkRmi"}, chkRoll{this, "chkRoll"}, chkShape{this, "chkShape"},
        chkTTG{this, "chkTTG"}, chkBaro{this, "chkBaro"}, chkBubbles{this, "chkBubbles"};

    forms::Frame fraNeedle{this, "fraNeedle"};
    forms::Label lblFontID{&fraNeedle, "lblFontID"};
    forms::TextBox txtNeedleID{&fraNeedle, "txtNeedleID"};
    forms::CommandButton cmdSens{&fraNeedle, "cmdSens"};
    forms::ControlArray<forms::OptionButton> optNType{&fraNeedle, "optNType"};
    forms::CheckBox chkStop{&fraNeedle, "chkStop"};
    forms::Label Label4{&fraNeedle, "Label4"};
    forms::TextBox txtNeedlestop{&fraNeedle, "txtNeedlestop"};
    forms::Label Label2{&fraNeedle, "Label2"};
    forms::Label clrNeedle{&fraNeedle, "clrNeedle"};
    forms::Label lblscalar{&fraNeedle, "lblscalar"};
    forms::TextBox txtScalar{&fraNeedle, "txtScalar"};
    forms::Label Label3{&fraNeedle, "Label3"};
    forms::ComboBox cboParams{&fraNeedle, "cboParams"};

    forms::Frame FraSpoiler{this, "FraSpoiler"};
    forms::OptionButton optSpoiler{&FraSpoiler, "optSpoiler"}, optHeat{&FraSpoiler, "optHeat"};
    forms::Frame FraJetstart{this, "FraJetstart"};
    forms::OptionButton optJetstart{&FraJetstart, "optJetstart"},
        optMagneto{&FraJetstart, "optMagneto"};

    forms::CommandButton cmdCancel{this, "cmdCancel"}, cmdExit{this, "cmdExit"};

    void SetTabs();
    void cmdExit_Click();
    void cmdCancel_Click();

  private:
    void BuildLayout();
    void WireEvents();
    void Loading();
    void KindStep(const std::string& name);
    void LoadAirspeed();
    void CommonState();
    void txtNeedleID_Change();
    void NumberFilter(forms::TextBox& box, bool minus);
    void ColourBoxUp(forms::Label& box, int16_t button);
    void ParameterSearch();
    // The standard needle pictures follow the needle's style.
    void FollowStandardImage(int16_t style);
    // The number boxes OK converts for this gauge, checked before anything is written.
    bool NumbersValid();
    void ApplyNeedleGroup();
    void ApplyKind(const std::string& name);
    void ApplyAirspeed();
    void ReturnToLocate();

    // The gauge's members through the instrument set-up dialog's edits: a read or write of an
    // element the gauge lacks is skipped (and counted), never an error of the dialog.
    std::optional<vb::Variant> Read(const char* member);
    int32_t ReadColour(const char* member, int32_t fallback);
    void Set(const char* member, const vb::Variant& value);
    void Select(const char* selector, int16_t index);
    void SetFlag(int16_t& flag, int16_t value);

    // A scale angle as the box shows it in degrees, and its radians as the gauge held them.
    struct ShownAngle {
        std::string text;
        double radians = 0;
    };
    ShownAngle shownStart_, shownStop_;

    setup::GaugeEdits* edits_ = nullptr;
    size_t mark_ = 0;
    std::string name_;
    bool paramPicked_ = false;
    bool closing_ = false;
    int skipped_ = 0;
};
