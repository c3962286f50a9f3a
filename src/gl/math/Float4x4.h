#pragma once

// Float4x4: 4x4 float matrix of the free-function math library, in column
// order: element (row r, column c) at index 4c + r, translation at 12, 13,
// 14. Default construction leaves the values undefined.

struct Float4x4
{
    float m[16];

    float& operator()(int row, int column) { return m[4 * column + row]; }
    float operator()(int row, int column) const { return m[4 * column + row]; }

    // this x b.
    Float4x4 Mul4x4(const Float4x4& b) const
    {
        Float4x4 r;
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i < 4; ++i)
                r.m[4 * c + i] = m[i] * b.m[4 * c] + m[4 + i] * b.m[4 * c + 1]
                                 + m[8 + i] * b.m[4 * c + 2] + m[12 + i] * b.m[4 * c + 3];
        return r;
    }
};
