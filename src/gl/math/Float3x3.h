#pragma once

// Float3x3: 3x3 float matrix of the free-function math library, in column
// order: element (row r, column c) at index 3c + r. Default construction
// leaves the values undefined.

struct Float3x3
{
    float m[9];

    float& operator()(int row, int column) { return m[3 * column + row]; }
    float operator()(int row, int column) const { return m[3 * column + row]; }
};
