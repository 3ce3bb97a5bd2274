/*
 * Shows the state of the current cut with a lamp and two lines of text, and judges nothing itself.
 * draw chooses between the settings view and the live view; the live view takes its lamp and texts
 * afresh from the cutting view and the telemetry at each call, but shows the lines only when they
 * were hidden. ac_gui_showed carries that between the two views, and _ac_main has to create the
 * window and the panel first.
 */
#include "trimwell.hpp"

namespace marvessa {

void Trimwell::_ac_main() {
    ac_gui_path = online_obj.app_path();
    objects_path = online_obj.objects_path();
    sim_info = online_obj.sim_info();
    settings = online_obj.settings();
    cutting = online_obj.cutting();
    create_window();
    ac_gui_showed = true;
    panel.create(ac_gui, PictureMaker(ac_gui, ac_gui_path, objects_path), "Cut", SETTINGS_CUTTING_TEXT,
                 SETTINGS_CUTTING_STATUS_TEXT);
    // ac_gui_showed is set to true above for this call: _hide_app returns at once when it is
    // false, and the panel's display would not be hidden.
    _hide_app();
    _hide_settings();
}

bool Trimwell::is_forced_visible() const {
    return online_obj.force_app_visible() && online_obj.cutting().enabled();
}

void Trimwell::draw() {
    online_obj.settings_app_active() ? _render_settings() : _render_app();
}

void Trimwell::_render_app() {
    const Control* lamp = lit_lamp();
    light_only(lamp);
    panel.upper.display.set_text(lamp == &panel.red ? "Cut track warning" : "");
    panel.lower.display.set_text(status_text());
    if (ac_gui_showed) return;
    _hide_settings();
    panel.show_lines();
    ac_gui_showed = true;
}

// After the end a cut is judged no more, but on the lap under way at the flag of practice and qualifying.
const Control* Trimwell::lit_lamp() const {
    if (cutting.began_after_end()) return nullptr;
    // The first match wins, so a detected cut stays red even while another is under way.
    if (cutting.cutting_detected()) return &panel.red;
    if (cutting.cutting_saved()) return &panel.green;
    if (cutting.cutting()) return cutting.relevant_cutting_area() ? &panel.yellow : &panel.green;
    return cutting.post_cutting() && cutting.relevant_cutting_area() ? &panel.yellow : nullptr;
}

void Trimwell::light_only(const Control* lit) const {
    for (const Control* lamp : {&panel.green, &panel.yellow, &panel.red}) {
        if (lamp != lit) lamp->hide();
    }
    if (lit != nullptr) lit->show();
}

std::string_view Trimwell::status_text() {
    const Int session = sim_info.graphics().session();
    if (session == AC_SESSION_RACE) return cutting.enabled() ? warnings_text() : "";
    const bool invalid_lap = (session == AC_SESSION_QUALIFY && cutting.invalid_qualify_lap()) ||
                             (session == AC_SESSION_PRACTICE && cutting.invalid_practice_lap());
    return invalid_lap && online_obj.next_rendering_blink_on() ? "Invalid lap, slow down!" : "";
}

// The count blinks when the next cut brings a penalty.
std::string_view Trimwell::warnings_text() {
    const Int cuts = cutting.cutting_ammount();
    const Int warnings = cutting.total_warnings();
    // With 3 warnings allowed, 2 cuts show steadily and 3 blink, the count taking turns with an
    // empty text.
    if (cuts >= warnings && !online_obj.next_rendering_blink_on()) return "";
    return warnings_reading_.text_of({cuts, warnings});
}

void Trimwell::_hide_app() {
    if (!ac_gui_showed) return;
    panel.hide_display();
    ac_gui_showed = false;
}

void Trimwell::_render_settings() {
    panel.set_placeholders_visible(true);
    // This clears ac_gui_showed, which makes the next _render_app remove the placeholders and
    // bring the lines back.
    _hide_app();
}

}  // namespace marvessa
