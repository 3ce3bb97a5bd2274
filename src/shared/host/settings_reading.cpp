#include "host/settings_reading.hpp"

#include "core/lap.hpp"

namespace marvessa {

std::optional<std::string> SettingsReading::text(Key section, Key key, Instead instead) const {
    return said(document_.text(section, key), section, key, instead);
}

std::optional<Int> SettingsReading::whole(Key section, Key key, Instead instead) const {
    return said(document_.whole(section, key), section, key, instead);
}

std::optional<double> SettingsReading::real(Key section, Key key, Instead instead) const {
    return said(document_.real(section, key), section, key, instead);
}

std::optional<bool> SettingsReading::flag(Key section, Key key, Instead instead) const {
    return said(document_.flag(section, key), section, key, instead);
}

std::optional<double> SettingsReading::position(Key section, Key key, Instead instead,
                                                std::string_view off_lap) const {
    const auto value = real(section, key, instead);
    if (value && !is_on_lap(*value)) say_unusable(section, key, off_lap);
    return value;
}

std::optional<double> SettingsReading::place(Key section, Key key, Instead instead) const {
    const auto value = real(section, key, instead);
    if (!value || is_on_lap(*value)) return value;
    if (const auto written = document_.written(section, key)) note_off_by(section, key, *written, instead);
    say_unusable(section, key, instead.words);
    return std::nullopt;
}

Int SettingsReading::whole_or(Key section, Key key, Int fallback) const {
    return whole(section, key, {fill_in("{0}", fallback)}).value_or(fallback);
}

double SettingsReading::real_or(Key section, Key key, double fallback) const {
    return real(section, key, {fill_in("{0}", fallback)}).value_or(fallback);
}

bool SettingsReading::flag_or(Key section, Key key, bool fallback) const {
    return flag(section, key, {fallback ? "yes" : "no"}).value_or(fallback);
}

Polygon SettingsReading::points(Key section, Key second_axis, std::size_t needed, Instead instead) const {
    Polygon outline = document_.points(section, second_axis);
    const Int next = std::ssize(outline);
    const std::string ends =
        next == 0 ? std::string("there is no outline") : fill_in("the outline ends at point {0}", next - 1);
    const Instead said_instead = outline.size() < needed ? instead : Instead{ends};
    const std::string x = fill_in("Point_{0}_X", next);
    const std::string y = fill_in("Point_{0}_{1}", next, second_axis);
    if (document_.written(section, x) && document_.written(section, y)) {
        say_misread(section, document_.real(section, x) ? Key(y) : Key(x), said_instead);
    }
    return outline;
}

void SettingsReading::say_unusable(Key section, Key key, std::string_view becomes) const {
    if (!reader_) return;
    if (const auto value = document_.written(section, key)) {
        reader_->log("_read_settings - [{0}] {1} = {2} cannot be used, so {3}", section, key, *value,
                     becomes);
    }
}

void SettingsReading::say_misread(Key section, Key key, Instead instead) const {
    if (!reader_) return;
    const auto value = document_.written(section, key);
    if (!value) return;
    note_off_by(section, key, *value, instead);
    reader_->say_not_understood(section, key, *value, instead.words);
}

std::string SettingsReading::off_by() const {
    return *off_by_;
}

void SettingsReading::switched_off_by(std::string_view value) const {
    if (reader_ && off_by_->empty()) *off_by_ = fill_in(": {0}", value);
}

void SettingsReading::note_off_by(Key section, Key key, std::string_view value, Instead instead) const {
    if (instead.rule_off) switched_off_by(fill_in("[{0}] {1} = {2}", section, key, value));
}

bool is_exempt_from_penalties(const SettingsReading& admin_settings, std::string_view guid) {
    const auto guids = admin_settings.text("No_Penalty", "GUIDs", {"the ID list is read"});
    return lists_guid(guids ? guids : admin_settings.text("No_Penalty", "ID", {"nobody is on the list"}),
                      guid);
}

}  // namespace marvessa
