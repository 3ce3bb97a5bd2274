// Makes Python modules and classes of C++ ones. A module's module.cpp is one table of these calls:
//
//     MARVESSA_MODULE(boxvale, "The pit lane model.") {
//         module.CONSTANTS(AC_LIVE, AC_PAUSE);
//         py::Class<Area>(module, "Area", "A polygon.")
//             .constructor<>()
//             .METHOD(_add_point, "x", "z")
//             .FIELDS(polygon);
//     }
#pragma once

#include <functional>
#include <memory>

#include "python/exit.hpp"
#include "python/object.hpp"

namespace marvessa::py {

// The machinery behind the tables.
namespace detail {

// Call from a catch block: hands the exception in flight to Python.
void raise_in_python() noexcept;

// Every call from Python passes through here, so no C++ exception reaches the interpreter.
template <class Result, class Body>
[[gnu::no_sanitize("undefined")]] Result barrier(Result on_error, const Body& body) noexcept {
    try {
        return body();
    } catch (abi::__forced_unwind&) {
        park_for_good();
    } catch (...) {
        raise_in_python();
        return on_error;
    }
}

struct Signature {
    const char* name = nullptr;
    std::vector<const char*> parameters;

    // Sorts positional and keyword arguments into `values`, one for each parameter.
    void match(Raw* arguments, Raw* keywords, std::span<Object> values) const;
};

template <class... Parameters, class Body>
auto with_arguments(const Signature& signature, Raw* arguments, Raw* keywords, const Body& body) {
    std::array<Object, sizeof...(Parameters)> values;
    signature.match(arguments, keywords, values);
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        using Converted = std::tuple<std::remove_cvref_t<Parameters>...>;
        return std::apply(body, Converted{values[I].template as<std::tuple_element_t<I, Converted>>()...});
    }
    (std::index_sequence_for<Parameters...>());
}

// An entry point takes no arguments (`plain`), or takes them by position and keyword (`general`).
struct Entry {
    Raw* (*plain)(Raw* self, Raw* unused) = nullptr;
    Raw* (*general)(Raw* self, Raw* arguments, Raw* keywords) = nullptr;
    bool ignores_positional = false;  // `plain` lets any positional arguments pass
};

struct TypeSlots {
    int (*init)(Raw* self, Raw* arguments, Raw* keywords);
    void (*dealloc)(Raw* self);
};

using Getter = Raw* (*)(Raw* self, void* unused);
using Setter = int (*)(Raw* self, Raw* value, void* unused);

// The C++ object inside a Python one: null until __init__ has run.
void*& content(Raw* instance);
void* built_content(Raw* instance);
void* content_of_type(const Object& instance, Raw* type);
Object allocate(Raw* type);
void release(Raw* instance, Raw* own_type) noexcept;

Raw* add_type(const Object& module, const char* name, const char* doc, TypeSlots slots);
void add_method(Raw* type, const char* name, Entry entry);
void add_field(Raw* type, const char* name, Getter getter, Setter setter);
void add_function(const Object& owner, const char* name, Entry entry);
void set_named(const Object& owner, std::string_view name, const Object& value);

template <class T>
inline Raw* type_of = nullptr;

template <class T>
T& unwrap(Raw* instance) {
    return *static_cast<T*>(built_content(instance));
}

// The entry point of one C++ function, or of one member function of `Self`.
template <class Self, auto Function, class Result, class... Parameters>
struct Operation {
    // One function may stand in a table under several names, so the table's own row is part of the key.
    template <class Row>
    static inline Signature signature;

    static Raw* run([[maybe_unused]] Raw* self, auto&&... values) {
        const auto call = [&]() -> Result {
            if constexpr (std::is_member_function_pointer_v<decltype(Function)>) {
                return std::invoke(Function, unwrap<Self>(self), std::forward<decltype(values)>(values)...);
            } else {
                return Function(std::forward<decltype(values)>(values)...);
            }
        };
        if constexpr (std::is_void_v<Result>) {
            call();
            return none().release();
        } else {
            return to_python(call()).release();
        }
    }

    static Raw* plain(Raw* self, Raw* /*unused*/) {
        return barrier<Raw*>(nullptr, [&] { return run(self); });
    }

    template <class Row>
    static Raw* general(Raw* self, Raw* arguments, Raw* keywords) {
        return barrier<Raw*>(nullptr, [&] {
            return with_arguments<Parameters...>(signature<Row>, arguments, keywords, [&](auto&&... values) {
                return run(self, std::forward<decltype(values)>(values)...);
            });
        });
    }

    template <class Row, class... Names>
    static Entry entry([[maybe_unused]] const char* name, Names... parameters) {
        static_assert(sizeof...(Names) == sizeof...(Parameters), "name each parameter");
        if constexpr (sizeof...(Parameters) == 0) {
            return {.plain = plain};
        } else {
            signature<Row> = {name, {parameters...}};
            return {.general = general<Row>};
        }
    }
};

template <class Self, auto Function, class Result, class... Parameters>
Operation<Self, Function, Result, Parameters...> operation_for(Result (*)(Parameters...));
template <class Self, auto Function, class Result, class Owner, class... Parameters>
Operation<Self, Function, Result, Parameters...> operation_for(Result (Owner::*)(Parameters...));
template <class Self, auto Function, class Result, class Owner, class... Parameters>
Operation<Self, Function, Result, Parameters...> operation_for(Result (Owner::*)(Parameters...) const);

// `Row` is the lambda that a table's macro makes: given the class, it answers the function's address.
template <class Self, class Row, class... Names>
Entry entry_for(const char* name, Names... parameters) {
    constexpr auto function = Row()(static_cast<Self*>(nullptr));
    return decltype(operation_for<Self, function>(function))::template entry<Row>(name, parameters...);
}

}  // namespace detail

// A C++ object that Python can hold too. Its class must stand in the module's table.
template <class T>
class Ref : public Object {
public:
    Ref() = default;
    explicit Ref(const Object& object)
        : Object(object), content_(static_cast<T*>(detail::content_of_type(object, detail::type_of<T>))) {}

    template <class... Arguments>
    static Ref make(Arguments&&... arguments) {
        const Object instance = detail::allocate(detail::type_of<T>);
        detail::content(instance.raw()) = new T(std::forward<Arguments>(arguments)...);
        return Ref(instance);
    }

    T* operator->() const {
        raw();  // raises when unset
        return content_;
    }
    T& operator*() const { return *operator->(); }

private:
    T* content_ = nullptr;
};

// A flag that lives on a Python class, where the class and all its instances read it. It starts false.
class ClassFlag {
public:
    void attach(Raw* type, Name& name);
    void raise() const { set(true); }
    bool take() const;  // whether it was raised; afterwards it is not

private:
    void set(bool raised) const;

    Raw* type_ = nullptr;
    Name* name_ = nullptr;
};

class Module : public Object {
public:
    template <class T>
    const Module& constant(const char* name, const T& value) const {
        detail::set_named(*this, name, to_python(value));
        return *this;
    }

    template <class Row, class... Names>
    const Module& function(const char* name, Row /*row*/, Names... parameters) const {
        detail::add_function(*this, name, detail::entry_for<void, Row>(name, parameters...));
        return *this;
    }
};

// The module that this copy of the code is linked into.
Module this_module();

Raw* create_module(const char* name, const char* doc, void (*table)(const Module&)) noexcept;

template <class T>
class Class {
public:
    Class(const Module& module, const char* name, const char* doc) {
        detail::type_of<T> = detail::add_type(module, name, doc, {init, dealloc});
        signature_.name = name;
    }

    template <class... Parameters, class... Names>
    Class& constructor(Names... parameters) {
        static_assert(sizeof...(Names) == sizeof...(Parameters), "name each parameter");
        signature_.parameters = {parameters...};
        construct_ = [](Raw* arguments, Raw* keywords) {
            return detail::with_arguments<Parameters...>(
                signature_, arguments, keywords, [](auto&&... values) {
                    return std::make_unique<T>(std::forward<decltype(values)>(values)...);
                });
        };
        return *this;
    }

    // Each newly constructed object is stored in the module variable of that name.
    Class& kept_in(Name& variable) {
        variable_ = &variable;
        return *this;
    }
    static Ref<T> kept() { return this_module().attr<Ref<T>>(*variable_); }
    static Object type() { return Object::borrow(detail::type_of<T>); }

    template <class Row, class... Names>
    Class& method(const char* name, Row /*row*/, Names... parameters) {
        detail::add_method(detail::type_of<T>, name, detail::entry_for<T, Row>(name, parameters...));
        return *this;
    }

    // A static function for the simulator to call: it ignores positional arguments and refuses keywords.
    template <class Row>
    Class& listener(const char* name, Row /*row*/) {
        static_assert(std::is_pointer_v<std::invoke_result_t<Row, T*>>, "a listener is a static function");
        detail::Entry entry = detail::entry_for<T, Row>(name);
        entry.ignores_positional = true;
        detail::add_function(type(), name, entry);
        return *this;
    }

    template <class Row>
    Class& class_flag(Name& name, Row row) {
        row(static_cast<T*>(nullptr))->attach(detail::type_of<T>, name);
        return *this;
    }

    // `Access` is a lambda from the object to the member.
    template <class Access>
    Class& field(const char* name, Access /*access*/) {
        detail::add_field(detail::type_of<T>, name, get<Access>, nullptr);
        return *this;
    }

    template <class Access>
    Class& writable_field(const char* name, Access /*access*/) {
        detail::add_field(detail::type_of<T>, name, get<Access>, set<Access>);
        return *this;
    }

    // Adds rows that several classes have in common.
    template <class Rows>
    Class& with(const Rows& rows) {
        rows(*this);
        return *this;
    }

private:
    static int init(Raw* self, Raw* arguments, Raw* keywords) {
        return detail::barrier(-1, [&] {
            if (construct_ == nullptr)
                raise_type_error(fill_in("{0} cannot be constructed", signature_.name));
            std::unique_ptr<T> made = construct_(arguments, keywords);
            const Object instance = Object::borrow(self);
            if constexpr (requires { made->class_name; }) {
                made->class_name = instance.attr("__class__"_name).attr("__name__"_name);
            }
            // Building anew would pull the object from under any of its methods that is still running.
            if (detail::content(self) != nullptr) raise_type_error("the object is already constructed");
            detail::content(self) = made.release();
            if (variable_ != nullptr) this_module().set_attr(*variable_, instance);
            return 0;
        });
    }

    static void dealloc(Raw* self) {
        delete static_cast<T*>(detail::content(self));
        detail::release(self, detail::type_of<T>);
    }

    template <class Access>
    static Raw* get(Raw* self, void* /*unused*/) {
        return detail::barrier<Raw*>(nullptr,
                                     [&] { return to_python(Access()(detail::unwrap<T>(self))).release(); });
    }

    template <class Access>
    static int set(Raw* self, Raw* value, void* /*unused*/) {
        return detail::barrier(-1, [&] {
            if (value == nullptr) raise_type_error("the attribute cannot be deleted");
            auto& member = Access()(detail::unwrap<T>(self));
            member = Object::borrow(value).as<std::remove_reference_t<decltype(member)>>();
            return 0;
        });
    }

    static inline detail::Signature signature_;
    static inline std::unique_ptr<T> (*construct_)(Raw* arguments, Raw* keywords) = nullptr;
    static inline Name* variable_ = nullptr;
};

}  // namespace marvessa::py

// The rows of a table. The _AS forms give a name to a function or a member that has another one in C++.
// clang-format off
#define METHOD(name, ...) method(#name, []<class Self>(Self*) { return &Self::name; } __VA_OPT__(,) __VA_ARGS__)
#define METHOD_AS(name, target, ...) method(#name, [](auto*) { return &target; } __VA_OPT__(,) __VA_ARGS__)
#define FIELD_AS(name, member) field(#name, [](auto& self) -> auto& { return self.member; })
#define VALUE_AS(name, expression) field(#name, [](auto& self) { return self.expression; })
#define WRITABLE_FIELD(name) writable_field(#name, [](auto& self) -> auto& { return self.name; })
#define FIELDS(...) MARVESSA_CHAIN(MARVESSA_FIELD, __VA_ARGS__)
#define METHODS(...) MARVESSA_CHAIN(MARVESSA_METHOD, __VA_ARGS__)  // several without parameters
#define LISTENERS(...) MARVESSA_CHAIN(MARVESSA_LISTENER, __VA_ARGS__)
#define CLASS_FLAGS(...) MARVESSA_CHAIN(MARVESSA_CLASS_FLAG, __VA_ARGS__)
#define CONSTANTS(...) MARVESSA_CHAIN(MARVESSA_CONSTANT, __VA_ARGS__)

#define MARVESSA_FIELD(name) FIELD_AS(name, name)
#define MARVESSA_METHOD(name) method(#name, []<class Self>(Self*) { return &Self::name; })
#define MARVESSA_LISTENER(name) listener(#name, []<class Self>(Self*) { return &Self::name; })
#define MARVESSA_CLASS_FLAG(name) class_flag(py::name_of<#name>, []<class Self>(Self*) { return &Self::name; })
#define MARVESSA_CONSTANT(name) constant(#name, name)

// row(a).row(b).row(c), for up to 64 names.
#define MARVESSA_CHAIN(row, ...) MARVESSA_RESCAN(MARVESSA_LINK(row, __VA_ARGS__))
#define MARVESSA_LINK(row, first, ...) row(first) __VA_OPT__(.MARVESSA_NEXT MARVESSA_CALL (row, __VA_ARGS__))
#define MARVESSA_NEXT() MARVESSA_LINK
#define MARVESSA_CALL ()
#define MARVESSA_RESCAN(...) MARVESSA_RESCAN_16(MARVESSA_RESCAN_16(MARVESSA_RESCAN_16(MARVESSA_RESCAN_16(__VA_ARGS__))))
#define MARVESSA_RESCAN_16(...) MARVESSA_RESCAN_4(MARVESSA_RESCAN_4(MARVESSA_RESCAN_4(MARVESSA_RESCAN_4(__VA_ARGS__))))
#define MARVESSA_RESCAN_4(...) MARVESSA_SCAN(MARVESSA_SCAN(MARVESSA_SCAN(MARVESSA_SCAN(__VA_ARGS__))))
#define MARVESSA_SCAN(...) __VA_ARGS__

// Defines the module's init function; the block that follows is its table and receives `module`.
#define MARVESSA_MODULE(name, doc)                                                       \
    static void table(const py::Module& module);                                         \
    extern "C" [[gnu::visibility("default")]] py::Raw* PyInit_##name() {                 \
        return py::create_module(#name, doc, table);                                     \
    }                                                                                    \
    static void table(const py::Module& module)
// clang-format on
