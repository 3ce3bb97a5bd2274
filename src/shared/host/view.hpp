// A view is a Python object outside the module, seen through typed accessors.
// Each outside name is spelled here in host/, once; every read goes to the object afresh.
#pragma once

#include "python/object.hpp"

// An accessor for the attribute of the same name.
#define ATTRIBUTE(Type, name)                  \
    Type name() const {                        \
        return attr<Type>(py::name_of<#name>); \
    }
