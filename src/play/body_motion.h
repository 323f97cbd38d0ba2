// Moving an enemy's or a boss's body through its MotionState scratch copy: filling the copy,
// stepping along the heading, writing it back and taking the body off once it leaves the field.
#pragma once

#include <cmath>

#include "play/fire_helpers.h"
#include "play/trig.h"

template <typename Slot>
inline MotionState& BeginMotion(Slot& slot, int age) {
    slot.motion.age = age;
    slot.motion.x = slot.x;
    slot.motion.y = slot.y;
    slot.motion.heading = slot.heading;
    return slot.motion;
}

inline void StepAlongHeading(MotionState& m, double speed) {
    const SinCosPair turn = SinCos(m.heading);
    m.x += speed * turn.cos;
    m.y += speed * turn.sin;
}

// Writes the moved copy back and marks the body active; outside the field it is gone (state 0,
// x = y = 0) with no score, drop or effect.
template <typename Slot>
inline void EndMotion(Slot& slot) {
    slot.x = slot.motion.x;
    slot.y = slot.motion.y;
    slot.heading = slot.motion.heading;
    slot.state = 1;
    if (!InsideField(slot.x, slot.y)) {
        slot.x = slot.y = 0;
        slot.state = 0;
    }
}
