/*
 * Builds a Python extension module on the C API. create_module makes the module and then runs a
 * table, which can fill it through add_type, add_method, add_field and add_function. An object of
 * such a class is an Instance with one pointer to its C++ content. Signature::match sorts the
 * arguments of a call, and raise_in_python turns a C++ exception into a Python one.
 */
#include <Python.h>

#include <cstdio>
#include <stdexcept>

#include "python/binder.hpp"
#include "python/exit.hpp"

namespace marvessa::py {
namespace {

// The head must stay first, since a Raw pointer to the object is cast to an Instance. A null
// content means that nothing has been built yet.
struct Instance {
    PyObject head;
    void* content;
};

// Null until create_module has run, so this_module() and add_function need that first. The
// reference is kept and not given back.
Raw* own_module = nullptr;

// The interpreter keeps pointers into definitions and names, so they must never be freed.
template <class T>
T* lasting(T value) {
    return new T(std::move(value));
}

PyTypeObject* as_type(Raw* type) {
    return reinterpret_cast<PyTypeObject*>(type);
}

// Since 3.8 an object's own dealloc releases its type; before, a subclass's dealloc did that.
bool dealloc_releases_subclass() {
    static const bool since_3_8 = [] {
        int major = 0;
        int minor = 0;
        std::sscanf(Py_GetVersion(), "%d.%d", &major, &minor);
        // The parts compare as numbers, major first: 3.10 counts as later than 3.8, which a
        // comparison of text would get wrong.
        return std::pair(major, minor) >= std::pair(3, 8);
    }();
    return since_3_8;
}

// ignores_positional is tested first, because such an entry uses plain too and would otherwise be
// registered as taking no arguments.
PyMethodDef* method_definition(const char* name, detail::Entry entry) {
    if (entry.ignores_positional) return lasting(PyMethodDef{name, entry.plain, METH_VARARGS, nullptr});
    if (entry.plain != nullptr) return lasting(PyMethodDef{name, entry.plain, METH_NOARGS, nullptr});
    // METH_KEYWORDS makes the interpreter call with three arguments, though the pointer is stored
    // as a two-argument PyCFunction, so flags and cast must change together.
    const auto function = reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(entry.general));
    return lasting(PyMethodDef{name, function, METH_VARARGS | METH_KEYWORDS, nullptr});
}

}  // namespace

namespace detail {

// Call it only inside a catch block, since the bare throw needs a current exception. The
// std::exception handler must stay last: as the base of the standard types above it, it would turn
// them into RuntimeError.
void raise_in_python() noexcept {
    try {
        throw;
    } catch (Error& error) {
        error.restore();
    } catch (const std::invalid_argument& error) {
        PyErr_SetString(PyExc_ValueError, error.what());
    } catch (const std::out_of_range& error) {
        PyErr_SetString(PyExc_IndexError, error.what());
    } catch (const std::overflow_error& error) {
        PyErr_SetString(PyExc_OverflowError, error.what());
    } catch (const std::bad_optional_access&) {
        PyErr_SetString(PyExc_AttributeError, "a value was used before it was set");
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (const std::exception& error) {
        PyErr_SetString(PyExc_RuntimeError, error.what());
    }
}

// The total is checked first, so a wrong keyword shows up as a missing argument. With parameters x
// and z, the call (1, x=2) gives 2 of 2; x takes the 1, then z is not among the keywords and is
// reported missing. Null keywords are not looked into, as every value is then positional.
void Signature::match(Raw* arguments, Raw* keywords, std::span<Object> values) const {
    const Py_ssize_t by_position = PyTuple_Size(arguments);
    const Py_ssize_t given = by_position + (keywords != nullptr ? PyDict_Size(keywords) : 0);
    if (given != std::ssize(values)) {
        raise_type_error(
            fill_in("{0}() takes {1} argument(s) but {2} were given", name, values.size(), given));
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto index = static_cast<Py_ssize_t>(i);
        Raw* value = index < by_position ? PyTuple_GetItem(arguments, index)
                                         : PyDict_GetItemString(keywords, parameters[i]);
        if (value == nullptr)
            raise_type_error(fill_in("{0}() is missing the argument '{1}'", name, parameters[i]));
        values[i] = Object::borrow(value);
    }
}

void*& content(Raw* instance) {
    return reinterpret_cast<Instance*>(instance)->content;
}

void* built_content(Raw* instance) {
    if (content(instance) == nullptr) {
        PyErr_SetString(PyExc_AttributeError, "the object's __init__ has not run");
        throw Error();
    }
    return content(instance);
}

// The type is checked before built_content, whose cast would misread an object that is no
// Instance. Subclasses made in Python pass.
void* content_of_type(const Object& instance, Raw* type) {
    if (PyType_IsSubtype(Py_TYPE(instance.raw()), as_type(type)) == 0) {
        raise_type_error(fill_in("a {0} is needed", Object::borrow(type).attr("__name__"_name).str()));
    }
    return built_content(instance.raw());
}

// The memory comes zeroed, so content is null until the caller stores something there.
Object allocate(Raw* type) {
    if (type == nullptr) raise_type_error("the class does not stand in this module's table");
    return Object::steal(PyType_GenericAlloc(as_type(type), 0));
}

// Frees the object's memory but not its content. The type is read first, because the object is
// gone afterwards. A subclass made in Python can be tracked by the garbage collector, which puts a
// header before the object, so it needs the matching free function.
void release(Raw* instance, Raw* own_type) noexcept {
    PyTypeObject* type = Py_TYPE(instance);
    if ((PyType_GetFlags(type) & Py_TPFLAGS_HAVE_GC) != 0) {
        PyObject_GC_Del(instance);
    } else {
        PyObject_Free(instance);
    }
    if (type == as_type(own_type) || dealloc_releases_subclass()) Py_DECREF(type);
}

Raw* add_type(const Object& module, const char* name, const char* doc, TypeSlots slots) {
    PyType_Slot table[] = {
        {Py_tp_new, reinterpret_cast<void*>(PyType_GenericNew)},
        {Py_tp_init, reinterpret_cast<void*>(slots.init)},
        {Py_tp_dealloc, reinterpret_cast<void*>(slots.dealloc)},
        {Py_tp_doc, const_cast<char*>(doc)},
        {0, nullptr},
    };
    // Python takes the part before the last dot as the class's __module__.
    const std::string* dotted_name = lasting(fill_in("{0}.{1}", module.attr("__name__"_name).str(), name));
    constexpr unsigned FLAGS = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE | Py_TPFLAGS_HAVE_VERSION_TAG;
    PyType_Spec definition{dotted_name->c_str(), sizeof(Instance), 0, FLAGS, table};
    Object type = Object::steal(PyType_FromSpec(&definition));
    set_named(module, name, type);
    return type.release();
}

void add_method(Raw* type, const char* name, Entry entry) {
    PyMethodDef* definition = method_definition(name, entry);
    set_named(Object::borrow(type), name, Object::steal(PyDescr_NewMethod(as_type(type), definition)));
}

// A null setter makes the attribute read-only in Python.
void add_field(Raw* type, const char* name, Getter getter, Setter setter) {
    PyGetSetDef* definition = lasting(PyGetSetDef{name, getter, setter, nullptr, nullptr});
    set_named(Object::borrow(type), name, Object::steal(PyDescr_NewGetSet(as_type(type), definition)));
}

// A built-in function does not bind, so one set on a class is called without the instance.
void add_function(const Object& owner, const char* name, Entry entry) {
    const Object module_name = this_module().attr("__name__"_name);
    PyMethodDef* definition = method_definition(name, entry);
    set_named(owner, name, Object::steal(PyCFunction_NewEx(definition, nullptr, module_name.raw())));
}

void set_named(const Object& owner, std::string_view name, const Object& value) {
    const Object key = to_python(name);
    if (entered([&] { return PyObject_SetAttr(owner.raw(), key.raw(), value.raw()); }) < 0) throw Error();
}

}  // namespace detail

// Keeps a pointer to the name, which must outlive the flag. The first set(false) creates the
// attribute that take() reads.
void ClassFlag::attach(Raw* type, Name& name) {
    type_ = type;
    name_ = &name;
    set(false);
}

// Written only when it changes: a write to a class empties the interpreter's attribute cache for it.
bool ClassFlag::take() const {
    // Reading clears the flag, so a flag raised twice before one take() counts once.
    const bool raised = Object::borrow(type_).attr<bool>(*name_);
    if (raised) set(false);
    return raised;
}

void ClassFlag::set(bool raised) const {
    Object::borrow(type_).set_attr(*name_, raised);
}

Module this_module() {
    return {Object::borrow(own_module)};
}

Raw* create_module(const char* name, const char* doc, void (*table)(const Module&)) noexcept {
    return detail::barrier<Raw*>(nullptr, [&] {
        auto* definition = lasting(PyModuleDef{PyModuleDef_HEAD_INIT, name, doc, 0, {}, {}, {}, {}, {}});
        // Set before the table runs, because the table and add_function ask for this_module().
        own_module = Object::steal(PyModule_Create(definition)).release();
        table(this_module());
        return this_module().release();
    });
}

}  // namespace marvessa::py
