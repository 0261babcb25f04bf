/*
 * Both AnnCaptions forms index through SlotIndex, so an AnnCapID of 48 or -1 raises the error
 * before the array is touched.
 */
#include "panel/clsEng.h"

#include "platform/vb/Error.h"

size_t clsEng::SlotIndex() const {
    if (annCapID_ < 0 || annCapID_ >= kSlots) vb::Raise(vb::err::SubscriptOutOfRange);
    return static_cast<size_t>(annCapID_);
}

std::string clsEng::AnnCaptions() const {
    return captions_[SlotIndex()];
}

void clsEng::AnnCaptions(const std::string& text) {
    captions_[SlotIndex()] = text;
}

clsEng& EngineDefaults() {
    static clsEng instance;
    return instance;
}
