/*
 * Converts metres to lap fractions and builds the windows around pit entry and exit from them. A
 * window may wrap across the start/finish line, which LapRange::contains() handles.
 */
#include "core/lap.hpp"

#include <stdexcept>

#include "core/text.hpp"

namespace marvessa {
namespace {

constexpr double TIGHT_MARGIN = 5;  // metres
constexpr double WIDE_MARGIN = 50;

}  // namespace

double lap_fraction(double metres, double track_length) {
    // Asked this way round, the test refuses NaN as well as 0 and negative lengths.
    if (track_length > 0) return metres / track_length;
    throw std::invalid_argument(
        fill_in("the track length must be above 0, but track_length is {0}", track_length));
}

LapRange serving_start_window(double pit_entry, std::optional<double> serving_line, double track_length) {
    const double tight = lap_fraction(TIGHT_MARGIN, track_length);
    if (serving_line) return {lap_before(pit_entry, tight), *serving_line};
    // On a 5000 m track, an entry at 0.95 gives 0.94 to 0.951: 50 m before and 5 m after.
    return {lap_before(pit_entry, lap_fraction(WIDE_MARGIN, track_length)), lap_after(pit_entry, tight)};
}

LapRange serving_end_window(double pit_exit, std::optional<double> serving_line, double track_length) {
    const double tight = lap_fraction(TIGHT_MARGIN, track_length);
    if (serving_line) return {*serving_line, lap_after(pit_exit, tight)};
    // The margins are mirrored here, with the wide one after the exit.
    return {lap_before(pit_exit, tight), lap_after(pit_exit, lap_fraction(WIDE_MARGIN, track_length))};
}

}  // namespace marvessa
