// The checks that set a simulated unit's own facts against an editor's tables, for each unit's
// facts test (the editor's row of a parameter is found in that editor's table).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "device/tables/qel_param_table.h"
#include "sim/unit_facts.h"

namespace facts_check {

// Every range the unit knows is the editor's row of that parameter: from 0 to the row's maximum.
// `editorRow(id)` is the row, or null.
template <class EditorRow>
void ExpectEveryRangeIsTheEditorsRow(const sim::UnitFacts& facts, EditorRow editorRow) {
    for (const sim::ParamRange& range : facts.ranges) {
        SCOPED_TRACE("device parameter " + std::to_string(range.id));
        const QELParamInfo* row = editorRow(range.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->minValue, 0.0f);
        EXPECT_EQ(row->maxValue, static_cast<float>(range.max));
    }
}

// The unit knows every parameter the editor can send (`sent`; 0 is no parameter).
inline void ExpectTheUnitKnows(const sim::UnitFacts& facts, std::set<std::uint32_t> sent) {
    sent.erase(0);
    for (const std::uint32_t id : sent)
        EXPECT_TRUE(facts.maxValue(static_cast<int>(id))) << "device parameter " << id;
}

}  // namespace facts_check
