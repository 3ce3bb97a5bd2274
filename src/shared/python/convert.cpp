/*
 * Converts scalars between Python and C++, and builds or takes apart lists, tuples and dicts. On
 * the way to C++, a conversion asks the interpreter for the value, and checked() turns a reported
 * error into a thrown Error. On the way to Python, Object::steal throws when the interpreter
 * returns null instead of a new object. Some types lean on others: int is read as Int first, and
 * Number as Int or double.
 */
#include <Python.h>

#include <stdexcept>

#include "python/exit.hpp"
#include "python/object.hpp"

namespace marvessa::py {
namespace {

// The interpreter's number functions report an error as -1.
template <class T>
T checked(T value) {
    // -1 can also be a real value, so only a pending exception makes it an error. For
    // std::uint64_t the mark is 18446744073709551615, which likewise passes when nothing is
    // pending.
    if (value == static_cast<T>(-1) && PyErr_Occurred() != nullptr) throw Error();
    return value;
}

// Older interpreters would cut a float's fraction off without a word.
Object whole_number(const Object& object) {
    // An exact int is used as it is. Others must offer __index__: True reads as 1, while 2.0
    // raises TypeError.
    if (PyLong_CheckExact(object.raw())) return object;
    return Object::steal(entered([&] { return PyNumber_Index(object.raw()); }));
}

template <auto Create, auto SetItem>
Object make_sequence(std::span<const Object> items) {
    Object sequence = Object::steal(Create(std::ssize(items)));
    Py_ssize_t index = 0;
    // SetItem takes over the reference, hence release(). If an item is unset, to_python throws and
    // `sequence` frees the part already filled.
    for (const Object& item : items) SetItem(sequence.raw(), index++, to_python(item).release());
    return sequence;
}

}  // namespace

bool Convert<bool>::from(const Object& object) {
    if (object.raw() == Py_True) return true;
    if (object.raw() == Py_False) return false;
    return checked(entered([&] { return PyObject_IsTrue(object.raw()); })) != 0;
}

Object Convert<bool>::to(bool value) {
    return Object::borrow(value ? Py_True : Py_False);
}

int Convert<int>::from(const Object& object) {
    const Int value = object.as<Int>();
    // 2147483648 fits Int but throws here; a number beyond 64 bits has already raised in the Int
    // conversion.
    if (!std::in_range<int>(value)) throw std::overflow_error("too large for a counter");
    return static_cast<int>(value);
}

Object Convert<int>::to(int value) {
    return Object::steal(PyLong_FromLong(value));
}

Int Convert<Int>::from(const Object& object) {
    // The temporary from whole_number() lives until the end of the statement, so the raw pointer
    // stays valid while it is read.
    return checked(PyLong_AsLongLong(whole_number(object).raw()));
}

Object Convert<Int>::to(Int value) {
    return Object::steal(PyLong_FromLongLong(value));
}

std::uint64_t Convert<std::uint64_t>::from(const Object& object) {
    return checked(PyLong_AsUnsignedLongLong(whole_number(object).raw()));
}

Object Convert<std::uint64_t>::to(std::uint64_t value) {
    return Object::steal(PyLong_FromUnsignedLongLong(value));
}

double Convert<double>::from(const Object& object) {
    return checked(entered([&] { return PyFloat_AsDouble(object.raw()); }));
}

Object Convert<double>::to(double value) {
    return Object::steal(PyFloat_FromDouble(value));
}

Number Convert<Number>::from(const Object& object) {
    // The Python type decides, not the value: 3 becomes whole and 3.0 stays real. An int too large
    // for Int raises and is not rounded to a double.
    if (PyLong_Check(object.raw())) return object.as<Int>();
    return object.as<double>();
}

Object Convert<Number>::to(Number value) {
    return value.is_whole() ? to_python(value.whole()) : to_python(value.real());
}

std::string Convert<std::string>::from(const Object& object) {
    if (!PyUnicode_Check(object.raw())) raise_type_error("a text is needed");
    return Object::steal(
               entered([&] { return PyUnicode_AsEncodedString(object.raw(), "utf-8", "surrogatepass"); }))
        .as<Bytes>()
        .data;
}

Object Convert<std::string>::to(std::string_view value) {
    return Object::steal(PyUnicode_DecodeUTF8(value.data(), std::ssize(value), "surrogatepass"));
}

Bytes Convert<Bytes>::from(const Object& object) {
    char* data = nullptr;
    Py_ssize_t size = 0;
    // Because the size is asked for too, null bytes inside the data are accepted. `data` points
    // into the Python object, so it is copied before returning.
    checked(PyBytes_AsStringAndSize(object.raw(), &data, &size));
    return {std::string(data, static_cast<std::size_t>(size))};
}

Object Convert<Bytes>::to(const Bytes& value) {
    return Object::steal(PyBytes_FromStringAndSize(value.data.data(), std::ssize(value.data)));
}

Object new_list(std::span<const Object> items) {
    return make_sequence<PyList_New, PyList_SetItem>(items);
}

Object new_tuple(std::span<const Object> items) {
    return make_sequence<PyTuple_New, PyTuple_SetItem>(items);
}

Object new_dict(std::initializer_list<std::pair<std::string_view, Object>> entries) {
    Object dict = Object::steal(PyDict_New());
    for (const auto& entry : entries) {
        const Object key = to_python(entry.first);
        // Unlike the list and tuple setters, this takes references of its own, so key and value
        // are not released.
        checked(entered([&] { return PyDict_SetItem(dict.raw(), key.raw(), entry.second.raw()); }));
    }
    return dict;
}

std::vector<Object> sequence_items(const Object& sequence) {
    // Asking for the length first turns away an endless iterator, and a range that would fill the memory.
    constexpr Int MAX_ITEMS = 100'000;
    const Int length = sequence.length();
    if (length > MAX_ITEMS) throw std::overflow_error(fill_in("{0} items are too many for a list", length));
    std::vector<Object> items(static_cast<std::size_t>(length));
    // unpack() asks for the length again, so a sequence that changed size since the check throws.
    unpack(sequence, items);
    return items;
}

void unpack(const Object& sequence, std::span<Object> items) {
    const Int length = sequence.length();
    if (length != std::ssize(items)) {
        throw std::invalid_argument(fill_in("expected {0} values to unpack, got {1}", items.size(), length));
    }
    Py_ssize_t index = 0;
    // A non-empty set has a length but no positions, so it passes the length check and raises
    // TypeError here.
    for (Object& item : items)
        item = Object::steal(entered([&] { return PySequence_GetItem(sequence.raw(), index++); }));
}

}  // namespace marvessa::py
