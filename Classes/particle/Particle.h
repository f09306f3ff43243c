// One particle slot of an emitter: its life, motion, size, rotation and colour state.
#pragma once

struct Particle {
    int atlasIndex;  // the quad this slot writes, counted from the emitter's first quad
    int life;        // total life, milliseconds
    float currentLife;
    float scale, currentScale, scaleDiff;
    float currentRotation, rotation, rotationDiff;
    float velocity, velocityDiff;
    float angle, angleDiff, angleCos, angleSin;
    float transparency, transparencyDiff;
    float wind, windDiff;
    float gravity, gravityDiff;
    float x, y;            // centre
    float startX, startY;  // the emitter's origin when the particle was born
    float tint[4];
    float color[4];  // the colour to draw, 0..1 per component
};
