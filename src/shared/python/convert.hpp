// The C++ types that cross into Python and back. A value of the wrong type or range raises.
// Part of python/object.hpp: include that one.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "python/object.hpp"

namespace marvessa::py {

#define MARVESSA_SCALAR(Type, Argument)         \
    template <>                                 \
    struct Convert<Type> {                      \
        static Type from(const Object& object); \
        static Object to(Argument value);       \
    }

MARVESSA_SCALAR(bool, bool);  // from any object, by its truth
MARVESSA_SCALAR(int, int);    // for counters: 32 bits leave room for every sum made of them
MARVESSA_SCALAR(Int, Int);
MARVESSA_SCALAR(std::uint64_t, std::uint64_t);
MARVESSA_SCALAR(double, double);
MARVESSA_SCALAR(Number, Number);
MARVESSA_SCALAR(std::string, std::string_view);  // UTF-8 that lets lone surrogates through
MARVESSA_SCALAR(Bytes, const Bytes&);

#undef MARVESSA_SCALAR

template <class T>
Object to_python(const T& value) {
    if constexpr (Textual<T>) {
        return Convert<std::string>::to(value);
    } else {
        return Convert<T>::to(value);
    }
}

// An object, or a typed view of one.
template <std::derived_from<Object> T>
struct Convert<T> {
    static T from(const Object& object) { return T{object}; }
    static Object to(const Object& object) { return Object::borrow(object.raw()); }
};

template <class T>
struct Convert<std::optional<T>> {
    static std::optional<T> from(const Object& object) {
        if (object.is_none()) return std::nullopt;
        return object.as<T>();
    }
    static Object to(const std::optional<T>& value) { return value ? to_python(*value) : none(); }
};

Object new_list(std::span<const Object> items);
Object new_tuple(std::span<const Object> items);
Object new_dict(std::initializer_list<std::pair<std::string_view, Object>> entries);
std::vector<Object> sequence_items(const Object& sequence);
// Fills `items` from a sequence of exactly that length.
void unpack(const Object& sequence, std::span<Object> items);

// Containers cross as copies: Python gets a new list at each read.
template <class Container>
struct ConvertList {
    static Container from(const Object& object) {
        Container values;
        for (const Object& item : sequence_items(object)) {
            values.push_back(item.as<typename Container::value_type>());
        }
        return values;
    }
    // By value: making a Python object can start the collector, and with it code that changes the original.
    static Object to(Container values) {  // NOLINT(performance-unnecessary-value-param)
        std::vector<Object> items;
        items.reserve(values.size());
        for (const auto& value : values) items.push_back(to_python(value));
        return new_list(items);
    }
};

template <class T>
struct Convert<std::vector<T>> : ConvertList<std::vector<T>> {};
template <class T>
struct Convert<std::deque<T>> : ConvertList<std::deque<T>> {};

template <class Tuple>
auto converted_items(const Tuple& tuple) {
    return std::apply([](const auto&... items) { return std::array{to_python(items)...}; }, tuple);
}

// A `Result` made of a sequence that holds exactly the items of `Tuple`.
template <class Result, class Tuple>
Result unpacked(const Object& sequence) {
    std::array<Object, std::tuple_size_v<Tuple>> items;
    unpack(sequence, items);
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return Result{items[I].template as<std::remove_cvref_t<std::tuple_element_t<I, Tuple>>>()...};
    }
    (std::make_index_sequence<std::tuple_size_v<Tuple>>());
}

template <class Tuple>
struct ConvertTuple {
    static Tuple from(const Object& object) { return unpacked<Tuple, Tuple>(object); }
    static Object to(const Tuple& tuple) { return new_tuple(converted_items(tuple)); }
};

template <class A, class B>
struct Convert<std::pair<A, B>> : ConvertTuple<std::pair<A, B>> {};
template <class T, std::size_t Size>
struct Convert<std::array<T, Size>> : ConvertTuple<std::array<T, Size>> {};

template <Itemised T>
struct Convert<T> {
    static T from(const Object& object) { return unpacked<T, decltype(std::declval<T>().items())>(object); }
    static Object to(const T& value) { return new_list(converted_items(value.items())); }
};

}  // namespace marvessa::py
