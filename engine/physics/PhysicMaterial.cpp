/*
 * Merges the friction or bounciness of two touching materials into one value, using the
 * later-listed of their two rules.
 */
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>

namespace eng {

float PhysicMaterial::combine(float a, PhysicMaterialCombine ruleA, float b, PhysicMaterialCombine ruleB) {
    // Enumerators compare by declaration order: 0.6 with Average against 0.2 with Maximum gives
    // 0.6, not 0.4. Reordering the enum changes results.
    switch (std::max(ruleA, ruleB)) {
    case PhysicMaterialCombine::Average: return (a + b) * 0.5f;
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

float PhysicMaterial::combinedFriction(const PhysicMaterial& a, const PhysicMaterial& b) {
    return combine(a.friction, a.frictionCombine, b.friction, b.frictionCombine);
}

float PhysicMaterial::combinedBounciness(const PhysicMaterial& a, const PhysicMaterial& b) {
    return combine(a.bounciness, a.bounceCombine, b.bounciness, b.bounceCombine);
}

} // namespace eng
