/*
 * Turns values into texts and settings texts into values. fill_in() in the header converts its
 * values with to_text(), so fill_texts() sees nothing but strings. The number parsers strip blanks
 * and a plus sign, demand that the whole text is used up, and answer with an empty optional
 * instead of throwing. The list lookups share one walk over the semicolons.
 */
#include "core/text.hpp"

#include <fmt/args.h>
#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>

namespace marvessa {
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view BLANKS = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) return "";
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

namespace {

// The number without its blanks and its plus sign, which std::from_chars would refuse.
std::string_view bare(std::string_view text) {
    text = trimmed(text);
    // "+-5" keeps its plus sign and is refused later; without that test it would be read as -5.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    return text;
}

// Whether one of the items between the semicolons matches.
template <class Match>
bool any_item(std::string_view list, const Match& match) {
    for (;;) {
        const auto end = list.find(';');
        // At the last item end is npos, and substr() then takes all that is left. "a;" therefore
        // holds two items, "a" and an empty one.
        if (match(list.substr(0, end))) return true;
        if (end == std::string_view::npos) return false;
        list.remove_prefix(end + 1);
    }
}

template <class T>
std::errc parse_all(std::string_view text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // std::from_chars stops at the first character it cannot use, so "12abc" would pass as 12
    // without this comparison.
    return end == text.data() + text.size() ? error : std::errc::invalid_argument;
}

}  // namespace

std::string number_text(Number number) {
    if (number.is_whole()) return fmt::to_string(number.whole());
    if (std::isnan(number.real())) return "nan";
    std::string text = fmt::to_string(number.real());
    // fmt prints 20.0 as "20", so ".0" is added to keep it apart from a whole 20. Texts with a
    // point, an exponent or "inf" hold other characters and stay as they are.
    if (text.find_first_not_of("-0123456789") == std::string::npos) text += ".0";
    return text;
}

std::string fill_texts(std::string_view pattern, std::span<const std::string> texts) {
    fmt::dynamic_format_arg_store<fmt::format_context> arguments;
    arguments.reserve(texts.size(), 0);
    // Views are stored without copying, so the texts must outlive the formatting. As every
    // argument is a string, a pattern can pad or align it, but a numeric format such as {0:.2f}
    // throws.
    for (const std::string& text : texts) arguments.push_back(fmt::string_view(text));
    return fmt::vformat(pattern, arguments);
}

std::optional<Int> parse_whole(std::string_view text) {
    Int value = 0;
    if (parse_all(bare(text), value) != std::errc()) return std::nullopt;
    return value;
}

std::optional<double> parse_real(std::string_view text) {
    double value = 0;
    const std::errc error = parse_all(bare(text), value);
    // Too close to zero is zero; too large is no number.
    const bool tiny = text.find("e-") != std::string_view::npos || text.find("E-") != std::string_view::npos;
    // The range error is the same at both ends, so the exponent's sign decides: "1e-400" gives
    // 0.0, "1e400" gives nothing.
    if (error == std::errc::result_out_of_range && tiny) return 0.0;
    // std::from_chars accepts "inf" and "nan", which the finite test turns away.
    if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool list_holds(std::string_view list, std::string_view item) {
    return any_item(list, [item](std::string_view listed) { return listed == item; });
}

bool list_holds_trimmed(std::string_view list, std::string_view item) {
    return any_item(list, [item](std::string_view listed) { return trimmed(listed) == item; });
}

std::optional<bool> parse_boolean(std::string_view text) {
    for (const auto word : {"1", "yes", "true", "on"}) {
        // The text is not trimmed here, so " yes" is not understood.
        if (same_key(text, word)) return true;
    }
    for (const auto word : {"0", "no", "false", "off"}) {
        if (same_key(text, word)) return false;
    }
    return std::nullopt;
}

bool same_key(std::string_view one, std::string_view other) {
    const auto lower = [](char character) {
        return 'A' <= character && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
    };
    return std::ranges::equal(one, other, {}, lower, lower);
}

std::u32string code_points(std::string_view text) {
    std::u32string points;
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        // The leading one bits tell the kind of byte: none for ASCII, one for a continuation, two
        // or more for the first byte of a longer character.
        const int marker_bits = std::countl_one(byte);
        const char32_t payload = byte & (0x7FU >> marker_bits);
        if (marker_bits == 1 && !points.empty()) {
            // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 41 = 233, the
            // code point of "é". Nothing is validated, so surrogates come through for the caller
            // to judge.
            points.back() = points.back() << 6 | payload;
        } else {
            points += payload;
        }
    }
    return points;
}

}  // namespace marvessa
