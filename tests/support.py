"""Small things that several test files use."""

from tap import intercepted, tapped


def ini(**sections):
    """A settings text: ini(General={"PENALTY_SECONDS": 20}). A key whose value is None is left out."""
    return "".join(f"[{name}]\n" + "".join(f"{key} = {value}\n" for key, value in keys.items() if value is not None)
                   for name, keys in sections.items())


# The stand-in's pit lane as a track's [Boxvale] section.
PIT_LANE = {"Start_Spline_Position": 0.95, "Start_Position_X": 4750, "Start_Position_Y": 0, "Start_Position_Z": 0,
            "End_Spline_Position": 0.04}


def outline(*points):
    """The keys of a zone's outline, from (x, z) points."""
    return {f"Point_{number}_{axis}": value
            for number, point in enumerate(points) for axis, value in zip("XZ", point)}


def ladder(*steps):
    """The keys of a speed ladder, from (penalty, limit) steps."""
    return {f"{key}_{number}": value
            for number, step in enumerate(steps) for key, value in zip(("PENALTY_TYPE", "SPEED_LIMIT_PENALTY"), step)}


def old_ladder(*limits):
    """The keys of a speed ladder in the old format."""
    return dict(zip(("DRIVE_THROUGH_SPEED_LIMIT", "STOPNGO_10_SPEED_LIMIT", "STOPNGO_20_SPEED_LIMIT"), limits))


def logged(sim, class_name):
    """The log lines of one component."""
    prefix = class_name + ": "
    return [line[len(prefix):] for line in sim.log if line.startswith(prefix)]


def failing(sim, function, *arguments):
    """Meanwhile the host function raises OSError where its first arguments are these."""
    def fail(name, given):
        if name == function and given[:len(arguments)] == arguments:
            raise OSError(function)
    return tapped(sim, fail)


def unreadable(sim, name):
    """Meanwhile each read of this name, or call into the host of it, raises OSError."""
    def fail(touched, honest_answer):
        if touched == name:
            raise OSError(name)
        return honest_answer()
    return intercepted(sim, fail)
