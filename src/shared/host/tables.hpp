// Rows that several modules' tables share.
#pragma once

#include "host/component.hpp"
#include "python/binder.hpp"

namespace marvessa {

void add_session_constants(const py::Module& module);
void add_status_constants(const py::Module& module);
void add_chat_constants(const py::Module& module);
void add_binary_writer(const py::Module& module);

// For the entry points that the entry script may call and that have nothing to do.
inline void do_nothing() {}

template <class T>
py::Class<T> component_class(const py::Module& module, const char* name, const char* doc) {
    ac::require();
    return py::Class<T>(module, name, doc)
        .template constructor<Online_Context>("online_obj")
        .METHOD(_ac_main)
        .METHOD(_ac_log, "message")
        .METHOD(_ac_console, "message")
        .FIELDS(online_obj);
}

template <class T>
py::Class<T> detector_class(const py::Module& module, const char* name, const char* doc) {
    return component_class<T>(module, name, doc)
        .METHOD(_read_settings)
        .FIELDS(sim_info, rulefold, chat, penalties, notarel, sound, settings);
}

}  // namespace marvessa
