// The one field block of what a shooter has fired: bullets, straight lasers and curved lasers as
// parallel arrays. Enemy and boss slots each carry one, sized for their patterns.
#pragma once

constexpr int CURVE_POINTS = 50;

constexpr int LASER_OFF = 0;
constexpr int LASER_BEAM = 1;
constexpr int LASER_WARNING = 2;

template <int BULLETS, int LASERS, int CURVES>
struct FireGroups {
    double bulletX[BULLETS], bulletY[BULLETS];
    double bulletVx[BULLETS], bulletVy[BULLETS];
    double bulletAx[BULLETS], bulletAy[BULLETS];
    double bulletAngle[BULLETS];
    int bulletLive[BULLETS];    // 0 free, 1 live, 2 parked (boss patterns only)
    int bulletRadius[BULLETS];
    int bulletSprite[BULLETS];
    double laserX[LASERS], laserY[LASERS], laserAngle[LASERS];
    double laserWidth[LASERS], laserLength[LASERS];
    int laserSprite[LASERS];
    int laserState[LASERS];     // LASER_OFF, LASER_BEAM or LASER_WARNING
    double curveX[CURVES][CURVE_POINTS], curveY[CURVES][CURVE_POINTS];
    double curveAngle[CURVES][CURVE_POINTS];
    double curveWidth[CURVES], curveLength[CURVES];
    double curveVx[CURVES], curveVy[CURVES];
    int curveAge[CURVES];
    int curveSprite[CURVES];
    int curveLive[CURVES];
};
