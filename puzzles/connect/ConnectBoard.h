#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

class ConnectPoint;

/// The selection rules the connect-the-dots levels share, over a level's own list of points and
/// selected index. The points split in two groups at `split`: indices below it and the rest; a
/// line only ever joins a point of one group to a point of the other.
struct ConnectBoard {
    std::vector<eng::Ref<ConnectPoint>>& points;
    /// Index of the selected point, -1 for none.
    int& selected;
    int split;

    struct Result {
        /// Every point has a partner.
        bool complete = false;
        /// Indices of the joined points whose partner is not their true one.
        std::vector<int> wrong;
    };

    ConnectPoint* At(int index) const;
    bool SameGroup(int a, int b) const { return (a < split) == (b < split); }
    /// Hides the selected point's frame and selects none.
    void Deselect();
    /// Selects `index` with a green frame (the former selection's frame hidden).
    void Select(int index);
    /// The first point, in index order, of the group opposite the selected one whose collider
    /// contains `world`; -1 when none.
    int HitOpposite(eng::Vec3 world) const;

    void StartDrag(int index);
    /// Joins the point of the other group where the line is let go (the points it passes on the
    /// way are not joined: a diagonal line crosses its partner's neighbours); elsewhere the line
    /// drops, the dragged point loses its partner and stays selected.
    void EndDrag(eng::Vec3 world);
    void Click(int index);
    /// A touch that begins on no collider (the "StampObj" layer aside) drops the selection.
    void DeselectOnEmptyTouch();
    /// The board is solved: no point takes drags or taps any more.
    void Close();
    /// Counts partners and compares each with the true one.
    Result Check() const;
};
