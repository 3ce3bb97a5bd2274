#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/number.hpp"

namespace marvessa {

// A struct with an items() tuple stands for a Python list of those items, in texts and in Python.
template <class T>
concept Itemised = requires(const T& value) {
    value.items();
};

template <class T>
concept Textual = std::convertible_to<const T&, std::string_view>;

template <class T>
inline constexpr bool is_optional = false;
template <class T>
inline constexpr bool is_optional<std::optional<T>> = true;

std::string number_text(Number number);

// A value as Python prints it: True, None, 20, 20.0, 1e-05, [['dt', 0, 60]].
template <class T>
std::string to_text(const T& value) {
    if constexpr (Textual<T>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::same_as<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::integral<T>) {
        return std::to_string(value);
    } else if constexpr (std::convertible_to<T, Number>) {
        return number_text(value);
    } else if constexpr (is_optional<T>) {
        return value ? to_text(*value) : "None";
    } else {
        std::string list = "[";
        const auto add = [&list]<class Item>(const Item& item) {
            const char* quote = Textual<Item> ? "'" : "";
            list.append(list.size() > 1 ? ", " : "").append(quote).append(to_text(item)).append(quote);
        };
        if constexpr (Itemised<T>) {
            std::apply([&add](const auto&... items) { (add(items), ...); }, value.items());
        } else {
            for (const auto& item : value) add(item);
        }
        return list + "]";
    }
}

std::string fill_texts(std::string_view pattern, std::span<const std::string> texts);

// The pattern with {0}, {1}, ... replaced by the values as Python prints them; {0:0>3} pads.
template <class... Values>
std::string fill_in(std::string_view pattern, const Values&... values) {
    return fill_texts(pattern, std::array<std::string, sizeof...(Values)>{to_text(values)...});
}

// The text without the blanks around it.
std::string_view trimmed(std::string_view text);

// Plain decimal numbers with blanks around them allowed: no "1_000", no "nan", nothing beyond 64 bits.
std::optional<Int> parse_whole(std::string_view text);
std::optional<double> parse_real(std::string_view text);
// "1", "yes", "true" and "on", or "0", "no", "false" and "off", in any capitals.
std::optional<bool> parse_boolean(std::string_view text);

// Whether the item is one of those between the semicolons. They are not trimmed; an empty list is one empty
// item.
bool list_holds(std::string_view list, std::string_view item);
// The same with the blanks around each item left out, for lists of what never holds a blank, such as GUIDs.
bool list_holds_trimmed(std::string_view list, std::string_view item);

// Whether two names are the same but for the capitals of their ASCII letters, as the settings' keys are.
bool same_key(std::string_view one, std::string_view other);

// The characters of a UTF-8 text, lone surrogates included.
std::u32string code_points(std::string_view text);

}  // namespace marvessa
