#pragma once
// The engine's maths: 3-float vectors, 4 x 4 matrices, quaternions, planes,
// colours and scalar helpers.
//
// Matrices follow the Direct3D convention: row-major m[row][column], a point
// is a row vector transformed as v x M, the translation sits in row 3, and
// projections are left-handed. Every function works on plain float arrays
// (vector 3, quaternion 4, plane 4, matrix 16 floats); the records below
// convert to float pointers, so both forms can be passed.

#include <cstdint>

// Tag for records that are filled at once by the caller: the constructor
// leaves the floats as they are. The plain default constructor zeroes them.
struct EmptyConstructor {};

struct vector3 {
    float x, y, z;

    constexpr vector3() : x(0), y(0), z(0) {}
    explicit vector3(EmptyConstructor) {}
    constexpr vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    explicit vector3(const float* v) : x(v[0]), y(v[1]), z(v[2]) {}

    operator float*() { return reinterpret_cast<float*>(this); }
    operator const float*() const { return reinterpret_cast<const float*>(this); }

    vector3& operator+=(const vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    vector3& operator-=(const vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    vector3 operator+(const vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    vector3 operator-(const vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    vector3 operator-() const { return {-x, -y, -z}; }
    vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    bool operator==(const vector3& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct matrix {
    float m[4][4];

    // The identity.
    constexpr matrix() : m{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}} {}
    explicit matrix(EmptyConstructor) {}
    explicit matrix(const float* src);
    constexpr matrix(float m00, float m01, float m02, float m03,
                     float m10, float m11, float m12, float m13,
                     float m20, float m21, float m22, float m23,
                     float m30, float m31, float m32, float m33)
        : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}}
    {
    }

    operator float*() { return reinterpret_cast<float*>(this); }
    operator const float*() const { return reinterpret_cast<const float*>(this); }

    float& operator()(int row, int column) { return m[row][column]; }
    float operator()(int row, int column) const { return m[row][column]; }

    // this x o (row vectors: first this, then o).
    matrix operator*(const matrix& o) const;
    bool operator==(const matrix& o) const;
};

struct quaternion {
    float x, y, z, w;

    // The identity rotation (0, 0, 0, 1).
    constexpr quaternion() : x(0), y(0), z(0), w(1) {}
    explicit quaternion(EmptyConstructor) {}
    constexpr quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    operator float*() { return reinterpret_cast<float*>(this); }
    operator const float*() const { return reinterpret_cast<const float*>(this); }
};

// a x + b y + c z + d: positive in front of the plane.
struct plane {
    float a, b, c, d;

    constexpr plane() : a(0), b(0), c(0), d(0) {}
    explicit plane(EmptyConstructor) {}
    constexpr plane(float a_, float b_, float c_, float d_) : a(a_), b(b_), c(c_), d(d_) {}

    operator float*() { return reinterpret_cast<float*>(this); }
    operator const float*() const { return reinterpret_cast<const float*>(this); }
};

// The engine's colour order: alpha, red, green, blue, each 0..1.
struct colour {
    float a, r, g, b;

    constexpr colour() : a(0), r(0), g(0), b(0) {}
    explicit colour(EmptyConstructor) {}
    constexpr colour(float a_, float r_, float g_, float b_) : a(a_), r(r_), g(g_), b(b_) {}

    operator float*() { return reinterpret_cast<float*>(this); }
    operator const float*() const { return reinterpret_cast<const float*>(this); }
};

static_assert(sizeof(vector3) == 3 * sizeof(float));
static_assert(sizeof(matrix) == 16 * sizeof(float));
static_assert(sizeof(quaternion) == 4 * sizeof(float));
static_assert(sizeof(plane) == 4 * sizeof(float));
static_assert(sizeof(colour) == 4 * sizeof(float));

// The shared identity matrix; functions that start from the identity copy it.
// A compile-time constant, so it is ready before any static initialiser runs.
inline constexpr matrix IdentityMatrix{};

// The translation a matrix holds (its last row).
inline vector3 TranslationOf(const matrix& m)
{
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

// The rectangle of the render target that clip space maps onto (pixels), and
// the depth range.
struct cViewport {
    float x = 0, y = 0, width = 0, height = 0;
    float minZ = 0, maxZ = 1;
};

constexpr float kPi = 3.14159265358979323846f;

// ---- Vectors and scalars ----

// out = a - b.
void Vec3Subtract(const float* a, float* out, const float* b);
// out = a + b.
void Vec3Add(const float* a, float* out, const float* b);
// out = v x s.
void Vec3Scale(float* out, const float* v, float s);
float Vec3Dot(const float* a, const float* b);
float Vec3Length(const float* v);
// Divides v by its length in place; a vector no longer than 1e-5 is left as it is.
void Vec3Normalize(float* v);
// out = a x b. out may be a or b.
void Vec3Cross(const float* a, float* out, const float* b);
// True when any component differs.
bool Vec3NotEqual(const float* a, const float* b);
// The angle in radians (0..pi) between a and b. The cosine is clamped to
// [-1, 1], and a zero vector on either side gives 0 rather than NaN.
float Vec3AngleBetween(const float* a, const float* b);
// out = a + (b - a) t.
void Vec3Lerp(float* out, const float* a, const float* b, float t);

// Plane through point with the given normal, scaled to a unit normal when the
// normal is longer than 1e-5.
void PlaneFromPointNormal(float* out, const float* point, const float* normal);
// Plane through three points, normal = normalize((b - a) x (c - a)); three
// points on one line give the all-zero plane.
float* PlaneFromPoints(float* out, const float* a, const float* b, const float* c);
// a p.x + b p.y + c p.z + d: positive on the front side.
float PlaneDotCoord(const float* p, const float* point);
// Scales the plane so that its normal has unit length (a zero normal is left as it is).
float* PlaneNormalize(float* out, const float* p);

// value limited to the closed interval between a and b, given in either order.
float Clamp(float value, float a, float b);
// 1 for x > 0, 0 for x == 0, -1 for x < 0.
float Sign(float x);
// min <= value <= max (never true when max < min).
bool IsInRange(float value, float min, float max);
// out (alpha, red, green, blue) from a packed ARGB value, each byte / 255.
void ColorFromPacked(float* out, uint32_t packed);

// ---- Matrices ----

void MatrixCopy(float* dst, const float* src);
float* MatrixAssign(float* dst, const float* src);
float* MatrixIdentity(float* out);
// Identity with row 3 = (t, 1).
void MatrixTranslation(float* out, const float* t);
// Identity with the scale on the diagonal and row 3 = (t, 1).
void MatrixScaleTranslation(float* out, const float* t, const float* s);
float* MatrixScaling(float* out, float sx, float sy, float sz);
float* MatrixRotationX(float* out, float angle);
float* MatrixRotationY(float* out, float angle);
// Rows (cos, sin, 0, 0), (-sin, cos, 0, 0), (0, 0, 1, 0), (0, 0, 0, 1).
void MatrixRotationZ(float* out, float angle);
// Rotation by angle about the axis (normalised here); a zero axis gives the identity.
float* MatrixRotationAxis(float* out, const float* axis, float angle);
// out = a x b. out may be a or b.
float* MatrixProduct(const float* a, float* out, const float* b);
matrix MatrixProduct(const float* a, const float* b);
// Same operation, argument order out, a, b.
float* MatrixMultiply(float* out, const float* a, const float* b);
// m = m x b.
void MatrixMultiplyInPlace(float* m, const float* b);
// m = m x rotation about z.
void MatrixRotateZ(float* m, float angle);
// m = m x rotation about axis.
void MatrixRotateAxis(float* m, const float* axis, float angle);
float MatrixDeterminant(const float* m);
// out = inverse of m; *determinant (when given) receives m's determinant.
// A singular matrix (determinant 0 or not finite) leaves out untouched and
// returns null.
float* MatrixInverse(float* out, float* determinant, const float* m);
// m = inverse(m); a singular matrix is left unchanged.
void MatrixInvertInPlace(float* m);
float* MatrixTranspose(float* out, const float* m);
void MatrixTransposeInPlace(float* m);
// x, y, z of (v, 1) x m, without the division by w.
float* Vec3TransformNoDivide(float* out, const float* v, const float* m);
// (v, 1) x m divided by its w (w == 0 leaves the undivided result).
float* Vec3TransformCoord(float* out, const float* v, const float* m);
// (v, 0) x m: a direction, without the translation.
float* Vec3TransformNormal(float* out, const float* v, const float* m);
// Keeps m's translation and turns its rotation so that +z points from the
// translation towards target. A target at the translation keeps the identity rotation.
void MatrixLookAt(float* m, const float* target);

// Left-handed orthographic projection of the box left..right, bottom..top,
// zNear..zFar onto x, y in -1..1 and z in 0..1.
float* MatrixOrthoOffCenterLH(float* out, float left, float right, float bottom, float top,
                              float zNear, float zFar);
// Screen point (pixels, depth in the viewport's range) back into object
// space through viewport, projection, view and world (null = identity).
// Returns null and sets out to (0, 0, 0) when the viewport has no area or
// the combined matrix cannot be inverted.
float* Vec3Unproject(float* out, const float* v, const cViewport& viewport, const float* projection,
                     const float* view, const float* world);
// Object-space point to screen pixels (the inverse of Vec3Unproject).
float* Vec3Project(float* out, const float* v, const cViewport& viewport, const float* projection,
                   const float* view, const float* world);

// ---- Quaternions ----

float QuaternionDot(const float* a, const float* b);
// Unit length; a zero quaternion gives the identity.
float* QuaternionNormalize(float* out, const float* q);
float* QuaternionRotationAxis(float* out, const float* axis, float angle);
// Rotation a followed by rotation b.
float* QuaternionMultiply(float* out, const float* a, const float* b);
// Spherical interpolation from a (t = 0) to b (t = 1) along the shorter arc.
float* QuaternionSlerp(float* out, const float* a, const float* b, float t);
// The rotation of m's upper 3 x 3 (which should be a pure rotation).
void QuaternionFromMatrix(float* out, const float* m);
// Rotation matrix of a unit quaternion.
void MatrixFromQuaternion(float* out, const float* q);
