// The simulator variable catalogue: its two lists, the labels they show and the slots behind
// them, and where a slot lies in frames of more engines.
#include <gtest/gtest.h>

#include "platform/forms/ComboBox.h"
#include "setup/SimVariableCatalogue.h"

namespace {

struct Filled {
    forms::ComboBox list{nullptr, "cboParams"};
    explicit Filled(int16_t engineList, bool sorted = true) {
        list.SetSorted(sorted);
        modMain::FillSimVariableList(list, engineList);
    }
    int32_t SlotOf(const std::string& label) const {
        for (int16_t i = 0; i < list.ListCount(); ++i)
            if (list.List(i) == label) return list.ItemData(i);
        return -1;
    }
};

TEST(Catalogue, TheListsHoldTheirEntriesAndNoSlotBelowTwo) {
    Filled general(0), engines(1);
    EXPECT_EQ(general.list.ListCount(), 161);
    EXPECT_EQ(engines.list.ListCount(), 34);
    for (const Filled* f : {&general, &engines})
        for (int16_t i = 0; i < f->list.ListCount(); ++i) EXPECT_GE(f->list.ItemData(i), 2);
    // A sorted list puts the prefixed entries together.
    EXPECT_EQ(general.list.List(0), "ADF");
    EXPECT_EQ(engines.list.List(0), "Engines Reserved");
}

TEST(Catalogue, LabelsAndTheirSlots) {
    Filled general(0), engines(1);
    const struct {
        const Filled* list;
        const char* label;
        int32_t slot;
    } cases[] = {
        {&general, "None", 2},
        {&general, "Fuel: Aux Fuel L %", 38},
        {&general, "Fuel: Weight", 44},
        {&general, "Battery Switch 168", 208},
        {&general, "Fuel selector 2 (Avionel", 124},
        {&general, "Battery_load", 215},
        {&general, "Hot_battery_bus_amps", 221},
        {&general, "Ap Altitude", 131},  // the number in its text says 140
        {&general, "Ap Wing Leveler", 270},
        {&engines, "Engines: EPR", 45},
        {&engines, "Engines: EPR target", 78},
    };
    for (const auto& c : cases) EXPECT_EQ(c.list->SlotOf(c.label), c.slot) << c.label;
    EXPECT_EQ(general.SlotOf("Engines: EPR"), -1);
    EXPECT_EQ(setup::SimVariableSlots(1)[70], "Engines Reserved, 70");
    // Unsorted, the entries come in slot order.
    Filled inOrder(0, false);
    EXPECT_EQ(inOrder.list.List(0), "None");
    EXPECT_EQ(inOrder.list.ItemData(inOrder.list.ListCount() - 1), 270);
}

TEST(Catalogue, SlotsAboveTheFixedTokensMoveWithTheEngineBlocks) {
    EXPECT_EQ(setup::SimVariableToken(131, 2), 165);
    EXPECT_EQ(setup::SimVariableToken(131, 1), 131);
    EXPECT_EQ(setup::SimVariableToken(44, 4), 44);
    EXPECT_EQ(setup::SimVariableToken(45, 4), 45 + 3 * 34);
}

}  // namespace
