/*
 * Carries out the engine's vector, plane, matrix and quaternion arithmetic on bare float arrays,
 * which the record types reach through their pointer conversions. Matrix results whose elements
 * mix several inputs are built in a local array and passed to MatrixCopy last, so the destination
 * may be one of the sources. Larger operations stack on small ones: MatrixProduct serves the
 * in-place rotations, the look-at and the projection chain, one cofactor routine serves
 * determinant and inverse, and one row-vector product serves the three transforms. Nothing is kept
 * between calls, so they need no set order. Degenerate input is caught where a length or
 * determinant is about to become a divisor.
 */
#include "engine/math/Math.h"

#include <cmath>
#include <cstring>

// ---- matrix record ----

matrix::matrix(const float* src)
{
    // The record converts itself to a float pointer here, so src must supply 16 floats, row after
    // row.
    MatrixCopy(*this, src);
}

matrix matrix::operator*(const matrix& o) const
{
    // The identity fill is skipped because the product writes all 16 elements.
    matrix r{EmptyConstructor{}};
    MatrixProduct(*this, r, o);
    return r;
}

bool matrix::operator==(const matrix& o) const
{
    // Exact comparison with no tolerance: 0 equals -0, and a matrix holding a NaN does not even
    // equal itself.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m[i][j] != o.m[i][j])
                return false;
    return true;
}

// ---- vectors and scalars ----

void Vec3Subtract(const float* a, float* out, const float* b)
{
    // Each component depends only on the same component of the inputs, so out may be a or b.
    out[0] = a[0] - b[0];
    out[1] = a[1] - b[1];
    out[2] = a[2] - b[2];
}

void Vec3Add(const float* a, float* out, const float* b)
{
    out[0] = a[0] + b[0];
    out[1] = a[1] + b[1];
    out[2] = a[2] + b[2];
}

void Vec3Scale(float* out, const float* v, float s)
{
    out[0] = v[0] * s;
    out[1] = v[1] * s;
    out[2] = v[2] * s;
}

float Vec3Dot(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

float Vec3Length(const float* v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

void Vec3Normalize(float* v)
{
    float len = Vec3Length(v);
    // The threshold keeps the division away from zero, so callers cannot count on unit length
    // afterwards. (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8); (1e-6, 0, 0) stays as it is.
    if (len > 1e-5f) {
        v[0] /= len;
        v[1] /= len;
        v[2] /= len;
    }
}

void Vec3Cross(const float* a, float* out, const float* b)
{
    // All three components are computed before the first write, since each one reads two
    // components of both inputs and out may be either of them.
    float x = a[1] * b[2] - a[2] * b[1];
    float y = a[2] * b[0] - a[0] * b[2];
    float z = a[0] * b[1] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

bool Vec3NotEqual(const float* a, const float* b)
{
    return a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
}

float Vec3AngleBetween(const float* a, const float* b)
{
    // Worked in double so that no product of floats overflows; rounding can
    // still push the cosine just past 1, which acos would turn into NaN.
    double dot = double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2];
    double la = std::sqrt(double(a[0]) * a[0] + double(a[1]) * a[1] + double(a[2]) * a[2]);
    double lb = std::sqrt(double(b[0]) * b[0] + double(b[1]) * b[1] + double(b[2]) * b[2]);
    double denom = la * lb;
    // Written as a negated test so that a NaN product of lengths is caught together with zero.
    if (!(denom > 0.0) || !std::isfinite(denom))
        return 0.0f;
    double c = dot / denom;
    if (std::isnan(c))
        return 0.0f;
    if (c > 1.0)
        c = 1.0;
    if (c < -1.0)
        c = -1.0;
    return float(std::acos(c));
}

void Vec3Lerp(float* out, const float* a, const float* b, float t)
{
    // t is not limited: values outside 0..1 extrapolate along the line through a and b.
    out[0] = a[0] + (b[0] - a[0]) * t;
    out[1] = a[1] + (b[1] - a[1]) * t;
    out[2] = a[2] + (b[2] - a[2]) * t;
}

void PlaneFromPointNormal(float* out, const float* point, const float* normal)
{
    // The normal is copied and d computed before out is written, so out may overlap either input.
    float n[3] = {normal[0], normal[1], normal[2]};
    float d = -Vec3Dot(point, n);
    out[0] = n[0];
    out[1] = n[1];
    out[2] = n[2];
    out[3] = d;
    float len = Vec3Length(n);
    if (len > 1e-5f) {
        // d is divided along with the normal, or the plane would move. Point (0, 5, 0) with normal
        // (0, 2, 0) first gives (0, 2, 0, -10), then (0, 1, 0, -5).
        for (int i = 0; i < 4; ++i)
            out[i] /= len;
    }
}

float* PlaneFromPoints(float* out, const float* a, const float* b, const float* c)
{
    float e1[3], e2[3], n[3];
    Vec3Subtract(b, e1, a);
    Vec3Subtract(c, e2, a);
    Vec3Cross(e1, n, e2);
    float len = Vec3Length(n);
    // There is no 1e-5 threshold here, unlike PlaneFromPointNormal, so a very small triangle still
    // yields a unit normal. Points (0, 0, 0), (1, 0, 0), (0, 1, 0) give the normal (0, 0, 1);
    // swapping the last two points reverses it.
    if (len > 0.0f && std::isfinite(len)) {
        n[0] /= len;
        n[1] /= len;
        n[2] /= len;
    } else {
        n[0] = n[1] = n[2] = 0.0f;
    }
    float d = -Vec3Dot(a, n);
    out[0] = n[0];
    out[1] = n[1];
    out[2] = n[2];
    out[3] = d;
    return out;
}

float PlaneDotCoord(const float* p, const float* point)
{
    return p[0] * point[0] + p[1] * point[1] + p[2] * point[2] + p[3];
}

float* PlaneNormalize(float* out, const float* p)
{
    float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    // The factor applies to d as well: (0, 0, 2, 6) becomes (0, 0, 1, 3). With a zero normal the
    // factor 1 copies the plane.
    float s = len > 0.0f ? 1.0f / len : 1.0f;
    for (int i = 0; i < 4; ++i)
        out[i] = p[i] * s;
    return out;
}

float Clamp(float value, float a, float b)
{
    // Sorting the bounds first is what allows them in either order. A NaN value fails both tests
    // below and is returned unchanged.
    float lo = a < b ? a : b;
    float hi = a < b ? b : a;
    if (value < lo)
        return lo;
    if (value > hi)
        return hi;
    return value;
}

float Sign(float x)
{
    if (x > 0.0f)
        return 1.0f;
    if (x < 0.0f)
        return -1.0f;
    return 0.0f;
}

bool IsInRange(float value, float min, float max)
{
    return min <= value && value <= max;
}

void ColorFromPacked(float* out, uint32_t packed)
{
    // Alpha is the top byte: 0x80FF0000 gives about (0.502, 1, 0, 0).
    out[0] = float((packed >> 24) & 0xFF) / 255.0f;
    out[1] = float((packed >> 16) & 0xFF) / 255.0f;
    out[2] = float((packed >> 8) & 0xFF) / 255.0f;
    out[3] = float(packed & 0xFF) / 255.0f;
}

// ---- matrices ----

void MatrixCopy(float* dst, const float* src)
{
    // memmove rather than memcpy, so partly overlapping arrays also copy correctly.
    if (dst != src)
        std::memmove(dst, src, 16 * sizeof(float));
}

float* MatrixAssign(float* dst, const float* src)
{
    MatrixCopy(dst, src);
    return dst;
}

float* MatrixIdentity(float* out)
{
    MatrixCopy(out, IdentityMatrix);
    return out;
}

void MatrixTranslation(float* out, const float* t)
{
    // t is read before the identity is written, so it may point into out, for example at its own
    // row 3.
    float x = t[0], y = t[1], z = t[2];
    MatrixIdentity(out);
    out[12] = x;
    out[13] = y;
    out[14] = z;
}

void MatrixScaleTranslation(float* out, const float* t, const float* s)
{
    float tx = t[0], ty = t[1], tz = t[2];
    float sx = s[0], sy = s[1], sz = s[2];
    MatrixIdentity(out);
    out[0] = sx;
    out[5] = sy;
    out[10] = sz;
    out[12] = tx;
    out[13] = ty;
    out[14] = tz;
}

float* MatrixScaling(float* out, float sx, float sy, float sz)
{
    MatrixIdentity(out);
    out[0] = sx;
    out[5] = sy;
    out[10] = sz;
    return out;
}

float* MatrixRotationX(float* out, float angle)
{
    float c = std::cos(angle), s = std::sin(angle);
    MatrixIdentity(out);
    // Row 1 is the image of +y, so a quarter turn takes +y to +z.
    out[5] = c;
    out[6] = s;
    out[9] = -s;
    out[10] = c;
    return out;
}

float* MatrixRotationY(float* out, float angle)
{
    float c = std::cos(angle), s = std::sin(angle);
    MatrixIdentity(out);
    // The signs are mirrored against the X and Z rotations: a quarter turn takes +z to +x, and +x
    // to -z.
    out[0] = c;
    out[2] = -s;
    out[8] = s;
    out[10] = c;
    return out;
}

void MatrixRotationZ(float* out, float angle)
{
    float c = std::cos(angle), s = std::sin(angle);
    MatrixIdentity(out);
    out[0] = c;
    out[1] = s;
    out[4] = -s;
    out[5] = c;
}

float* MatrixRotationAxis(float* out, const float* axis, float angle)
{
    // The squares are summed in double so that a long axis does not overflow.
    double len = std::sqrt(double(axis[0]) * axis[0] + double(axis[1]) * axis[1] + double(axis[2]) * axis[2]);
    if (!(len > 0.0) || !std::isfinite(len))
        return MatrixIdentity(out);
    float x = float(axis[0] / len), y = float(axis[1] / len), z = float(axis[2] / len);
    float c = std::cos(angle), s = std::sin(angle), k = 1.0f - c;
    // With the axis (0, 0, 1) this reduces to the matrix of MatrixRotationZ, a quick check on the
    // signs if the terms are ever edited.
    float r[16] = {
        k * x * x + c,     k * x * y + s * z, k * x * z - s * y, 0.0f,
        k * x * y - s * z, k * y * y + c,     k * y * z + s * x, 0.0f,
        k * x * z + s * y, k * y * z - s * x, k * z * z + c,     0.0f,
        0.0f,              0.0f,              0.0f,              1.0f,
    };
    MatrixCopy(out, r);
    return out;
}

float* MatrixProduct(const float* a, float* out, const float* b)
{
    // Every element needs a whole row of a and a whole column of b, so writing straight into an
    // aliased out would spoil later sums.
    float r[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r[i * 4 + j] = a[i * 4 + 0] * b[0 * 4 + j] + a[i * 4 + 1] * b[1 * 4 + j] +
                           a[i * 4 + 2] * b[2 * 4 + j] + a[i * 4 + 3] * b[3 * 4 + j];
    MatrixCopy(out, r);
    return out;
}

matrix MatrixProduct(const float* a, const float* b)
{
    matrix r{EmptyConstructor{}};
    MatrixProduct(a, r, b);
    return r;
}

float* MatrixMultiply(float* out, const float* a, const float* b)
{
    return MatrixProduct(a, out, b);
}

void MatrixMultiplyInPlace(float* m, const float* b)
{
    MatrixProduct(m, m, b);
}

void MatrixRotateZ(float* m, float angle)
{
    float r[16];
    MatrixRotationZ(r, angle);
    // The full product also turns row 3, so a translation already in m swings around the origin.
    // MatrixRotateAxis does the same, and MatrixLookAt has to put its translation back because of
    // it.
    MatrixProduct(m, m, r);
}

void MatrixRotateAxis(float* m, const float* axis, float angle)
{
    float r[16];
    MatrixRotationAxis(r, axis, angle);
    MatrixProduct(m, m, r);
}

namespace {

// Cofactors of the 4 x 4 matrix a (adjugate transposed back into place):
// inverse = adj / det. Worked in double for headroom.
double Adjugate(const float* f, double* adj)
{
    double a[16];
    for (int i = 0; i < 16; ++i)
        a[i] = f[i];

    // s0 to s5 are the 2 x 2 minors of rows 0 and 1 for the column pairs 01, 02, 03, 12, 13, 23;
    // c0 to c5 are those of rows 2 and 3 for the same pairs. Sharing them gives all 16 cofactors
    // and the determinant without repeating products.
    double s0 = a[0] * a[5] - a[4] * a[1];
    double s1 = a[0] * a[6] - a[4] * a[2];
    double s2 = a[0] * a[7] - a[4] * a[3];
    double s3 = a[1] * a[6] - a[5] * a[2];
    double s4 = a[1] * a[7] - a[5] * a[3];
    double s5 = a[2] * a[7] - a[6] * a[3];

    double c5 = a[10] * a[15] - a[14] * a[11];
    double c4 = a[9] * a[15] - a[13] * a[11];
    double c3 = a[9] * a[14] - a[13] * a[10];
    double c2 = a[8] * a[15] - a[12] * a[11];
    double c1 = a[8] * a[14] - a[12] * a[10];
    double c0 = a[8] * a[13] - a[12] * a[9];

    // Each entry already sits where the inverse needs it, so the caller only divides. For the
    // diagonal (2, 3, 4, 1), c5 is 4 and adj[0] is 3 * 4 = 12; the determinant is 6 * 4 = 24, and
    // 12 / 24 gives the expected 1/2.
    adj[0] = a[5] * c5 - a[6] * c4 + a[7] * c3;
    adj[1] = -a[1] * c5 + a[2] * c4 - a[3] * c3;
    adj[2] = a[13] * s5 - a[14] * s4 + a[15] * s3;
    adj[3] = -a[9] * s5 + a[10] * s4 - a[11] * s3;

    adj[4] = -a[4] * c5 + a[6] * c2 - a[7] * c1;
    adj[5] = a[0] * c5 - a[2] * c2 + a[3] * c1;
    adj[6] = -a[12] * s5 + a[14] * s2 - a[15] * s1;
    adj[7] = a[8] * s5 - a[10] * s2 + a[11] * s1;

    adj[8] = a[4] * c4 - a[5] * c2 + a[7] * c0;
    adj[9] = -a[0] * c4 + a[1] * c2 - a[3] * c0;
    adj[10] = a[12] * s4 - a[13] * s2 + a[15] * s0;
    adj[11] = -a[8] * s4 + a[9] * s2 - a[11] * s0;

    adj[12] = -a[4] * c3 + a[5] * c1 - a[6] * c0;
    adj[13] = a[0] * c3 - a[1] * c1 + a[2] * c0;
    adj[14] = -a[12] * s3 + a[13] * s1 - a[14] * s0;
    adj[15] = a[8] * s3 - a[9] * s1 + a[10] * s0;

    // Each minor of the upper rows is paired with the one on the complementary columns of the
    // lower rows: s0 on columns 01 with c5 on 23, and so on.
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

} // namespace

float MatrixDeterminant(const float* m)
{
    double adj[16];
    return float(Adjugate(m, adj));
}

float* MatrixInverse(float* out, float* determinant, const float* m)
{
    double adj[16];
    double det = Adjugate(m, adj);
    // Stored before the singularity test, so the caller gets the value even when null is returned.
    if (determinant)
        *determinant = float(det);
    // The test uses the double, not the float handed back: a scale of 1e-20 on three axes has
    // determinant 1e-60, which is reported as 0 in float yet still inverts to 1e20. A nearly
    // singular matrix therefore passes and gives very large entries.
    if (det == 0.0 || !std::isfinite(det))
        return nullptr;
    float r[16];
    for (int i = 0; i < 16; ++i)
        r[i] = float(adj[i] / det);
    MatrixCopy(out, r);
    return out;
}

void MatrixInvertInPlace(float* m)
{
    MatrixInverse(m, nullptr, m);
}

float* MatrixTranspose(float* out, const float* m)
{
    float r[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r[j * 4 + i] = m[i * 4 + j];
    MatrixCopy(out, r);
    return out;
}

void MatrixTransposeInPlace(float* m)
{
    MatrixTranspose(m, m);
}

namespace {

void Transform4(float* r, const float* v, float w, const float* m)
{
    // w decides whether row 3, the translation, takes part: 1 for points, 0 for directions. r must
    // not overlap v, because v is read again for every column.
    for (int j = 0; j < 4; ++j)
        r[j] = v[0] * m[0 * 4 + j] + v[1] * m[1 * 4 + j] + v[2] * m[2 * 4 + j] + w * m[3 * 4 + j];
}

} // namespace

float* Vec3TransformNoDivide(float* out, const float* v, const float* m)
{
    float r[4];
    Transform4(r, v, 1.0f, m);
    out[0] = r[0];
    out[1] = r[1];
    out[2] = r[2];
    return out;
}

float* Vec3TransformCoord(float* out, const float* v, const float* m)
{
    float r[4];
    Transform4(r, v, 1.0f, m);
    float w = r[3];
    // A negative w divides too, which mirrors points lying behind the eye of a perspective
    // projection.
    if (w != 0.0f) {
        r[0] /= w;
        r[1] /= w;
        r[2] /= w;
    }
    out[0] = r[0];
    out[1] = r[1];
    out[2] = r[2];
    return out;
}

float* Vec3TransformNormal(float* out, const float* v, const float* m)
{
    float r[4];
    // The result is not normalised, so any scale in m changes the length.
    Transform4(r, v, 0.0f, m);
    out[0] = r[0];
    out[1] = r[1];
    out[2] = r[2];
    return out;
}

void MatrixLookAt(float* m, const float* target)
{
    // Saved first because MatrixIdentity wipes row 3, and written back so that only the old
    // rotation is dropped.
    float t[3] = {m[12], m[13], m[14]};
    MatrixIdentity(m);
    m[12] = t[0];
    m[13] = t[1];
    m[14] = t[2];

    float d[3];
    Vec3Subtract(target, d, t);
    Vec3Normalize(d);

    const float forward[3] = {m[8], m[9], m[10]}; // (0, 0, 1)
    // For a target straight along +x, d is (1, 0, 0), the angle is pi/2 and the axis below is (0,
    // 1, 0), which turns +z onto +x.
    float angle = Vec3AngleBetween(forward, d);

    // Turning forward onto d by a positive angle needs the axis forward x d.
    float axis[3];
    Vec3Cross(forward, axis, d);
    // The cross product vanishes when d is parallel to forward or zero. The y axis then stands in:
    // a target straight ahead turns by 0, one straight behind by pi.
    if (Vec3Length(axis) == 0.0f) {
        axis[0] = m[4];
        axis[1] = m[5];
        axis[2] = m[6];
    }

    MatrixRotateAxis(m, axis, angle);
    // The product above also rotated row 3, so the translation is restored once more.
    m[12] = t[0];
    m[13] = t[1];
    m[14] = t[2];
}

float* MatrixOrthoOffCenterLH(float* out, float left, float right, float bottom, float top,
                              float zNear, float zFar)
{
    MatrixIdentity(out);
    // The two bounds of each pair must differ, since their difference is the divisor. With left 0
    // and right 800 the scale is 2/800 and the offset -1, so 0 maps to -1 and 800 to 1. Passing
    // bottom 600 and top 0 makes the y scale negative and puts y = 0 at the upper edge.
    out[0] = 2.0f / (right - left);
    out[5] = 2.0f / (top - bottom);
    out[10] = 1.0f / (zFar - zNear);
    out[12] = (left + right) / (left - right);
    out[13] = (top + bottom) / (bottom - top);
    out[14] = zNear / (zNear - zFar);
    return out;
}

namespace {

// world x view x projection, null standing for the identity.
void Combined(float* out, const float* projection, const float* view, const float* world)
{
    // Row vectors meet the leftmost matrix first, so world has to come before view, and view
    // before projection.
    MatrixIdentity(out);
    if (world)
        MatrixCopy(out, world);
    if (view)
        MatrixProduct(out, out, view);
    if (projection)
        MatrixProduct(out, out, projection);
}

} // namespace

float* Vec3Unproject(float* out, const float* v, const cViewport& viewport, const float* projection,
                     const float* view, const float* world)
{
    float m[16];
    Combined(m, projection, view, world);
    if (!(viewport.width != 0.0f && viewport.height != 0.0f) || !MatrixInverse(m, nullptr, m)) {
        out[0] = out[1] = out[2] = 0.0f;
        return nullptr;
    }
    float depth = viewport.maxZ - viewport.minZ;
    // Undoes the viewport mapping; y is flipped because pixel rows grow downwards. In an 800 x 600
    // viewport at the origin, pixel (400, 150) becomes (0, 0.5). A flat depth range would divide
    // by zero, so it yields depth 0.
    float p[3] = {
        (v[0] - viewport.x) * 2.0f / viewport.width - 1.0f,
        1.0f - (v[1] - viewport.y) * 2.0f / viewport.height,
        depth != 0.0f ? (v[2] - viewport.minZ) / depth : 0.0f,
    };
    // The division by w in this call is what undoes a perspective projection.
    return Vec3TransformCoord(out, p, m);
}

float* Vec3Project(float* out, const float* v, const cViewport& viewport, const float* projection,
                   const float* view, const float* world)
{
    float m[16];
    Combined(m, projection, view, world);
    float p[3];
    Vec3TransformCoord(p, v, m);
    // Clip space back to pixels: (0, 0.5) in an 800 x 600 viewport at the origin gives (400, 150).
    // Nothing is clipped, so points outside the view land outside the rectangle.
    out[0] = viewport.x + (1.0f + p[0]) * viewport.width * 0.5f;
    out[1] = viewport.y + (1.0f - p[1]) * viewport.height * 0.5f;
    out[2] = viewport.minZ + p[2] * (viewport.maxZ - viewport.minZ);
    return out;
}

// ---- quaternions ----

float QuaternionDot(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

float* QuaternionNormalize(float* out, const float* q)
{
    float len = std::sqrt(QuaternionDot(q, q));
    // Zero, NaN and infinite lengths all end as the identity, so the result is always usable as a
    // rotation.
    if (!(len > 0.0f) || !std::isfinite(len)) {
        out[0] = out[1] = out[2] = 0.0f;
        out[3] = 1.0f;
        return out;
    }
    for (int i = 0; i < 4; ++i)
        out[i] = q[i] / len;
    return out;
}

float* QuaternionRotationAxis(float* out, const float* axis, float angle)
{
    float n[3] = {axis[0], axis[1], axis[2]};
    float len = Vec3Length(n);
    if (!(len > 0.0f) || !std::isfinite(len)) {
        out[0] = out[1] = out[2] = 0.0f;
        out[3] = 1.0f;
        return out;
    }
    // Dividing by len here normalises the axis in the same step: axis (0, 0, 2) with angle pi
    // gives s = 0.5 and a z of 1.
    float s = std::sin(angle * 0.5f) / len;
    out[0] = n[0] * s;
    out[1] = n[1] * s;
    out[2] = n[2] * s;
    out[3] = std::cos(angle * 0.5f);
    return out;
}

float* QuaternionMultiply(float* out, const float* a, const float* b)
{
    // Hamilton product b * a: with row vectors, a is applied first.
    const float ax = a[0], ay = a[1], az = a[2], aw = a[3];
    // Both inputs are copied before the first write, so out may be a or b.
    const float bx = b[0], by = b[1], bz = b[2], bw = b[3];
    out[0] = bw * ax + bx * aw + by * az - bz * ay;
    out[1] = bw * ay - bx * az + by * aw + bz * ax;
    out[2] = bw * az + bx * ay - by * ax + bz * aw;
    out[3] = bw * aw - bx * ax - by * ay - bz * az;
    return out;
}

float* QuaternionSlerp(float* out, const float* a, const float* b, float t)
{
    float dot = QuaternionDot(a, b);
    float sign = 1.0f;
    if (dot < 0.0f) {
        // q and -q are the same rotation: go the short way round.
        sign = -1.0f;
        dot = -dot;
    }
    float wa = 1.0f - t;
    float wb = t;
    // Close to parallel, sin(theta) nears 0 and the quotients lose precision, so the linear
    // weights above are kept; the result is then very slightly shorter than unit length. Halfway
    // to a quarter turn about z, theta is 0.7854 and both weights are 0.5412, giving (0, 0,
    // 0.3827, 0.9239), an eighth of a turn.
    if (1.0f - dot > 0.001f) {
        float theta = std::acos(dot > 1.0f ? 1.0f : dot);
        float s = std::sin(theta);
        wa = std::sin(theta * (1.0f - t)) / s;
        wb = std::sin(theta * t) / s;
    }
    // Only b's weight changes sign, so t = 1 may return -b, which is the same rotation.
    wb *= sign;
    float r[4];
    for (int i = 0; i < 4; ++i)
        r[i] = wa * a[i] + wb * b[i];
    std::memcpy(out, r, sizeof(r));
    return out;
}

void QuaternionFromMatrix(float* out, const float* m)
{
    auto M = [m](int r, int c) { return m[r * 4 + c]; };
    float q[4];
    float trace = M(0, 0) + M(1, 1) + M(2, 2);
    // For a rotation, trace + 1 equals 4w², so s is 4w, and each difference of mirrored elements
    // is 4w times one component.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q[3] = 0.25f * s;
        q[0] = (M(1, 2) - M(2, 1)) / s;
        q[1] = (M(2, 0) - M(0, 2)) / s;
        q[2] = (M(0, 1) - M(1, 0)) / s;
    } else {
        // With w small or zero, the largest diagonal element picks the component to solve first,
        // which keeps the divisor s well away from 0. A half turn about x has the diagonal (1, -1,
        // -1): i is 0, arg is 4, s is 4 and q becomes (1, 0, 0, 0).
        int i = 0;
        if (M(1, 1) > M(0, 0))
            i = 1;
        if (M(2, 2) > M(i, i))
            i = 2;
        // j and k follow i cyclically, which keeps the sign of q[3] right for each choice of i.
        int j = (i + 1) % 3, k = (i + 2) % 3;
        float arg = 1.0f + M(i, i) - M(j, j) - M(k, k);
        if (!(arg > 0.0f)) {
            // Not a rotation (for example the zero matrix): the identity.
            out[0] = out[1] = out[2] = 0.0f;
            out[3] = 1.0f;
            return;
        }
        float s = std::sqrt(arg) * 2.0f;
        q[i] = 0.25f * s;
        q[j] = (M(i, j) + M(j, i)) / s;
        q[k] = (M(i, k) + M(k, i)) / s;
        q[3] = (M(j, k) - M(k, j)) / s;
    }
    std::memcpy(out, q, sizeof(q));
}

void MatrixFromQuaternion(float* out, const float* q)
{
    const float x = q[0], y = q[1], z = q[2], w = q[3];
    // The terms assume unit length; any other length adds scale or skew. (0, 0, 0.7071, 0.7071)
    // gives row 0 as (0, 1, 0), the same quarter turn as MatrixRotationZ.
    float r[16] = {
        1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w),        2.0f * (x * z - y * w),        0.0f,
        2.0f * (x * y - z * w),        1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + x * w),        0.0f,
        2.0f * (x * z + y * w),        2.0f * (y * z - x * w),        1.0f - 2.0f * (x * x + y * y), 0.0f,
        0.0f,                          0.0f,                          0.0f,                          1.0f,
    };
    MatrixCopy(out, r);
}
