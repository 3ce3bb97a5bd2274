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

std::optional<std::string> Document::written(Key section, Key key) const {
    return py::attempt([&] { return call<std::optional<std::string>>("written"_name, section, key); })
        .value_or(std::nullopt);
}

std::vector<std::string> Document::options(Key section) const {
    return py::attempt([&] { return call<std::vector<std::string>>("options"_name, section); })
        .value_or(std::vector<std::string>());
}

std::vector<std::string> Document::defaults() const {
    return py::attempt([&] { return call<std::vector<std::string>>("defaults"_name); })
        .value_or(std::vector<std::string>());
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

}  // namespace marvessa
