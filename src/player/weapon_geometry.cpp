// The weapons' shapes other than the beam: the upper laser's width ramp and the crescent's band.
#include "player/weapon_geometry.h"

#include <cmath>

#include "play/play_state.h"
#include "play/trig.h"

int UpperLaserHalfWidth(int timer) {
    if (timer < 20) return timer / 2;
    if (timer <= 460) return 10;
    return (480 - timer) * 10 / 20;
}

int CrescentDistance(double bombX, double bombY, double bombAngle, double px, double py) {
    double t = Tan(bombAngle + HALF_PI);
    return static_cast<int>(((px - bombX) * t + bombY - py) / std::sqrt(t * t + 1.0));
}
