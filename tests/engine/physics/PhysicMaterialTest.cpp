/*
 * Checks how two materials settle on one friction and one bounciness. The table ranks the rules
 * from weakest to strongest as Average, Minimum, Multiply, Maximum.
 */
#include "engine/physics/PhysicMaterial.h"

#include <gtest/gtest.h>

namespace {

using Rule = eng::PhysicMaterialCombine;

struct CombineCase {
    Rule first, second;
    float expected; // for 0.2 and 0.6
};

TEST(PhysicMaterial, TheStrongerRuleOfTheTwoDecides) {
    const CombineCase cases[] = {
        {Rule::Average, Rule::Average, 0.4f},   {Rule::Minimum, Rule::Average, 0.2f},
        {Rule::Average, Rule::Multiply, 0.12f}, {Rule::Maximum, Rule::Minimum, 0.6f},
        {Rule::Multiply, Rule::Maximum, 0.6f},  {Rule::Multiply, Rule::Minimum, 0.12f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.first) * 10 + static_cast<int>(c.second));
        EXPECT_FLOAT_EQ(eng::PhysicMaterial::combine(0.2f, c.first, 0.6f, c.second), c.expected);
        // The same pair the other way round: the order of the materials must not matter.
        EXPECT_FLOAT_EQ(eng::PhysicMaterial::combine(0.6f, c.second, 0.2f, c.first), c.expected);
    }
    eng::PhysicMaterial ice{0.05f, 0, Rule::Minimum, Rule::Average};
    eng::PhysicMaterial rubber{0.9f, 0.8f, Rule::Average, Rule::Maximum};
    // Minimum outranks Average, giving 0.05; for bounciness Maximum outranks Average, giving 0.8.
    EXPECT_FLOAT_EQ(eng::PhysicMaterial::combinedFriction(ice, rubber), 0.05f);
    EXPECT_FLOAT_EQ(eng::PhysicMaterial::combinedBounciness(ice, rubber), 0.8f);
}

} // namespace
