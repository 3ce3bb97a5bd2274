// Start-up: whether DRS control is on, and by which rules.
#include "core/lap.hpp"
#include "host/ladder_settings.hpp"
#include "wingtel.hpp"

namespace marvessa {
namespace {

constexpr Int DEFAULT_GAP = 1;  // seconds, for a gap that nobody could keep
constexpr Int MIN_ENABLE_LAPS = 2;
constexpr Int DEFAULT_TOLERANCE = 1;  // second, and opening
constexpr Instead DRS_UNCONTROLLED{"DRS is not controlled", true};

std::string_view drs_section(const Document& rules) {
    return rules.has_section("Drs") || !rules.has_section("DRS") ? "Drs" : "DRS";
}

}  // namespace

// DRS control comes on last, so a start-up that fails half-way leaves it off.
void Wingtel::_ac_main() {
    DrsSetup::operator=({});
    drs_penalties = false;
    keep_references();
    _new_session();
    build_window();
    const SettingsReading rules{*this, rulefold.config(), PENALTY_FILE};
    if (!read_settings(rules)) {
        if (off_by.empty()) off_by = off_by_value(rules);
        return log("DRS penalties not enabled{0}", rules.off_by());
    }

    for (const auto key : {SOUND_DRS_AVAILABLE, SOUND_DRS_PENALTY, SOUND_DRS_WARNING, SOUND_DRS_ENABLED})
        sound._new_sound(key, key);
    log_settings();
    build_car_table();
    drs_penalties = true;
}

void Wingtel::keep_references() {
    notarel_obj = online_obj.notarel();
    app_path = online_obj.app_path();
    objects_path = online_obj.objects_path();
    sim_info = online_obj.sim_info();
    settings = online_obj.settings();
    sound = online_obj.sound();
    rulefold = online_obj.rulefold();
    chat = online_obj.chat();
    penalties = online_obj.penalties();
    boxvale = online_obj.boxvale();
    safety_car_obj = online_obj.safety_car();
}

// Reads up to the first reason to leave DRS control off, and logs that reason.
bool Wingtel::read_settings(const SettingsReading& rules) {
    const bool wanted = rules.of(rulefold.guarded_config(), PENALTY_FILE)
                            .switched_on("General", "ENABLE_DRS_PENALTIES", DRS_UNCONTROLLED);
    if (!wanted) log("DRS penalty not active in settings");
    const std::string_view section = drs_section(rules.document());
    log("__init__ - rulefold.ini - DRS section name: {0}", section);
    if (section == "Drs" && rules.has_section("DRS"))
        log("_read_settings - {0} [DRS] is not used, so [Drs] holds the rules", PENALTY_FILE);

    const bool on =
        wanted && has_drs_car(rules, section) && read_zones(rules) && read_required_keys(rules, section);
    if (on) read_illegal_use_keys(rules, section);
    return on;
}

bool Wingtel::has_drs_car(const SettingsReading& rules, std::string_view section) {
    const auto omitted_models = rules.text(section, "OMIT_CARS", {"no car is left out"});
    const std::string model = ac::getCarName(LOCAL_CAR);
    const bool omitted = omitted_models && list_holds(*omitted_models, model);
    if (omitted) off_by = fill_in("for the car model {0}, which OMIT_CARS names", model);
    if (omitted) log("__init__ - DRS not active for your car (whitout DRS): {0}", model);
    return !omitted;
}

// The zone document is read as bytes. As a text, or as one that does not parse, it leaves DRS uncontrolled
// while the rest of the start-up goes on.
bool Wingtel::read_zones(const SettingsReading& rules) {
    const py::Object content = online_obj.track_drs_content();
    if (content.is_text()) {
        off_by = "the DRS zones are a text, not bytes";
        log("DRS no penalty - the zones are a text, not bytes");
        return false;
    }
    if (!py::succeeds([&] { drs_data = py::Ref<DRS>::make(content); })) {
        off_by = "the DRS zones do not parse";
        log("DRS no penalty - the zones do not parse");
        return false;
    }
    const ZoneFaults faults = leave_out_zones_off_the_lap();
    const bool has_zones = !zones().empty();
    if (!has_zones && !faults.first_off_lap.empty()) rules.switched_off_by(faults.first_off_lap);
    for (const std::string& line : faults.lines) log("_read_settings - {0}", line);
    if (!has_zones && faults.first_off_lap.empty()) off_by = "no zone in the DRS zones";
    if (!has_zones) log("DRS no penalty - no zone");
    return has_zones;
}

// A line outside 0 to 1 is one that no car passes, and its zone would forbid DRS where it is earned, or hold
// it up: such a zone is left out. A zone whose end comes before its start runs across the line, and one that
// then holds its own detection line was nearly always written backwards. Answers each line to say, and the
// first line off the lap.
Wingtel::ZoneFaults Wingtel::leave_out_zones_off_the_lap() {
    std::vector<Zone> kept;
    ZoneFaults faults;
    const std::vector<Zone> listed = zones();
    // Read together with the zones, one for each.
    const std::vector<DRS::Written> written = std::move(drs_data.value()->written);
    for (std::size_t number = 0; number < listed.size(); ++number) {
        const Zone& zone = listed[number];
        const DRS::Written& as_written = written.at(number);
        const std::string section = fill_in("{0} [{1}]", DRS_ZONES_FILE, as_written.section);
        bool on_lap = true;
        for (const auto& [key, line, text] : {std::tuple{"DETECTION", zone.detection, as_written.detection},
                                              std::tuple{"START", zone.start, as_written.start},
                                              std::tuple{"END", zone.end, as_written.end}}) {
            if (is_on_lap(line)) continue;
            const std::string said = fill_in("{0} {1} = {2}", section, key, text);
            faults.lines.push_back(
                fill_in("{0} cannot be used, so the zone is left out{1}", said, as_likely_percent(line)));
            if (faults.first_off_lap.empty()) faults.first_off_lap = said;
            on_lap = false;
        }
        if (on_lap) kept.push_back(zone);
        if (on_lap && zone.end < zone.start && is_between(zone.detection, zone.start, zone.end)) {
            faults.lines.push_back(
                fill_in("{0} START = {1} and END = {2} cannot be used, so the zone runs from {1} across the "
                        "line to {2}, over its own detection line at {3}",
                        section, as_written.start, as_written.end, as_written.detection));
        }
    }
    drs_data.value()->zones_list = std::move(kept);
    return faults;
}

bool Wingtel::read_required_keys(const SettingsReading& rules, std::string_view section) {
    const auto missing = [this](std::string_view what) {
        log("NO DRS penalty - no {0} in settings", what);
        return false;
    };
    const auto gap = rules.real(section, "GAP", DRS_UNCONTROLLED);
    if (!gap) return missing("gap");
    drs_gap = *gap > 0 ? Number(*gap) : DEFAULT_GAP;

    const auto laps = rules.whole(section, "ENABLED_AFTER_LAPS", DRS_UNCONTROLLED);
    if (!laps) return missing("lap");
    drs_lap = std::max(*laps, MIN_ENABLE_LAPS);

    min_drs_speed = rules.whole(section, "MIN_SPEED", DRS_UNCONTROLLED);
    return min_drs_speed || missing("min speed");
}

void Wingtel::read_illegal_use_keys(const SettingsReading& rules, std::string_view section) {
    const auto tolerance = [&](std::string_view key, std::string_view name) -> Number {
        if (const auto value = rules.real(section, key, {"1"})) return *value;
        log("{0} set to one!", name);
        return DEFAULT_TOLERANCE;
    };
    illegal_bonus_time = tolerance("BONUS_TIME", "Bonus time");
    max_illegal_uses = tolerance("MAX_ILLEGAL_USES", "Max illegal uses");
    enabled_during_safety_car = rules.flag_or(section, "ENABLED_DURING_SAFETY_CAR", false);

    const Penalty configured = read_penalty_setting(rules, section, "PENALTY_TYPE", parse_single_penalty);
    penalty_type = configured.code;
    penalty_time = configured.seconds;
}

void Wingtel::log_settings() const {
    log("DRS penalties enabled");
    log("DRS during Safety Car: {0}", enabled_during_safety_car);
    log("DRS gap: {0}", drs_gap);
    log("DRS lap: {0}", drs_lap);
    log("Min DRS speed: {0}", min_drs_speed);
    log("DRS bonus time: {0}", illegal_bonus_time);
    log("DRS max illegal uses: {0}", max_illegal_uses);
    for (const Zone& zone : std::vector(zones())) log("DRS zones: {0}", zone.text());
    log("DRS penalty: {0} - {1}", penalty_type, penalty_time);
}

void Wingtel::build_car_table() {
    const Int count = online_obj.cars_list()._get_cars_count();
    std::vector<CarRef> cars;
    for (Int id = 0; id < count; ++id) cars.push_back(CarRef::make(id, std::ssize(zones())));
    cars_list = std::move(cars);
}

}  // namespace marvessa
