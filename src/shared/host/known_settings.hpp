// The sections and keys of the three settings texts that some rule, or the entry script, reads.
#pragma once

#include <span>
#include <string_view>

#include "host/component.hpp"
#include "host/document.hpp"

namespace marvessa {

// A section and its keys between blanks. In a name, "{0}" stands for the number of a family's member.
struct KnownSection {
    std::string_view name;
    std::string_view keys;
};

std::span<const KnownSection> penalty_settings();
std::span<const KnownSection> admin_settings();
std::span<const KnownSection> track_settings();

// Says each section of the document that no rule reads, and each key of a known section that none reads:
// nearly always a slip of the pen.
void say_unread(const Component& reader, const Document& document, std::span<const KnownSection> known);

}  // namespace marvessa
