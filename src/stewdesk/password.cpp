// The simulator has no password field, so each frame swaps what was typed into a plain one for stars.
#include <bit>

#include "host/library.hpp"
#include "stewdesk.hpp"

namespace marvessa {
namespace {

// Each character of a UTF-8 text, as its bytes.
std::vector<std::string> characters(std::string_view text) {
    std::vector<std::string> found;
    for (const char byte : text) {
        const bool continues = std::countl_one(static_cast<unsigned char>(byte)) == 1;
        if (!continues || found.empty()) found.emplace_back();
        found.back() += byte;
    }
    return found;
}

std::string stars_for(std::string_view text) {
    std::string stars(characters(text).size(), '*');
    return stars;
}

// A star stands for the password's character at the same place, if it has one there.
std::string unmasked(std::string_view field, std::string_view password) {
    const std::vector<std::string> shown = characters(field);
    std::vector<std::string> known = characters(password);
    known.resize(shown.size());
    std::string result;
    for (std::size_t place = 0; place < shown.size(); ++place) {
        result += shown[place] == "*" ? known[place] : shown[place];
    }
    return result;
}

}  // namespace

void Stewdesk::follow_typing() {
    const py::Object content = adm_password_text.text();
    if (content.equals(mask_)) {  // nothing was typed
        adm_password_text.set_text(mask_);
        return;
    }
    const std::string field = stripped(content);
    const std::string old = std::exchange(psw_text, unmasked(field, psw_text));
    mask_ = py::to_python(stars_for(field));
    adm_password_text.set_text(mask_);
    if (psw_text == old) return;
    ac::log(fill_in("ADMIN - _ac_update - 0003 - old: {0} - new: {1} - hide: {2}", stars_for(old),
                    stars_for(psw_text), stars_for(field)));
}

}  // namespace marvessa
