#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Tovu::Engine {

// A 128-bit identifier. NewGuid makes a random (version 4) one; its text form is 8-4-4-4-12 lower-case hex
// digits ("3f2a9c1e-07b4-4d21-9a6e-5b0c8d7e1f42"). Not a secret: ids for tweens, receipts and the like.
class Guid {
public:
    // Fills `count` bytes at `bytes` with random data.
    using RandomSource = std::function<void(std::uint8_t* bytes, std::size_t count)>;

    Guid() = default;
    explicit Guid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    // A new random id from the process-wide source (the system's random device unless one was installed).
    static Guid NewGuid();
    static Guid NewGuid(const RandomSource& random);
    // Installs the source NewGuid() uses; null goes back to the system's random device. For tests.
    static void UseRandomSource(RandomSource random);

    // Accepts the 8-4-4-4-12 form in either letter case; nothing for any other text.
    static std::optional<Guid> TryParse(std::string_view text);

    std::string ToString() const;
    const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }
    bool IsEmpty() const;
    bool operator==(const Guid&) const = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace Tovu::Engine
