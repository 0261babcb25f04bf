/*
 * Spreads line texts of sub-page 1 over a page's sub-pages and cuts a page back to a single one,
 * working only through the virtual accessors of the page.
 */
#include "fms/CduPage.h"

namespace fms {

void CduPage::UpdateChildren(int16_t line, int16_t label, bool left, bool centre) {
    const int16_t shown = PAGE();
    const LinePart value = left ? LinePart::LSK : LinePart::RSK;
    const LinePart caption = left ? LinePart::LSKlbl : LinePart::RSKlbl;
    for (int16_t p = 1; p <= PAGES(); ++p) {
        const int16_t offset = static_cast<int16_t>((p - 1) * 6);
        if (line >= 1) {
            SetText(value, static_cast<int16_t>(line + offset), Text(value, line));
            if (centre)
                SetText(LinePart::CEN, static_cast<int16_t>(line + offset),
                        Text(LinePart::CEN, line));
        }
        if (label >= 1) {
            SetText(caption, static_cast<int16_t>(label + offset), Text(caption, label));
            if (centre)
                SetText(LinePart::CENlbl, static_cast<int16_t>(label + offset),
                        Text(LinePart::CENlbl, label));
        }
    }
    SetPAGE(shown);
}

void CduPage::CutToFirstSubPage() {
    // Four sub-pages pass -3; a single one passes 0, which removes nothing.
    AddPage(static_cast<int16_t>(-(PAGES() - 1)));
    // Tested after the removal, because PAGES() must already be the new count.
    if (PAGE() > PAGES()) SetPAGE(1);
}

}  // namespace fms
