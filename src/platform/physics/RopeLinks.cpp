/*
 * Spaces the chain's links by distance along the rope instead of by node, in a single pass over
 * both.
 */
#include "platform/physics/RopeLinks.h"

#include "platform/physics/Rope.h"

namespace engine {

void RopeLinks::Lay() {
    Rope* r = rope.get();
    if (!r || !r->built() || links.empty()) return;
    const int nodes = r->nodeCount();
    float total = r->length();
    if (nodes < 2 || !(total > 0)) return;
    // Walk the rope once, placing link k at the middle of its share of the length.
    int segment = 1;
    float walked = 0;
    Vector3 a = r->NodePosition(0), b = r->NodePosition(1);
    float segLength = math::Distance(a, b);
    for (std::size_t k = 0; k < links.size(); ++k) {
        Transform* link = links[k].get();
        // Four links on a rope of length 8 sit at 1, 3, 5 and 7, half a share in from each end.
        float at = total * (static_cast<float>(k) + 0.5f) / static_cast<float>(links.size());
        // Stopping at the last segment keeps the node index in range if rounding leaves the sum
        // short.
        while (walked + segLength < at && segment < nodes - 1) {
            walked += segLength;
            ++segment;
            a = b;
            b = r->NodePosition(segment);
            segLength = math::Distance(a, b);
        }
        if (!link) continue;
        // Coinciding nodes give no direction, so the link sits on the first and points down.
        float f = segLength > 1e-6f ? (at - walked) / segLength : 0;
        Vector3 along = segLength > 1e-6f ? (b - a) / segLength : Vector3(0, -1, 0);
        Quaternion turn = math::FromToRotation(math::kUp, along);
        if (k % 2) turn = turn * math::AngleAxis(90, math::kUp);
        link->SetPositionAndRotation(a + (b - a) * f, turn);
    }
}

}  // namespace engine
