// The software sky's cells: whatever the view, they cover the screen once
// with no gap; cells that join into larger ones show only the plain ground
// colour; a view up into the sky or one that sees the sun's glow low over
// the ground keeps every small cell; cells the ground fills are left out,
// and no others.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/window/SkyGrid.h"
#include "render/ShapeItem.h"

namespace {

constexpr int kColumns = 32, kRows = 18, kFullGridCorners = kColumns * kRows * 6;

struct Triangle {
    float x[3], y[3];
};

std::vector<Triangle> trianglesOf(const std::vector<float>& corners) {
    std::vector<Triangle> out;
    for (std::size_t i = 0; i + 6 <= corners.size(); i += 6)
        out.push_back({{corners[i], corners[i + 2], corners[i + 4]}, {corners[i + 1], corners[i + 3], corners[i + 5]}});
    return out;
}

bool inside(const Triangle& t, float px, float py) {
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const float cross = (t.x[j] - t.x[i]) * (py - t.y[i]) - (t.y[j] - t.y[i]) * (px - t.x[i]);
        if (cross == 0.0f) return false;
        if (sign != 0.0f && (cross > 0.0f) != (sign > 0.0f)) return false;
        sign = cross;
    }
    return true;
}

struct Sample {
    float x, y;
};

// Three by three points in every cell, off its edges.
std::vector<Sample> samples() {
    std::vector<Sample> out;
    for (int sy = 0; sy < kRows * 3; ++sy)
        for (int sx = 0; sx < kColumns * 3; ++sx)
            out.push_back({-1.0f + (static_cast<float>(sx) + 0.37f) * 2.0f / (kColumns * 3),
                           -1.0f + (static_cast<float>(sy) + 0.61f) * 2.0f / (kRows * 3)});
    return out;
}

int hitsAt(const std::vector<Triangle>& triangles, const Sample& p) {
    int hits = 0;
    for (const Triangle& t : triangles) hits += inside(t, p.x, p.y) ? 1 : 0;
    return hits;
}

struct Case {
    const char* name;
    float pitchDegrees;  // down from level
    cs::Vec3 toSun;
    bool joined;  // some cells are joined into larger ones
};

const Case kCases[] = {
    {"looking level, sun high", 0.0f, {0.0f, 0.9f, 0.43589f}, true},
    {"looking down at the ground", 70.0f, {0.0f, 0.9f, 0.43589f}, true},
    {"looking up into the sky", -40.0f, {0.0f, 0.9f, 0.43589f}, false},
    // Only the cells away from the glow round the sun are joined.
    {"sun under the horizon ahead", 70.0f, {0.0f, -0.3f, 0.95394f}, true},
};

class SkyGrid : public testing::TestWithParam<Case> {};

TEST_P(SkyGrid, CoversTheScreenOnceAndJoinsOnlyPlainGround) {
    const Case& c = GetParam();
    const cs::Vec3 eye{0.0f, 2.0f, 0.0f};
    const float pitch = glm::radians(c.pitchDegrees);
    const cs::Vec3 forward{0.0f, -std::sin(pitch), std::cos(pitch)};
    const cs::Mat4 view = glm::lookAt(eye, eye + forward, cs::Vec3(0, 1, 0));
    const cs::Mat4 projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f);
    const cs::Mat4 inverse = glm::inverse(projection * view);
    const std::vector<float> corners = cs::skyGridCorners(inverse, eye, glm::normalize(c.toSun));
    ASSERT_EQ(corners.size() % 6, 0u);
    EXPECT_EQ(corners.size() < static_cast<std::size_t>(kFullGridCorners) * 2, c.joined);

    const std::vector<Triangle> triangles = trianglesOf(corners);
    // Sample points off every cell edge: each lies in exactly one triangle.
    for (const Sample& p : samples()) ASSERT_EQ(hitsAt(triangles, p), 1) << "at " << p.x << ", " << p.y;

    // A triangle larger than one cell is wholly plain ground: its corners'
    // rays lie below the ground line and away from the sun.
    const float cellArea = (2.0f / kColumns) * (2.0f / kRows) * 0.5f;
    for (const Triangle& t : triangles) {
        const float area = std::abs((t.x[1] - t.x[0]) * (t.y[2] - t.y[0]) - (t.x[2] - t.x[0]) * (t.y[1] - t.y[0])) * 0.5f;
        if (area < cellArea * 1.5f) continue;
        for (int i = 0; i < 3; ++i) {
            const cs::Vec4 far = inverse * cs::Vec4(t.x[i], t.y[i], 1.0f, 1.0f);
            const cs::Vec3 dir = glm::normalize(cs::Vec3(far) / far.w - eye);
            EXPECT_LT(dir.y, -0.25f);
            EXPECT_LT(glm::dot(dir, glm::normalize(c.toSun)), 0.55f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Views, SkyGrid, testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

// A ground plane, as the sky's cover: the cells it fills are left out, and
// every point of the screen that no cell covers sees the ground.
struct CoverCase {
    const char* name;
    float pitchDegrees;
    float groundEnds;  // the ground's far edge along +Z; it reaches as far back and to each side
    bool none;         // no cell is left
};

const CoverCase kCoverCases[] = {
    {"looking down at a wide ground", 70.0f, 500.0f, true},
    {"looking level at a ground ending ahead", 0.0f, 30.0f, false},
    {"looking level at a ground past the far plane", 5.0f, 5000.0f, false},
};

class SkyGridCover : public testing::TestWithParam<CoverCase> {};

TEST_P(SkyGridCover, LeavesOutOnlyWhatTheGroundFills) {
    const CoverCase& c = GetParam();
    const cs::Vec3 eye{0.0f, 2.0f, 0.0f};
    const cs::Vec3 toSun = glm::normalize(cs::Vec3(0.0f, 0.9f, 0.43589f));
    const float pitch = glm::radians(c.pitchDegrees);
    const float farPlane = 1000.0f;
    cs::View v;
    v.position = eye;
    v.view = glm::lookAt(eye, eye + cs::Vec3(0.0f, -std::sin(pitch), std::cos(pitch)), cs::Vec3(0, 1, 0));
    v.projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, farPlane);
    v.pixelsPerUnit = v.projection[1][1] * 0.5f * 720.0f;
    const float half = c.groundEnds;
    const cs::Item ground = cs::test::shapeAt(cs::MeshShape::Plane, {0, 0, 0}, {2 * half, 1, 2 * half});
    const cs::Mat4 inverse = glm::inverse(v.projection * v.view);
    const std::vector<float> corners = cs::skyGridCorners(inverse, eye, toSun, cs::SkyCover({ground}, v, 1280, 720));
    ASSERT_EQ(corners.size() % 6, 0u);
    EXPECT_EQ(corners.empty(), c.none);
    const std::vector<float> whole = cs::skyGridCorners(inverse, eye, toSun);
    EXPECT_LT(corners.size(), whole.size()) << "the ground fills some cells";

    const std::vector<Triangle> triangles = trianglesOf(corners);
    for (const Sample& p : samples()) {
        const int hits = hitsAt(triangles, p);
        ASSERT_LE(hits, 1) << "at " << p.x << ", " << p.y;
        if (hits == 1) continue;
        // Left out: the ray meets the ground, nearer than the far plane.
        const cs::Vec4 far = inverse * cs::Vec4(p.x, p.y, 1.0f, 1.0f);
        const cs::Vec3 ray = cs::Vec3(far) / far.w - eye;
        ASSERT_LT(ray.y, 0.0f) << "at " << p.x << ", " << p.y;
        const cs::Vec3 met = eye + ray * (-eye.y / ray.y);
        EXPECT_LT(std::max(std::abs(met.x), std::abs(met.z)), half) << "at " << p.x << ", " << p.y;
        EXPECT_LT(glm::length(met - eye), glm::length(ray)) << "at " << p.x << ", " << p.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Views, SkyGridCover, testing::ValuesIn(kCoverCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

}  // namespace
