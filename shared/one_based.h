#pragma once
// Fixed arrays indexed from 1, as the record's check boxes and options are numbered.

#include <array>
#include <cstddef>
#include <stdexcept>

namespace tarnwick {

template <typename T, std::size_t N>
class OneBased {
  public:
    T& operator[](std::size_t i) { return items_.at(checked(i)); }
    const T& operator[](std::size_t i) const { return items_.at(checked(i)); }
    static constexpr std::size_t size() { return N; }
    bool operator==(const OneBased&) const = default;

  private:
    static std::size_t checked(std::size_t i) {
        if (i < 1 || i > N) throw std::out_of_range("one-based index out of range");
        return i - 1;
    }
    std::array<T, N> items_{};
};

}  // namespace tarnwick
