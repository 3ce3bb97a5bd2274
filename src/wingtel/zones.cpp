// Reading the zones, and testing a car's place against them.
#include "core/lap.hpp"
#include "host/settings_document.hpp"
#include "wingtel.hpp"

namespace marvessa {
namespace {

// Keys of the Python dict of a zone, and also the only line names that _check_crossing_drs_point
// accepts. The server's document is read with the same words in capitals.
constexpr std::string_view DETECTION = "detection";
constexpr std::string_view START = "start";
constexpr std::string_view END = "end";

// Unlike other ranges of the lap, a stretch that ends where it begins goes all the way round.
bool is_in_stretch(double position, double first, double end) {
    // Both ends belong to the stretch.
    if (first < end) return first <= position && position <= end;
    // The stretch runs over the start/finish line, so one side is enough: from 0.95 to 0.10, 0.97
    // passes the first test, 0.05 the second, and 0.50 neither.
    return position >= first || position <= end;
}

}  // namespace

bool Zone::contains(double position) const {
    return is_in_stretch(position, detection, end);
}

bool Zone::activates_at(double position) const {
    return is_in_stretch(position, start, end);
}

std::string Zone::text() const {
    return fill_in("{{'detection': {0}, 'start': {1}, 'end': {2}}}", detection, start, end);
}

// A car that rolls back over the start/finish line passes nothing.
bool passes_line(double last_position, double position, double line) {
    // The arguments are swapped on purpose, to ask whether the car went over the start/finish line
    // backwards.
    if (has_crossed_line(position, last_position)) return false;
    // Since last_position must be strictly before the line, a car that lands on 0.45 from 0.40
    // passes a line at 0.45 once, and not again when it drives on.
    if (last_position <= position) return last_position < line && line <= position;
    // Over a lap change from 0.98 to 0.02, a line at 0.99 meets the first test and one at 0.01 the
    // second, while 0.50 meets neither.
    return has_crossed_line(last_position, position) && (last_position < line || line <= position);
}

// Loading appends to the zones already held, so a second call on the same object adds to them and
// does not replace them.
void DRS::_read_from_server(const py::Object& track_drs_content) {
    Settings_Document document;
    document.read_string(valid_utf8_text(track_drs_content));
    _load_zones(document);
}

Zone py::Convert<Zone>::from(const Object& record) {
    // The values are matched by position, so they must keep the order in which Zone declares its
    // fields.
    return {record.item<double>(DETECTION), record.item<double>(START), record.item<double>(END)};
}

py::Object py::Convert<Zone>::to(const Zone& zone) {
    return new_dict(
        {{DETECTION, to_python(zone.detection)}, {START, to_python(zone.start)}, {END, to_python(zone.end)}});
}

bool _check_crossing_drs_detection_point(double last_norm_pos, double curr_norm_pos, const Zone& drs_zone) {
    return passes_line(last_norm_pos, curr_norm_pos, drs_zone.detection);
}

bool _check_crossing_drs_point(double last_norm_pos, double curr_norm_pos, const py::Object& drs_zone,
                               const std::string& drs_point) {
    const bool is_line = drs_point == DETECTION || drs_point == START || drs_point == END;
    // An unknown name gives false before the dict is asked for it.
    return is_line && passes_line(last_norm_pos, curr_norm_pos, drs_zone.item<double>(drs_point));
}

bool Wingtel::_check_in_drs_zone(const CarRef& car, const Zone& drs_zone) {
    return drs_zone.contains(car->norm_pos.value());
}

bool Wingtel::_check_in_activation_zone(const CarRef& car, const Zone& drs_zone) {
    return drs_zone.activates_at(car->norm_pos.value());
}

// With a zone of 0.40, 0.50 and 0.60, a car at 0.45 is in the zone but not yet in its activation
// part. With no zones the answer is false.
bool Wingtel::_check_car_in_drs_zone(const CarRef& car) const {
    return std::ranges::any_of(zones(), [&](const Zone& zone) { return _check_in_drs_zone(car, zone); });
}

bool Wingtel::_check_car_in_activation_zone(const CarRef& car) const {
    return std::ranges::any_of(zones(),
                               [&](const Zone& zone) { return _check_in_activation_zone(car, zone); });
}

// Whether the car has just passed a detection line whose activation zone lies in the next lap.
bool Wingtel::_check_drs_zone_between_two_laps(const CarRef& car) const {
    return std::ranges::any_of(car->drs_zones_list, [&](const py::Ref<DRS_Zone>& state) {
        // A detection line at 0.95 with a start at 0.05 is such a zone.
        return state->cross_detec_now == true && zone_of(*state).detection > zone_of(*state).start;
    });
}

bool Wingtel::_check_safety_car_model(const CarRef& car) const {
    const auto safety_car_model = safety_car_obj.car_model();
    // The first test keeps an unset safety car model from matching a car.
    return safety_car_model && car->model == safety_car_model;
}

}  // namespace marvessa
