// The penalty window's labels and their places.
#include "corvane.hpp"

namespace marvessa {
namespace {

// In size units from the grid's corner.
struct Cell {
    // A pointer to member rather than to a label, so the grids below can be constants;
    // `this->*line` turns it into the label of the window at hand.
    Line Corvane::*line;
    int row;
    int column;
};

constexpr Cell GRID[] = {
    {&Corvane::amount, 0, 0},     {&Corvane::cause, 1, 0}, {&Corvane::penalty, 2, 0},
    {&Corvane::laps_left, 2, 10}, {&Corvane::time, 3, 0},  {&Corvane::status, 3, 10},
};

// The grid of `_set`.
constexpr Cell ANCHORED_GRID[] = {
    {&Corvane::amount, 0, 0}, {&Corvane::penalty, 1, 0}, {&Corvane::laps_left, 1, 12},
    {&Corvane::cause, 2, 0},  {&Corvane::time, 3, 0},    {&Corvane::status, 3, 12},
};

}  // namespace

void Corvane::_ac_main() {
    settings = online_obj.settings();
    penalties = online_obj.penalties();
    _new_session();
    create_window();
    for (Line* line : created_lines()) line->display.create(ac_gui);
    // Each line has a second label, which `_show_settings` and `_hide_settings` switch on and off;
    // its text is set once, below.
    for (Line* line : created_lines()) line->placeholder.create(ac_gui);
    penalty.placeholder.set_text(SETTINGS_PENALTY_TEXT);
    status.placeholder.set_text(SETTINGS_STATUS_TEXT);
    amount.placeholder.set_text(SETTINGS_AMOUNT_TEXT);
    cause.placeholder.set_text(SETTINGS_CAUSE_TEXT);
    laps_left.placeholder.set_text(SETTINGS_LAPS_LEFT_TEXT);
    time.placeholder.set_text(SETTINGS_TIME_TEXT);
    _hide_app(std::nullopt);
    _hide_settings();
}

void Corvane::lay_out(const Scale& scale) {
    const Number size = scale.size;
    // With a size of 20, `laps_left` at row 2, column 10 goes to x = 200 and y = 40 plus 20 times
    // TOP_MARGIN.
    for (const auto& [line, row, column] : GRID)
        (this->*line).place(size * column, TOP_MARGIN * size + size * row, scale);
    for (const Line* line : drawn_lines()) line->set_font_size(scale);
}

void Corvane::_set_ac_gui_colors() {
    const Rgb color = text_color();
    for (const Line* line : drawn_lines()) line->paint(color);
}

void Corvane::_set(const UserSettings& new_settings, Number app_position_x, Number app_position_y) {
    Anchor anchor = adopt(new_settings, app_position_x, app_position_y);
    // The loop below hands this anchor to each line, so the color has to be in it before then.
    anchor.color = text_color();
    // The first row and column keep the saved position as it is: whole, even with a fractional size.
    const auto pixels = [&](int units) { return units == 0 ? Number() : anchor.scale.size * units; };
    // With a scale size of 20, `laps_left` at row 1, column 12 gets the offsets 240 and 20, while
    // `amount` gets none.
    for (const auto& [line, row, column] : ANCHORED_GRID)
        (this->*line).lay_out_from(anchor, pixels(column), pixels(row));
}

void Corvane::_show_settings() {
    // Goes over the created lines, as `_ac_main` does, and not over the drawn ones that are placed
    // and painted.
    for (const Line* line : created_lines()) line->placeholder.show();
    _hide_app(std::nullopt);
}

void Corvane::_hide_settings() {
    for (const Line* line : created_lines()) line->placeholder.hide();
}

}  // namespace marvessa
