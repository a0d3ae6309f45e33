#pragma once
// What every fuzz target needs: a check that stops the run where a property fails, and the
// input cut into a program's arguments.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnwick::fuzz {

inline void Require(bool condition) {
    if (!condition) __builtin_trap();
}

// The bytes as the arguments a program receives: NUL ends each one.
inline std::vector<std::string> Arguments(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.emplace_back();
        } else {
            arguments.back() += static_cast<char>(data[i]);
        }
    }
    return arguments;
}

}  // namespace tarnwick::fuzz
