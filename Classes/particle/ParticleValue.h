// Base of the particle values: the active flags every value of an emitter carries.
#pragma once

class ParticleBufferReader;

class ParticleValue {
public:
    ParticleValue() = default;
    virtual ~ParticleValue() = default;
    ParticleValue(const ParticleValue&) = default;
    ParticleValue& operator=(const ParticleValue&) = default;

    // An always-active value is active whatever its own flag says.
    bool isActive() const { return alwaysActive || active; }
    void setActive(bool value) { active = value; }
    bool isAlwaysActive() const { return alwaysActive; }
    void setAlwaysActive(bool value) { alwaysActive = value; }
    void copy(const ParticleValue& other)
    {
        active = other.active;
        alwaysActive = other.alwaysActive;
    }

    // An always-active value becomes active without reading; otherwise reads the `active` line.
    void load(ParticleBufferReader* reader);

protected:
    bool active = false;
    bool alwaysActive = false;
};
