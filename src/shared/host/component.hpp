#pragma once

#include "host/context.hpp"

namespace marvessa {

// What every class that the entry script constructs has: the context, and a log under its own name.
class Component {
public:
    explicit Component(Online_Context context) : online_obj(std::move(context)) {}

    void _ac_log(const py::Object& message) const { online_obj._write_ac_log(class_name, message); }
    void _ac_console(const py::Object& message) const { online_obj._write_ac_console(class_name, message); }

    template <class... Values>
    void log(std::string_view pattern, const Values&... values) const {
        _ac_log(py::to_python(fill_in(pattern, values...)));
    }

    const Online_Context online_obj;
    py::Object class_name;  // set by the binder
};

}  // namespace marvessa
