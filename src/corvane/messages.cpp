// The ledger's binary messages to the server side. The order of the writes is the wire format.
#include "penalties.hpp"

namespace marvessa {
namespace {

// Writes the code, a count byte and then that many strings: two parameters give the code, a 2 and
// two strings. A missing list and an empty one both end at a count of 0, so the bytes do not tell
// them apart.
void write_cause(BinaryWriter& payload, const std::string& code, const CauseParameters& parameters) {
    payload.write_string(code);
    payload.write_byte(parameters ? std::ssize(*parameters) : 0);
    if (!parameters) return;
    for (const std::string& parameter : *parameters) payload.write_string(parameter);
}

}  // namespace

void Penalties::_send_penalty_race_to_server(const Record& penalty) const {
    if (!online_obj.abcd()) return;
    BinaryWriter payload;
    payload.write_uint16(penalty->id);
    payload.write_uint16(penalty->stop_time.whole());
    write_cause(payload, penalty->cause_code, penalty->cause_parm_list);
    // One byte holds up to 255, which is just enough for MAX_LAPS_TO_TAKE_PENALTY.
    payload.write_byte(penalty->laps);
    payload.write_byte(penalty->current_boxvale ? 1 : 0);
    payload.write_byte(penalty->next_lap_left ? 1 : 0);
    online_obj.important_messages_list().append("addPenaltyRace", payload._get_buff());
}

void Penalties::_send_penalty_taken_to_server(const Record& penalty) const {
    if (!online_obj.abcd()) return;
    BinaryWriter payload;
    // The id alone stands for the record here; its kind and cause go out only with
    // `addPenaltyRace`.
    payload.write_uint16(penalty->id);
    online_obj.important_messages_list().append("penaltyTaken", payload._get_buff());
}

void Penalties::send_time_penalty(Number seconds, const std::string& cause_code,
                                  const CauseParameters& parameters) const {
    if (!online_obj.abcd()) return;
    BinaryWriter payload;
    // No id goes first here: a time penalty is not a record in the queue.
    payload.write_uint16(seconds.whole());
    write_cause(payload, cause_code, parameters);
    online_obj.important_messages_list().append("addPenaltyTime", payload._get_buff());
}

}  // namespace marvessa
