#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/number.hpp"

namespace marvessa {

// Raw bytes, where a plain std::string is a text.
struct Bytes {
    std::string data;
};

// Builds the payload of a message to the server side: fields back to back, numbers little-endian.
// A value that does not fit its field is an error and appends nothing.
class BinaryWriter {
public:
    void write_byte(Int data);
    void write_uint16(Int data);
    void write_uint64(std::uint64_t data);
    void write_bytes(const std::vector<Int>& data, Int length);
    void write_string(const std::string& data);       // u8 byte count, then UTF-8
    void write_byte_string(const std::string& data);  // u64 byte count, then UTF-8
    void write_utf_string(const std::string& data);   // u8 character count, then UTF-32

    Bytes _get_buff() const { return buff; }

    Bytes buff;

private:
    void append(std::uint64_t value, int width);
};

}  // namespace marvessa
