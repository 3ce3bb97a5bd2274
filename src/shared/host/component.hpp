#pragma once

#include "host/context.hpp"
#include "host/document.hpp"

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

    // Says that a value is written but not understood, and what is used instead.
    void say_not_understood(std::string_view file, Document::Key section, Document::Key key,
                            std::string_view written, std::string_view instead) const {
        log("_read_settings - {0} [{1}] {2} = {3} is not understood, so {4}", file, section, key, written,
            instead);
    }

    const Online_Context online_obj;
    py::Object class_name;  // set by the binder
};

}  // namespace marvessa
