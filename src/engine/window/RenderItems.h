#pragma once
// What the scene renderer's passes share: the things of a frame to draw, a
// view to draw them from, and the light they are drawn in.
#include <cstdint>

#include "engine/window/GlObjects.h"
#include "engine/window/MeshData.h"
#include "platform/Math.h"

namespace cs {

struct Instance {
    Mat4 model;
    Vec4 color;
    Vec4 params;  // snow, cutoff, unlit, textured
    Vec2 surface{0.0f, 1.0f};  // metallic, roughness
};

struct BatchKey {
    GLuint texture;
    bool transparent;
    bool dissolve;  // may discard: drawn with the dissolve programs
    bool ground;    // flat planes: drawn after the shapes that hide most of them
    bool wide = false;  // spans far enough to be drawn after the smaller shapes, and fogged per pixel
    // Every face flat (boxes and planes): lit alike at each of its corners,
    // so a surface fogged per pixel need not interpolate its colour.
    bool flat = false;
    // The part of a floor that lies nearer than where the fog begins (FloorCut.h).
    bool fogFree = false;
    bool operator==(const BatchKey&) const = default;
};

// One surface, particle or stand-in shadow of this frame, with its bounds.
struct Item {
    Instance instance;
    MeshShape shape;
    BatchKey key;
    Vec3 centre;
    float bound;   // radius of a sphere around the whole shape
    float round;   // radius of its round outline, for the level of detail
    bool castsShadow;
    bool live = false;  // shows a camera's texture
    bool flatFaces = false;  // a box or a plane: each face has one normal
    const MeshData* mesh = nullptr;    // a model's piece, drawn instead of the shape
    const MeshData* coarse = nullptr;  // and its coarse copy
    float modelRound = 0.0f;           // radius of its whole model, for the level of detail
};

struct View {
    Mat4 view;
    Mat4 projection;
    Vec3 position;
    float pixelsPerUnit;  // at distance 1 (perspective) or anywhere (orthographic)
    bool orthographic = false;
};

struct Lighting {
    Vec3 toLight{0, 1, 0};
    Vec3 color{1};
    Vec3 ambient{0.4f};
    float hemisphere = 1.0f;
    bool shadows = true;
    Vec3 zenith{0.3f, 0.55f, 0.9f};
    Vec3 horizon{0.8f, 0.88f, 0.95f};
    Vec3 ground{0.4f, 0.42f, 0.4f};
    float skyRotation = 0.0f;  // radians
    GLuint skyTexture = 0;
    bool operator==(const Lighting&) const = default;
};

}  // namespace cs
