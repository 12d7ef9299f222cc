#pragma once

#include <cmath>

namespace tbres {

// A position, velocity or acceleration in three dimensions. Every operation
// is the plain component-wise IEEE expression, so results do not depend on
// how the compiler schedules them.
struct Vector3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    Vector3& operator+=(const Vector3& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }

    friend Vector3 operator+(Vector3 u, const Vector3& v) { return u += v; }
    friend Vector3 operator-(Vector3 u, const Vector3& v) { return u -= v; }
    friend Vector3 operator-(const Vector3& u) { return {-u.x, -u.y, -u.z}; }
    friend Vector3 operator*(double s, const Vector3& v) { return {s * v.x, s * v.y, s * v.z}; }
    friend bool operator==(const Vector3&, const Vector3&) = default;
};

inline double dot(const Vector3& u, const Vector3& v) { return u.x * v.x + u.y * v.y + u.z * v.z; }

inline Vector3 cross(const Vector3& u, const Vector3& v) {
    return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

inline double norm(const Vector3& v) { return std::sqrt(dot(v, v)); }

// A body's heliocentric (or democratic) position and velocity.
struct StateVector {
    Vector3 position;
    Vector3 velocity;

    friend bool operator==(const StateVector&, const StateVector&) = default;
};

}  // namespace tbres
