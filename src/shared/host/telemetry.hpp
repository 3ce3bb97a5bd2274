// The simulator's shared-memory telemetry of the local car: the context's `sim_info`.
#pragma once

#include "core/geometry.hpp"
#include "core/vocabulary.hpp"
#include "host/view.hpp"

namespace marvessa {

struct Physics : py::Object {
    using PerWheel = std::array<double, 4>;  // front left, front right, rear left, rear right

    ATTRIBUTE(double, speedKmh)
    ATTRIBUTE(int, numberOfTyresOut)
    ATTRIBUTE(PerWheel, tyreDirtyLevel)
    ATTRIBUTE(double, drs)  // 0 while the flap is closed
};

struct Graphics : py::Object {
    ATTRIBUTE(Int, session)
    ATTRIBUTE(Int, status)
    ATTRIBUTE(Int, flag)
    ATTRIBUTE(double, normalizedCarPosition)
    ATTRIBUTE(WorldPosition, carCoordinates)
    ATTRIBUTE(bool, isInPit)
    ATTRIBUTE(bool, isInBoxvale)
    ATTRIBUTE(double, iCurrentTime)     // ms; 0 or less before the start of a race
    ATTRIBUTE(double, sessionTimeLeft)  // ms

    Int iLastTime() const { return attr<int>("iLastTime"_name); }  // ms
    Int completedLaps() const { return attr<int>("completedLaps"_name); }
    Int numberOfLaps() const { return attr<int>("numberOfLaps"_name); }

    bool is_race() const { return session() == AC_SESSION_RACE; }
    // The lap being driven: 1 on the first.
    Int lap_number() const { return completedLaps() + 1; }
};

struct Telemetry : py::Object {
    ATTRIBUTE(Physics, physics)
    ATTRIBUTE(Graphics, graphics)

    bool isTimedRace() const { return attr("static"_name).attr<bool>("isTimedRace"_name); }
};

}  // namespace marvessa
