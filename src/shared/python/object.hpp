// Python objects for code that never sees Python.h: a counted reference, its errors and its conversions.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/binary_writer.hpp"
#include "core/number.hpp"
#include "core/text.hpp"

struct _object;  // NOLINT(bugprone-reserved-identifier): the interpreter's own name for PyObject

namespace marvessa::py {

using Raw = ::_object;

// An attribute name, interned at its first use and kept for good. Written "speedKmh"_name.
struct Name {
    const char* text;
    Raw* interned = nullptr;
};

class Object;

// How a C++ type crosses into Python (to) and out of it (from); the list is in python/convert.hpp.
template <class T>
struct Convert;

template <class T>
Object to_python(const T& value);

// A reference to a Python object. It starts unset, and using it unset raises AttributeError:
// that is how an operation called before _ac_main() ends.
class Object {
public:
    Object() = default;
    Object(const Object& other) noexcept;
    Object(Object&& other) noexcept : raw_(other.release()) {}
    // The old object is let go last, since its destructor may run Python code that looks at this one.
    Object& operator=(Object other) noexcept {
        std::swap(raw_, other.raw_);
        return *this;
    }
    ~Object() {
        if (raw_ != nullptr) drop(raw_);
    }

    template <class T>
    T as() const {
        return Convert<T>::from(*this);
    }

    template <class T = Object>
    T attr(Name& name) const {
        return result<T>(get_attribute(name));
    }
    // For a name that is only known at run time.
    Object attr(std::string_view name) const;

    // object[key]
    template <class T, class Key>
    T item(const Key& key) const {
        return result<T>(get_item(to_python(key)));
    }

    template <class T>
    void set_attr(Name& name, const T& value) const {
        set_attribute(name, to_python(value));
    }

    // Calls the method of that name.
    template <class Result = Object, class... Arguments>
    Result call(Name& name, const Arguments&... arguments) const {
        static_assert(sizeof...(Arguments) <= MAX_ARGUMENTS);
        const std::array<Object, sizeof...(Arguments)> converted{to_python(arguments)...};
        return result<Result>(call_method(name, converted));
    }

    // Calls the object itself.
    template <class Result = Object, class... Arguments>
    Result invoke(const Arguments&... arguments) const& {
        return called<Result>(*this, arguments...);
    }
    // A temporary, such as a function just looked up, serves as the call's own reference.
    template <class Result = Object, class... Arguments>
    Result invoke(const Arguments&... arguments) && {
        return called<Result>(std::move(*this), arguments...);
    }

    bool is_set() const { return raw_ != nullptr; }
    bool is_none() const;
    bool is_text() const;  // a str, not bytes
    bool equals(const Object& other) const;
    std::string str() const;  // str(object)
    Int length() const;       // len(object)

    // For the binding layer alone.
    static Object steal(Raw* owned);  // throws the pending error when given null
    static Object borrow(Raw* borrowed);
    Raw* raw() const;
    Raw* release() noexcept { return std::exchange(raw_, nullptr); }

private:
    static constexpr std::size_t MAX_ARGUMENTS = 6;

    template <class T>
    static T result(Object&& object) {
        if constexpr (std::is_base_of_v<Object, T> && std::is_aggregate_v<T>) {
            return T{std::move(object)};
        } else if constexpr (std::is_same_v<T, Object>) {
            return std::move(object);
        } else {
            return object.as<T>();
        }
    }

    // The function is taken by value: the call holds a reference of its own meanwhile.
    template <class Result, class... Arguments>
    static Result called(Object function,  // NOLINT(performance-unnecessary-value-param)
                         const Arguments&... arguments) {
        static_assert(sizeof...(Arguments) <= MAX_ARGUMENTS);
        const std::array<Object, sizeof...(Arguments)> converted{to_python(arguments)...};
        return result<Result>(call_function(function, converted));
    }

    static void drop(Raw* owned) noexcept;
    Object get_attribute(Name& name) const;
    Object get_item(const Object& key) const;
    void set_attribute(Name& name, const Object& value) const;
    Object call_method(Name& name, std::span<const Object> arguments) const;
    static Object call_function(const Object& function, std::span<const Object> arguments);

    Raw* raw_ = nullptr;
};

Object none();

// A module of the interpreter, imported at its first use and kept for good.
class Import {
public:
    explicit constexpr Import(const char* name) : name_(name) {}
    Object object();
    Object attr(Name& name);

    // The function is looked up at each call, so a host can replace it.
    template <class Result = Object, class... Arguments>
    Result call(Name& name, const Arguments&... arguments) {
        return attr(name).invoke<Result>(arguments...);
    }

private:
    const char* name_;
    Raw* module_ = nullptr;
    Raw* globals_ = nullptr;  // of a plain module; a host may have put any object in its place
};

// A Python exception on its way through C++. It is taken out of the interpreter when thrown, so that
// destructors can run Python code meanwhile, and put back where the call returns to Python.
class Error {
public:
    Error();
    void restore() noexcept;
    // False for KeyboardInterrupt and SystemExit, which no guard may swallow.
    bool is_failure() const;
    // The exception's class, and its value: an instance, or only its arguments where C code raised it.
    const Object& kind() const { return type_; }
    const Object& value() const { return value_; }

private:
    Object type_;
    Object value_;
    Object traceback_;
};

[[noreturn]] void raise_type_error(const std::string& message);

// Runs a step whose failure is an answer in itself; true when it ran to its end. One of our own errors, such
// as a list too long to read, is a failure like any other. A failure is handed to `failed` first: the Python
// error, or null for one of our own.
template <class Step, class Failed>
bool succeeds(const Step& step, const Failed& failed) {
    try {
        step();
        return true;
    } catch (const Error& error) {
        if (!error.is_failure()) throw;
        failed(&error);
        return false;
    } catch (const std::exception&) {
        failed(nullptr);
        return false;
    }
}

template <class Step>
bool succeeds(const Step& step) {
    return succeeds(step, [](const Error*) {});
}

// The step's result, or nothing when it fails.
template <class Step>
auto attempt(const Step& step) {
    std::optional<decltype(step())> result;
    succeeds([&] { result = step(); });
    return result;
}

template <std::size_t Size>
struct Literal {
    constexpr Literal(const char (&literal)[Size]) { std::copy_n(literal, Size, text); }
    char text[Size]{};
};

template <Literal Text>
inline constinit Name name_of{Text.text};

}  // namespace marvessa::py

namespace marvessa {

template <py::Literal Text>
py::Name& operator""_name() {
    return py::name_of<Text>;
}

}  // namespace marvessa

#include "python/convert.hpp"
