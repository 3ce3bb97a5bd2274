#include "host/document.hpp"

namespace marvessa {

std::optional<std::string> Document::text(Key section, Key key) const {
    return py::attempt([&] { return get(section, key); });
}

std::optional<Int> Document::whole(Key section, Key key) const {
    return py::attempt([&] { return getint(section, key); });
}

std::optional<double> Document::real(Key section, Key key) const {
    return py::attempt([&] { return getfloat(section, key); });
}

std::optional<bool> Document::flag(Key section, Key key) const {
    return py::attempt([&] { return getboolean(section, key); });
}

Polygon Document::points(Key section, Key second_axis) const {
    return read_family([&](Int number) {
        return py::attempt([&] {
            return GroundPoint{getfloat(section, fill_in("Point_{0}_X", number)),
                               getfloat(section, fill_in("Point_{0}_{1}", number, second_axis))};
        });
    });
}

bool lists_guid(const std::optional<std::string>& list, std::string_view guid) {
    return list && !guid.empty() && list_holds_trimmed(*list, guid);
}

bool is_exempt_from_penalties(const Document& admin_settings, std::string_view guid) {
    const auto guids = admin_settings.text("No_Penalty", "GUIDs");
    return lists_guid(guids ? guids : admin_settings.text("No_Penalty", "ID"), guid);
}

}  // namespace marvessa
