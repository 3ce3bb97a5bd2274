/*
 * Implements the counted reference to a Python object, cached module look-ups and the passage of
 * Python errors through C++. A typical operation calls the interpreter inside entered() and gives
 * the result to Object::steal, which throws an Error on null. Constructing that Error takes the
 * pending exception out of the interpreter, and restore() puts it back. Apart from
 * park_for_good(), the code needs the interpreter's lock held, since reference counts and the
 * cached names and modules have no protection of their own.
 */
#include <Python.h>

#include <chrono>
#include <thread>

#include "python/exit.hpp"
#include "python/object.hpp"

namespace marvessa::py {
namespace {

// The cache keeps the reference that release() gives up. If the string cannot be made, steal()
// throws before the assignment, and the next use tries again.
Raw* interned(Name& name) {
    if (name.interned == nullptr)
        name.interned = Object::steal(PyUnicode_InternFromString(name.text)).release();
    return name.interned;
}

// The interpreter's variadic calls take the arguments up to a null. Each count is spelled out: a list padded
// with nulls would be written and read back in the middle of every call, and the processor stalls on that.
template <class Call>
Raw* spread(std::span<const Object> a, const Call& call) {
    // Two arguments become call(a0, a1, nullptr). An unset argument raises in raw(); passed on as
    // a null, it would end the list early.
    switch (a.size()) {
        case 0:
            return call(nullptr);
        case 1:
            return call(a[0].raw(), nullptr);
        case 2:
            return call(a[0].raw(), a[1].raw(), nullptr);
        case 3:
            return call(a[0].raw(), a[1].raw(), a[2].raw(), nullptr);
        case 4:
            return call(a[0].raw(), a[1].raw(), a[2].raw(), a[3].raw(), nullptr);
        case 5:
            return call(a[0].raw(), a[1].raw(), a[2].raw(), a[3].raw(), a[4].raw(), nullptr);
        // A seventh argument would be dropped silently here; the static_asserts in call() and
        // called() prevent that.
        default:  // six, the most that a call takes
            return call(a[0].raw(), a[1].raw(), a[2].raw(), a[3].raw(), a[4].raw(), a[5].raw(), nullptr);
    }
}

[[noreturn]] [[gnu::cold]] void raise_unset() {
    // The exception must be set before the throw, because Error's constructor collects whatever is
    // pending.
    PyErr_SetString(PyExc_AttributeError, "used before it was set: has _ac_main() run?");
    throw Error();
}

[[noreturn]] [[gnu::cold]] void throw_pending() {
    throw Error();
}

}  // namespace

Object::Object(const Object& other) noexcept : raw_(other.raw_) {
    Py_XINCREF(raw_);
}

void Object::drop(Raw* owned) noexcept {
    // Letting go of the last reference can run a destructor written in Python, so this counts as
    // entering the interpreter. `owned` must not be null.
    entered([&] { Py_DECREF(owned); });
}

Object Object::steal(Raw* owned) {
    // Null means that a call failed and left its exception pending. Otherwise the caller's
    // reference is taken over without raising the count.
    if (owned == nullptr) throw_pending();
    Object object;
    object.raw_ = owned;
    return object;
}

Object Object::borrow(Raw* borrowed) {
    // The count goes up first because steal() takes one reference over. Null passes through to
    // steal(), which throws.
    Py_XINCREF(borrowed);
    return steal(borrowed);
}

Raw* Object::raw() const {
    if (raw_ == nullptr) raise_unset();
    return raw_;
}

// Each operation that can run Python code holds a reference of its own meanwhile:
// that code may call back and replace the member which the operation was called on.
Object Object::get_attribute(Name& name) const {
    const Object self = *this;
    return steal(entered([&] { return PyObject_GetAttr(self.raw(), interned(name)); }));
}

Object Object::attr(std::string_view name) const {
    const Object self = *this;
    const Object key = to_python(name);
    return steal(entered([&] { return PyObject_GetAttr(self.raw(), key.raw()); }));
}

Object Object::get_item(const Object& key) const {
    const Object self = *this;
    return steal(entered([&] { return PyObject_GetItem(self.raw(), key.raw()); }));
}

void Object::set_attribute(Name& name, const Object& value) const {
    const Object self = *this;
    if (entered([&] { return PyObject_SetAttr(self.raw(), interned(name), value.raw()); }) < 0)
        throw_pending();
}

Object Object::call_method(Name& name, std::span<const Object> arguments) const {
    const Object self = *this;
    // `raws` already ends with the null that the variadic call needs.
    return steal(spread(arguments, [&](auto... raws) {
        return entered([&] { return PyObject_CallMethodObjArgs(self.raw(), interned(name), raws...); });
    }));
}

// Holds no extra reference to `function`; called() does so by taking it by value.
Object Object::call_function(const Object& function, std::span<const Object> arguments) {
    return steal(spread(arguments, [&](auto... raws) {
        return entered([&] { return PyObject_CallFunctionObjArgs(function.raw(), raws...); });
    }));
}

bool Object::is_none() const {
    return raw() == Py_None;
}

bool Object::is_text() const {
    return PyUnicode_Check(raw());
}

bool Object::equals(const Object& other) const {
    const std::array both{*this, other};
    // The interpreter treats an object as equal to itself without asking __eq__, so a NaN object
    // equals itself here.
    const int equal = entered([&] { return PyObject_RichCompareBool(both[0].raw(), both[1].raw(), Py_EQ); });
    if (equal < 0) throw_pending();
    return equal != 0;
}

std::string Object::str() const {
    const Object self = *this;
    return steal(entered([&] { return PyObject_Str(self.raw()); })).as<std::string>();
}

Int Object::length() const {
    const Object self = *this;
    const Py_ssize_t length = entered([&] { return PyObject_Size(self.raw()); });
    // A length is never negative, so -1 alone proves an error, without the extra check that number
    // conversions need.
    if (length < 0) throw_pending();
    return length;
}

Object none() {
    return Object::borrow(Py_None);
}

Object Import::object() {
    if (module_ == nullptr) {
        // A failed import throws before module_ is set, so the next use tries again.
        module_ = Object::steal(entered([&] { return PyImport_ImportModule(name_); })).release();
        // The dict is a borrowed reference, valid because module_ is never released. Any other
        // kind of object may answer attributes in its own way, so globals_ stays null for it.
        if (PyModule_CheckExact(module_)) globals_ = PyModule_GetDict(module_);
    }
    return Object::borrow(module_);
}

// Most of a frame's calls go to a module, and its dict answers in half the time of an attribute look-up.
Object Import::attr(Name& name) {
    // The first call finds globals_ null and imports through object(). Later, a name missing from
    // the dict still gets the full look-up, which can use the module's __getattr__ or raise
    // AttributeError.
    Raw* found = globals_ != nullptr ? PyDict_GetItemWithError(globals_, interned(name)) : nullptr;
    return found != nullptr ? Object::borrow(found) : object().attr(name);
}

Error::Error() {
    Raw* type = nullptr;
    Raw* value = nullptr;
    Raw* traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    // Each part is tested because steal() on null would construct another Error. The traceback,
    // for one, is null when the exception was raised in C++ code.
    if (type != nullptr) type_ = Object::steal(type);
    if (value != nullptr) value_ = Object::steal(value);
    if (traceback != nullptr) traceback_ = Object::steal(traceback);
}

void Error::restore() noexcept {
    // The interpreter takes over all three references, which leaves this Error empty. Restoring it
    // a second time would clear the pending exception.
    PyErr_Restore(type_.release(), value_.release(), traceback_.release());
}

bool Error::is_failure() const {
    return PyErr_GivenExceptionMatches(type_.raw(), PyExc_Exception) != 0;
}

void park_for_good() noexcept {
    // The loop keeps the thread here after each sleep ends. It must not touch Python objects, as
    // the lock is not held.
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

void raise_type_error(const std::string& message) {
    PyErr_SetString(PyExc_TypeError, message.c_str());
    throw_pending();
}

}  // namespace marvessa::py
