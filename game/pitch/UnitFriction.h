#pragma once

// How a unit slides on the pitch, for both sides and for the computer's rehearsed flicks: it glides
// while flicked and brakes hard once it is nearly still.
struct UnitFriction {
    static float dragAt(float speed);
};
