/*
 * Records the windowless controls a container paints, in paint order, and computes the area to
 * repaint between two such records. That area covers added and removed controls and those whose
 * revision, rectangle or visibility changed. It also covers those that moved in the paint order
 * relative to the others. One longest increasing run of old positions is kept as unmoved, and
 * every other shared control is repainted where it was and where it is.
 */
#include "host/canvas_changes.h"

#include <algorithm>
#include <unordered_map>

#include "host/style.h"

namespace host {

namespace {

// Marks the members of one longest strictly increasing subsequence of `values`.
std::vector<bool> longestIncreasing(const std::vector<std::size_t>& values) {
    const std::size_t n = values.size();
    std::vector<std::size_t> tails;  // tails[k]: index of the least end of a run of k + 1
    std::vector<std::size_t> before(n, n);
    for (std::size_t i = 0; i < n; ++i) {
        // Finds the first tail whose value is not less than values[i], so equal values never
        // extend a run.
        auto at = std::lower_bound(tails.begin(), tails.end(), values[i],
                                   [&](std::size_t t, std::size_t v) { return values[t] < v; });
        if (at != tails.begin())
            before[i] = *(at - 1);
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    std::vector<bool> member(n, false);
    // Walks back from the last tail through before[]; n marks a run's start. For values [2, 0, 1],
    // tails end as indices [1, 2] and the walk marks 2, then 1.
    for (std::size_t i = tails.empty() ? n : tails.back(); i < n; i = before[i]) member[i] = true;
    return member;
}

}  // namespace

std::vector<DrawnControl> drawnControls(const ui::Container& box) {
    std::vector<DrawnControl> drawn;
    for (const ui::Control* c : box.paintOrder())
        if (!c->isWindowed())
            drawn.push_back({c, c->revision(), rectOf(*c), c->Visible});
    return drawn;
}

QRegion changedArea(const std::vector<DrawnControl>& before,
                    const std::vector<DrawnControl>& after) {
    QRegion area;
    auto cover = [&area](const DrawnControl& d) {
        if (d.visible && !d.rect.isEmpty())
            area += d.rect;
    };
    std::unordered_map<const ui::Control*, std::size_t> oldIndex;
    oldIndex.reserve(before.size());
    for (std::size_t i = 0; i < before.size(); ++i) oldIndex[before[i].control] = i;

    std::vector<bool> stayed(before.size(), false);
    std::vector<std::size_t> oldOrder, newIndex;  // the controls in both, in the new order
    for (std::size_t j = 0; j < after.size(); ++j) {
        const auto it = oldIndex.find(after[j].control);
        // A control that is new to the container covers its new rectangle.
        if (it == oldIndex.end()) {
            cover(after[j]);
            continue;
        }
        stayed[it->second] = true;
        // A control hidden before and after paints nothing wherever it lies in the order.
        if (!before[it->second].visible && !after[j].visible)
            continue;
        oldOrder.push_back(it->second);
        newIndex.push_back(j);
    }
    // A control that has left covers its old rectangle.
    for (std::size_t i = 0; i < before.size(); ++i)
        if (!stayed[i])
            cover(before[i]);

    // Old order A, B, C and new order B, C, A give oldOrder [1, 2, 0]. B and C form the run, so
    // only A is repainted, at both places.
    const std::vector<bool> inOrder = longestIncreasing(oldOrder);
    for (std::size_t k = 0; k < oldOrder.size(); ++k) {
        const DrawnControl& was = before[oldOrder[k]];
        const DrawnControl& is = after[newIndex[k]];
        // cover skips rectangles that are hidden or empty, so a control shown or hidden on one
        // side adds only its visible side.
        if (!inOrder[k] || was.revision != is.revision || was.rect != is.rect ||
            was.visible != is.visible) {
            cover(was);
            cover(is);
        }
    }
    return area;
}

}  // namespace host
