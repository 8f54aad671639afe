// The ICC profile a JPEG file carries: one profile cut into the payloads of
// APP2 "ICC_PROFILE" segments (a segment holds at most 64 KB), each numbered
// with its place in the sequence, which are joined again in that order.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavistry {

// The profile held by segments, the payloads of the file's APP2 segments in
// file order; nothing when none of them holds a piece of a profile. Pieces
// are joined by their sequence numbers, a number met twice counting once; a
// piece that is missing leaves the profile short, which its header then
// tells (the planner sets such a profile aside).
std::optional<std::vector<std::uint8_t>> JoinIccProfile(
    std::span<const std::span<const std::uint8_t>> segments);

}  // namespace tavistry
