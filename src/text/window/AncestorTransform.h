#pragma once

// AncestorTransform: a node's position, rotation and scale carried up
// through its ancestors as the scene composes a child's matrix,
//
//     M = T(p_a) * T(c_a) * R_a * S_a * T(-c_a) * T(p) * R * S,
//
// so a group's turn and scale swing and stretch its child's offset about the
// group's centre (c_a, relative to the group's place). The result is
// read back as one position, one X-then-Y-then-Z rotation in degrees and one
// scale: the scales multiply per axis (exact for uniform scales or turns
// about the scaled axes); the angles add while every turn is about one and
// the same axis (so 370 stays 370) and are read from the composed rotation
// otherwise. Plain values on the stack: no allocation.

#include <array>

namespace orvia::textwindow {

class AncestorTransform
{
public:
    using Triple = std::array<double, 3>;

    // Starts from the node's own position, angles (degrees) and scale.
    AncestorTransform(const Triple& position, const Triple& angles, const Triple& scale);

    // Takes in the next ancestor up, its own position, angles and scale, and
    // the centre it turns and scales about, relative to its position.
    void Under(const Triple& position, const Triple& angles, const Triple& scale, const Triple& centre);

    const Triple& Position() const { return m_position; }
    Triple Angles() const;
    const Triple& Scale() const { return m_scale; }

private:
    using Matrix = std::array<double, 9>; // row-major 3 x 3

    Triple m_position;
    Matrix m_rotation;
    Triple m_scale;
    Triple m_angleSum;
    // The one axis every turn so far is about: -1 none yet, 3 more than one.
    int m_turnAxis = -1;
};

} // namespace orvia::textwindow
