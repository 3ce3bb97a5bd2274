"""Stand-in for the simulator's constants. Each car-state field is the attribute of a Car that answers it."""


class CS:
    LapCount = "laps"
    NormalizedSplinePosition = "position"
    SpeedKMH = "kmh"
    DrsAvailable = "drs_available"


class CM:
    Cockpit = "cockpit"
