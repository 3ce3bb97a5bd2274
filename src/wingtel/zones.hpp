// The DRS zones of the track. Their three lines are places along the lap:
//
//     detection          start                end
//         |----------------|===================|
//         the gap is taken   the flap may be opened
#pragma once

#include <string>
#include <vector>

#include "python/binder.hpp"

namespace marvessa {

struct Zone {
    bool contains(double position) const;      // from the detection line to the end
    bool activates_at(double position) const;  // from the start to the end
    std::string text() const;

    double detection;
    double start;
    double end;
};

// Whether a car passed the line between two frames. Landing on the line counts, and leaving it does not.
bool passes_line(double last_position, double position, double line);

// The zone document that the server sends: one section for each zone.
struct DRS {
    explicit DRS(const py::Object& track_drs_content) { _read_from_server(track_drs_content); }

    void _read_from_server(const py::Object& track_drs_content);

    template <class Config>
    void _load_zones(const Config& config) {
        for (const std::string& section : config.sections()) {
            const Zone zone{.detection = config.getfloat(section, "DETECTION"),
                            .start = config.getfloat(section, "START"),
                            .end = config.getfloat(section, "END")};
            zones_list.push_back(zone);
            written.push_back({section, config.get(section, "DETECTION"), config.get(section, "START"),
                               config.get(section, "END")});
        }
    }

    std::vector<Zone> zones_list;
    // Each zone as its document writes it, for the lines that say it.
    struct Written {
        std::string section;
        std::string detection;
        std::string start;
        std::string end;
    };
    std::vector<Written> written;
};

// In Python a zone is a dict of its three lines.
template <>
struct py::Convert<Zone> {
    static Zone from(const Object& record);
    static Object to(const Zone& zone);
};

bool _check_crossing_drs_detection_point(double last_norm_pos, double curr_norm_pos, const Zone& drs_zone);
bool _check_crossing_drs_point(double last_norm_pos, double curr_norm_pos, const py::Object& drs_zone,
                               const std::string& drs_point);

}  // namespace marvessa
