#pragma once

#include "dynamics/vector3.hpp"

namespace tbres {

// Osculating elements of an elliptic orbit, angles in radians, in the frame
// of the integration (the planets' plane for the circular models, the
// ecliptic and equinox J2000 for the solar-system model).
struct OrbitalElements {
    double a;             // semi-major axis, au
    double e;             // eccentricity, [0, 1)
    double inc;           // inclination, [0, pi]
    double node;          // longitude of the ascending node
    double argper;        // argument of perihelion
    double mean_anomaly;  // mean anomaly
};

// The angles that critical angles are made of, radians in [0, 2 pi), with
// the semi-major axis. The mean longitude stays exact for a circular or
// planar orbit, where the perihelion or the node is not defined: the node of
// an orbit in the reference plane is 0, and the perihelion of a circular
// one is whatever direction rounding gives its eccentricity vector.
struct OrbitAngles {
    double a;                  // au
    double mean_longitude;     // node + argper + mean anomaly
    double perihelion;         // longitude of perihelion, node + argper
    double node;               // longitude of the ascending node
};

// The position and velocity of a body on the orbit, about a centre of
// gravitational parameter gm. Kepler's equation is solved by Newton's method
// to rounding. Throws InvalidInput unless a > 0, 0 <= e < 1 and every element
// is finite, and when 100 Newton passes do not converge (only within about
// 1e-15 of e = 1: e = 1 - 1.1e-16 with M = 1e-5 rad).
// Example: gm = 1, a = 1, e = 0, all angles 0 -> (1, 0, 0), (0, 1, 0).
StateVector state_from_elements(double gm, const OrbitalElements& elements);

// The osculating elements of a state about a centre of gravitational
// parameter gm; a <= 0 or e >= 1 for an orbit that is not elliptic (the
// other elements are then meaningless). An orbit in the reference plane has
// node 0; see OrbitAngles for a circular one.
OrbitalElements elements_from_state(double gm, const StateVector& state);

// The angles of a state (see OrbitAngles): for an orbit inclined below 90
// degrees, in the frame of the orbit's plane whose axes the reference x and
// y axes turn into when the plane is tilted about the node (so no node is
// needed), with the mean longitude from the true one less the equation of
// the centre; otherwise from the elements.
OrbitAngles orbit_angles(double gm, const StateVector& state);

// An angle reduced to [0, 2 pi), and one in degrees to [0, 360).
double wrap_angle(double radians);
double wrap_degrees(double degrees);

}  // namespace tbres
