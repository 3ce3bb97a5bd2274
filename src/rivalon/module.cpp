/*
 * Exposes the opponent penalty window to scripts, which queue news with _add_info and can read the
 * queue and its two times.
 */
#include "rivalon.hpp"
#include "window/tables.hpp"

using namespace marvessa;

MARVESSA_MODULE(rivalon, "The window for the other drivers' penalties.") {
    module.CONSTANTS(SETTINGS_OPPONENT_TEXT);

    // _ac_update is bound to do_nothing; news is timed, shown and dropped in _render_app.
    window_class<Rivalon>(module, "Rivalon", "Announces other drivers' penalties.", "rivalon_obj"_name)
        .with(LABEL_ROWS)
        .METHOD_AS(_ac_update, do_nothing)
        .METHOD(_add_info, "driver_name", "text")
        .METHOD(_show_app, "driver_name", "text")
        .METHODS(_new_session, _render_app, _hide_app, _show_settings)
        .FIELDS(opponents_info, next_opponent_info_time, hide_opponent_info_time, app_showed,
                settings_rendered)
        .LINE_FIELDS(opponent, line);
}
