/*
 * Turns typed C++ calls into calls on the simulator's two Python modules, nearly always one
 * function to one call. The template argument of api.call is the type that the answer is read as.
 * A Control or App is itself the simulator's id object, so its methods pass *this as the first
 * argument. No answer is kept, so each question goes to the simulator again. component_class calls
 * require() before it registers a class, ahead of any other use.
 */
#include "host/simulator.hpp"

#include <stdexcept>

#include "core/vocabulary.hpp"
#include "host/library.hpp"

namespace marvessa {
namespace {

// constinit has both set up at compile time, so loading the library runs no Python for them.
constinit py::Import api("ac");
constinit py::Import constants("acsys");

// The constants never change, so each is looked up once.
template <class Result, py::Literal Field>
Result car_state(Int car_id) {
    // Each pair of Result and Field has its own pointer, so SpeedKMH and LapCount do not share
    // one. The object is made with new and not deleted, so no destructor drops a Python reference
    // at exit, when the interpreter may be gone. If the lookup throws, the pointer is still null
    // and the next call tries again.
    static const py::Object* field = nullptr;
    if (field == nullptr) field = new py::Object(constants.attr("CS"_name).attr(py::name_of<Field>));
    return api.call<Result>("getCarState"_name, car_id, *field);
}

}  // namespace

void Control::set_visible(bool visible) const {
    api.call("setVisible"_name, *this, visible ? 1 : 0);
}

void Control::set_text(const py::Object& text) const {
    api.call("setText"_name, *this, text);
}

py::Object Control::text() const {
    return api.call("getText"_name, *this);
}

void Control::set_position(Number x, Number y) const {
    api.call("setPosition"_name, *this, x, y);
}

Pixel Control::position() const {
    return api.call<Pixel>("getPosition"_name, *this);
}

void Control::set_size(Number width, Number height) const {
    api.call("setSize"_name, *this, width, height);
}

void Control::set_font_size(Number size) const {
    api.call("setFontSize"_name, *this, size);
}

// The caller gives three components and the fourth is fixed at 1, so no text gets a partly
// transparent colour here.
void Control::set_font_color(const Rgb& color) const {
    constexpr int OPAQUE = 1;
    api.call("setFontColor"_name, *this, color[0], color[1], color[2], OPAQUE);
}

void Control::draw_border(bool drawn) const {
    api.call("drawBorder"_name, *this, drawn ? 1 : 0);
}

void Control::set_background_opacity(Number opacity) const {
    api.call("setBackgroundOpacity"_name, *this, opacity);
}

void Control::set_background_texture(std::string_view path) const {
    api.call("setBackgroundTexture"_name, *this, path);
}

void Control::on_click(const py::Object& listener) const {
    api.call("addOnClickedListener"_name, *this, listener);
}

void App::set_title(std::string_view title) const {
    api.call("setTitle"_name, *this, title);
}

void App::set_icon_position(Number x, Number y) const {
    api.call("setIconPosition"_name, *this, x, y);
}

void App::on_render(const py::Object& callback) const {
    api.call("addRenderCallback"_name, *this, callback);
}

Control App::add_label() const {
    return api.call<Control>("addLabel"_name, *this, "");
}

Control App::add_button(std::string_view text) const {
    return api.call<Control>("addButton"_name, *this, text);
}

Control App::add_text_input() const {
    return api.call<Control>("addTextInput"_name, *this, "");
}

namespace ac {

void require() {
    api.object();
    constants.object();
}

App newApp(std::string_view title) {
    return {api.call<Control>("newApp"_name, title)};
}

void console(std::string_view line) {
    api.call("console"_name, line);
}

void log(std::string_view line) {
    api.call("log"_name, line);
}

double getTrackLength() {
    return api.call<double>("getTrackLength"_name);
}

std::string getTrackName() {
    return api.call("getTrackName"_name, LOCAL_CAR).str();
}

std::string getTrackConfiguration() {
    return api.call<std::string>("getTrackConfiguration"_name, LOCAL_CAR);
}

std::string getServerName() {
    return api.call<std::string>("getServerName"_name);
}

std::string getServerIP() {
    return api.call<std::string>("getServerIP"_name);
}

Int getServerHttpPort() {
    return api.call<Int>("getServerHttpPort"_name);
}

Int getCarsCount() {
    return checked_cars_count(api.call<Int>("getCarsCount"_name));
}

std::string getCarName(Int car_id) {
    return api.call("getCarName"_name, car_id).str();
}

bool isConnected(Int car_id) {
    return api.call<bool>("isConnected"_name, car_id);
}

// The raw answer is compared, without the conversion to bool that isConnected makes: -1 is not
// equal to 1 and gives false.
bool is_surely_connected(Int car_id) {
    return api.call("isConnected"_name, car_id).equals(py::to_python(1));
}

bool isCarInPitline(Int car_id) {
    return api.call<bool>("isCarInPitline"_name, car_id);
}

bool isCarInPit(Int car_id) {
    return api.call<bool>("isCarInPit"_name, car_id);
}

Int lap_count(Int car_id) {
    return car_state<int, "LapCount">(car_id);
}

double spline_position(Int car_id) {
    return car_state<double, "NormalizedSplinePosition">(car_id);
}

double speed_kmh(Int car_id) {
    return car_state<double, "SpeedKMH">(car_id);
}

bool drs_available(Int car_id) {
    return car_state<bool, "DrsAvailable">(car_id);
}

Int getFocusedCar() {
    return api.call<Int>("getFocusedCar"_name);
}

bool isCameraOnBoard(Int car_id) {
    return api.call<bool>("isCameraOnBoard"_name, car_id);
}

// Looks up acsys.CM.Cockpit on each call, unlike the fields that car_state keeps.
void set_cockpit_camera() {
    api.call("setCameraMode"_name, constants.attr("CM"_name).attr("Cockpit"_name));
}

// Looks for the name without calling it. Ask this before ext_markLapAsSpoiled, which fails where
// the module lacks the function.
bool can_mark_lap_as_spoiled() {
    return lists_member(api.object(), "ext_markLapAsSpoiled");
}

bool ext_markLapAsSpoiled() {
    return api.call<bool>("ext_markLapAsSpoiled"_name);
}

}  // namespace ac

// Bounds the count from above only: 10000 is returned, 10001 throws, and 0 or a negative count
// comes back as it is. The overflow_error reaches Python as an OverflowError through
// raise_in_python.
Int checked_cars_count(Int count) {
    constexpr Int MAX_CARS = 10'000;
    if (count > MAX_CARS) throw std::overflow_error(fill_in("{0} is too large for a number of cars", count));
    return count;
}

}  // namespace marvessa
