#pragma once

namespace eng {

// How two touching materials merge one property. When the two ask for different rules, the one
// later in this list wins.
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

// Surface of a collider: how much it grips and how much it bounces.
struct PhysicMaterial {
    float friction = 0.6f;
    float bounciness = 0; // 0 keeps nothing of the closing speed, 1 keeps all of it
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    static float combine(float a, PhysicMaterialCombine ruleA, float b, PhysicMaterialCombine ruleB);
    static float combinedFriction(const PhysicMaterial& a, const PhysicMaterial& b);
    static float combinedBounciness(const PhysicMaterial& a, const PhysicMaterial& b);
};

} // namespace eng
