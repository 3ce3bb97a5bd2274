// The simulator's Python API, `ac` and `acsys`.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "host/view.hpp"

namespace marvessa {

using Pixel = std::pair<Number, Number>;  // x and y
using Rgb = std::array<Number, 3>;

// A window, label, button or text input. Its id is only ever handed back to the simulator.
struct Control : py::Object {
    void show() const { set_visible(true); }
    void hide() const { set_visible(false); }
    void set_visible(bool visible) const;
    void set_text(const py::Object& text) const;
    void set_text(std::string_view text) const { set_text(py::to_python(text)); }
    py::Object text() const;
    void set_position(Number x, Number y) const;
    Pixel position() const;
    void set_size(Number width, Number height) const;
    void set_font_size(Number size) const;
    void set_font_color(const Rgb& color) const;
    void draw_border(bool drawn) const;
    void set_background_opacity(Number opacity) const;
    void set_background_texture(std::string_view path) const;
    void on_click(const py::Object& listener) const;
};

// A window of the simulator, which calls it an app.
struct App : Control {
    void set_title(std::string_view title) const;
    void set_icon_position(Number x, Number y) const;
    void on_render(const py::Object& callback) const;
    Control add_label() const;
    Control add_button(std::string_view text) const;
    Control add_text_input() const;
};

namespace ac {

// Fails where there is no simulator, so that a module fails at its import and not in the middle of a race.
void require();

App newApp(std::string_view title);
void console(std::string_view line);
void log(std::string_view line);

double getTrackLength();
std::string getTrackName();
std::string getTrackConfiguration();

std::string getServerName();
std::string getServerIP();
Int getServerHttpPort();

Int getCarsCount();
std::string getCarName(Int car_id);
bool isConnected(Int car_id);
bool is_surely_connected(Int car_id);  // the answer is exactly 1, so no error code passes for a yes
bool isCarInPitline(Int car_id);
bool isCarInPit(Int car_id);
inline bool in_pit_lane_or_box(Int car_id) {
    return isCarInPitline(car_id) || isCarInPit(car_id);
}

// The fields of getCarState.
Int lap_count(Int car_id);
double spline_position(Int car_id);
double speed_kmh(Int car_id);
bool drs_available(Int car_id);

Int getFocusedCar();
bool isCameraOnBoard(Int car_id);
void set_cockpit_camera();

// Only the simulator's graphics extension offers this call.
bool can_mark_lap_as_spoiled();
bool ext_markLapAsSpoiled();  // true when the lap is spoiled

}  // namespace ac

// The frame walks every slot, so a count that no server can have is an error and not an endless frame.
Int checked_cars_count(Int count);

}  // namespace marvessa
