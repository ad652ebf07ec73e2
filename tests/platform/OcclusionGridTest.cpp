#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/render/OcclusionGrid.h"

namespace engine {

void PrintTo(const Rect& r, std::ostream* os) { *os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}"; }

namespace {

// Looking along +z with a 90 degree view both ways: a point's screen position is (x, y) / z.
Matrix4 Perspective() {
    Matrix4 m(0);
    m[0][0] = m[1][1] = m[2][2] = m[2][3] = 1;
    return m;
}

// A wall one unit deep whose near face, at z = 10, spans `x0..x1`, `y0..y1` on the screen.
Bounds Wall(float x0, float x1, float y0, float y1) { return Bounds::FromMinMax({x0 * 10, y0 * 10, 10}, {x1 * 10, y1 * 10, 11}); }

// Where the sky is still drawn: 64-pixel tiles (counted from the top) are left out only when every
// grid cell they overlap is covered nearer than the far plane; a cell or tile covered in part stays.
TEST(OcclusionGridTest, OnlyTilesWhollyCoveredNearerThanTheFarPlaneAreLeftOut) {
    struct Case {
        const char* name;
        std::vector<Bounds> walls;
        float farthest;
        int width, height;
        std::vector<Rect> want;
    };
    const Case cases[] = {
        {"nothing solid", {}, 500, 1024, 1792, {{0, 0, 1024, 1792}}},
        {"a wall over the screen", {Wall(-2, 2, -2, 2)}, 500, 1024, 1792, {}},
        {"the wall beyond the far plane", {Wall(-2, 2, -2, 2)}, 10, 1024, 1792, {{0, 0, 1024, 1792}}},
        // Its edge a little past the middle: the cell there is covered in part, so its tile stays.
        {"the left half", {Wall(-2, 0.01f, -2, 2)}, 500, 1024, 1792, {{512, 0, 512, 1792}}},
        {"a square in the middle: four rectangles", {Wall(-0.51f, 0.51f, -0.51f, 0.51f)}, 500, 1024, 1792,
         {{0, 1344, 1024, 448}, {0, 448, 256, 896}, {768, 448, 256, 896}, {0, 0, 1024, 448}}},
        // 1080 x 1920: the last column of tiles is 56 pixels wide, and its last cell is covered in part.
        {"on a screen no whole number of tiles wide", {Wall(-2, 0.95f, -2, 2)}, 500, 1080, 1920, {{1024, 0, 56, 1920}}},
        {"two walls meeting", {Wall(-2, 0.01f, -2, 2), Wall(-0.01f, 2, -2, 2)}, 500, 1024, 1792, {}},
    };
    for (const Case& c : cases) {
        OcclusionGrid grid;
        grid.Begin(Perspective());
        for (const Bounds& w : c.walls) grid.AddBox(Matrix4(1), w);
        std::vector<Rect> got{{1, 2, 3, 4}};  // emptied first
        grid.Uncovered(c.width, c.height, 64, c.farthest, 8, got);
        EXPECT_EQ(got, c.want) << c.name;
    }
}

// A face seen at a slant covers the cells wholly inside its edges and no others: a wall turned 45
// degrees shows as a diamond; small pieces behind it are hidden only well inside its slanted edges.
TEST(OcclusionGridTest, ASlantedFaceHidesOnlyWhatLiesWhollyInsideIt) {
    OcclusionGrid grid;
    grid.Begin(Perspective());
    // Its near face at z = 10 spans +-0.3 of the screen before the turn: edges 0.3 from the middle.
    grid.AddBox(glm::rotate(Matrix4(1), glm::radians(45.0f), Vector3(0, 0, 1)), Wall(-0.3f, 0.3f, -0.3f, 0.3f));
    struct Case {
        const char* name;
        Vector2 at;  // screen position of a small piece at z = 20
        bool hidden;
    };
    const float d = 0.70710678f;  // along a diagonal, towards the middle of an edge
    const Case cases[] = {
        {"the middle", {0, 0}, true},
        {"near an edge, inside", {0.24f * d, 0.24f * d}, true},
        {"near another edge, inside", {-0.24f * d, 0.24f * d}, true},
        {"just past an edge", {0.32f * d, 0.32f * d}, false},
        {"on an edge", {-0.3f * d, -0.3f * d}, false},
        {"beyond a corner", {0.44f, 0}, false},
        {"near a corner, inside", {0.36f, 0}, true},
    };
    for (const Case& c : cases) {
        const Bounds piece{Vector3(c.at * 20.0f, 20), Vector3(0.02f)};
        EXPECT_EQ(grid.Hides(piece), c.hidden) << c.name;
    }
    // Points a hair past each of the four edges, all along them: never hidden.
    for (int edge = 0; edge < 4; ++edge)
        for (int k = -20; k <= 20; ++k) {
            const Vector2 out(edge % 2 ? d : -d, edge / 2 ? d : -d), along(-out.y, out.x);
            const Vector2 at = out * 0.301f + along * (0.0135f * static_cast<float>(k));
            EXPECT_FALSE(grid.Hides({Vector3(at * 20.0f, 20), Vector3(0.001f)})) << "edge " << edge << " at " << k;
        }
}

}  // namespace
}  // namespace engine
