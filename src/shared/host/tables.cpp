/*
 * Each function adds one group of rows to the module it is given, so a module's table calls just
 * the groups that it needs.
 */
#include "host/tables.hpp"

namespace marvessa {

void add_session_constants(const py::Module& module) {
    module.CONSTANTS(AC_SESSION_PRACTICE, AC_SESSION_QUALIFY, AC_SESSION_RACE);
}

void add_status_constants(const py::Module& module) {
    module.CONSTANTS(AC_OFF, AC_REPLAY, AC_LIVE, AC_PAUSE);
}

void add_chat_constants(const py::Module& module) {
    module.CONSTANTS(CHAT_INFO, CHAT_PENALTY, CHAT_OTHER_DRIVERS, CHAT_SERVER_COMMAND, CHAT_SERVER_REQUEST);
}

// The quoted names are the keywords that a script may use. Signature::match knows no defaults, so
// write_bytes needs both data and length.
void add_binary_writer(const py::Module& module) {
    py::Class<BinaryWriter>(module, "BinaryWriter", "Builds the payload of a message to the server side.")
        .constructor<>()
        .METHOD(write_byte, "data")
        .METHOD(write_uint16, "data")
        .METHOD(write_uint64, "data")
        .METHOD(write_bytes, "data", "length")
        .METHOD(write_string, "data")
        .METHOD(write_byte_string, "data")
        .METHOD(write_utf_string, "data")
        .METHOD(_get_buff)
        .FIELDS(buff);
}

}  // namespace marvessa
