/*
 * Lets GoogleTest print vectors and rotations readably and compares them within a tolerance, with
 * failure messages that show both values.
 */
#pragma once

#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <ostream>

namespace eng {
// Has to live in the namespace of the type, where GoogleTest looks it up.
inline void PrintTo(const Vec3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Quat& q, std::ostream* os) {
    *os << "[" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << "]";
}
} // namespace eng

// The tolerance bounds the distance between the points, not each component. A NaN fails as well,
// because no comparison with it holds.
inline ::testing::AssertionResult near(eng::Vec3 actual, eng::Vec3 expected, float tolerance = 1e-4f) {
    if ((actual - expected).length() <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within " << tolerance
           << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Two rotations are the same when they move the three axes to the same places (q and -q agree).
inline ::testing::AssertionResult sameRotation(eng::Quat actual, eng::Quat expected,
                                               float tolerance = 1e-4f) {
    const eng::Vec3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (auto axis : axes) {
        // The first axis that differs ends the check, and its name is added to the message from
        // near().
        if (auto r = near(actual * axis, expected * axis, tolerance); !r) {
            return r << " (image of axis (" << axis.x << ", " << axis.y << ", " << axis.z << "))";
        }
    }
    return ::testing::AssertionSuccess();
}
