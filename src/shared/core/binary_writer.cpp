/*
 * Appends message fields to a byte buffer, lowest byte first. The number writers check the range
 * and then share append(); the text writers check the text, write its count and add the content.
 * Every check that can throw comes before the first change to buff, which is what keeps a refused
 * value from leaving half a field.
 */
#include "core/binary_writer.hpp"

#include <stdexcept>

#include "core/text.hpp"

namespace marvessa {
namespace {

// The sign is tested first because the cast would turn -1 into a huge unsigned number.
std::uint64_t at_most(Int value, Int largest) {
    if (value < 0 || value > largest)
        throw std::overflow_error(fill_in("the value must be 0 to {0}", largest));
    return static_cast<std::uint64_t>(value);
}

// A display text may hold a lone surrogate; a payload may not.
std::u32string encodable(const std::string& text) {
    std::u32string points = code_points(text);
    for (const char32_t point : points) {
        if (point >= 0xD800 && point <= 0xDFFF) throw std::invalid_argument("the text is not valid Unicode");
    }
    return points;
}

}  // namespace

void BinaryWriter::write_byte(Int data) {
    append(at_most(data, UINT8_MAX), 1);
}

void BinaryWriter::write_uint16(Int data) {
    append(at_most(data, UINT16_MAX), 2);
}

void BinaryWriter::write_uint64(std::uint64_t data) {
    append(data, 8);
}

void BinaryWriter::write_bytes(const std::vector<Int>& data, Int length) {
    if (std::ssize(data) != length)
        throw std::invalid_argument(fill_in("exactly {0} bytes are needed", length));
    // Bytes are collected in a writer of their own, so a bad third byte does not leave the first
    // two in buff.
    BinaryWriter checked;
    for (const Int byte : data) checked.write_byte(byte);
    buff.data += checked.buff.data;
}

void BinaryWriter::write_string(const std::string& data) {
    // Called only for its exception; the UTF-8 bytes are written as they are.
    encodable(data);
    // Counts bytes, not characters, and throws above 255 before any of the text is added.
    write_byte(std::ssize(data));
    buff.data += data;
}

void BinaryWriter::write_byte_string(const std::string& data) {
    encodable(data);
    write_uint64(data.size());
    buff.data += data;
}

void BinaryWriter::write_utf_string(const std::string& data) {
    const std::u32string points = encodable(data);
    write_byte(std::ssize(points));
    for (const char32_t point : points) append(point, 4);
}

void BinaryWriter::append(std::uint64_t value, int width) {
    // For 258 in two bytes this appends 2 and then 1.
    for (int i = 0; i < width; ++i) buff.data += static_cast<char>(value >> (8 * i));
}

}  // namespace marvessa
