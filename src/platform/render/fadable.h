#pragma once

namespace sw {

// Anything whose opacity an animation can fade: sprites, UI images and texts.
class Fadable {
public:
    virtual ~Fadable() = default;
    virtual float alpha() const = 0;
    virtual void setAlpha(float a) = 0;
};

}  // namespace sw
