/*
 * Compares runs of floats element by element within an absolute tolerance and hands the outcome to
 * GoogleTest as an AssertionResult, so a failed check prints both runs in full. The vector and
 * matrix forms only fix the element count, 3 or 16, and pass on to FloatsNear.
 */
#pragma once
// Comparison helpers for the maths tests.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/Math.h"
#include "engine/math/cBoundingBox.h"

inline const float kSqrt2 = 1.41421356f;
// The box from (-1, -1, -1) to (1, 1, 1).
inline const cBoundingBox kUnit(-1, -1, -1, 1, 1, 1);

// A matrix written row by row.
inline matrix Rows(float a, float b, float c, float d, float e, float f, float g, float h, float i, float j, float k,
                   float l, float m, float n, float o, float p)
{
    return matrix(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p);
}

// Both arrays must hold at least n floats. The tolerance is inclusive, so 0 asks for equal values,
// with -0 equal to 0.
inline ::testing::AssertionResult FloatsNear(const float* actual, const float* expected, int n, float tol)
{
    for (int i = 0; i < n; ++i) {
        // The negated form makes NaN fail: a NaN difference is not <= tol, while a plain > test
        // would let it through.
        if (!(std::fabs(actual[i] - expected[i]) <= tol)) {
            std::string a, e;
            for (int k = 0; k < n; ++k) {
                a += std::to_string(actual[k]) + (k + 1 < n ? ", " : "");
                e += std::to_string(expected[k]) + (k + 1 < n ? ", " : "");
            }
            return ::testing::AssertionFailure()
                   << "element " << i << " differs: got (" << a << ") expected (" << e << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult Vec3Near(const float* actual, float x, float y, float z, float tol = 1e-5f)
{
    const float e[3] = {x, y, z};
    return FloatsNear(actual, e, 3, tol);
}

inline ::testing::AssertionResult MatrixNear(const float* actual, const float* expected, float tol = 1e-5f)
{
    return FloatsNear(actual, expected, 16, tol);
}

// Infinities fail as well as NaN; n of 0 gives true.
inline bool AllFinite(const float* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}
