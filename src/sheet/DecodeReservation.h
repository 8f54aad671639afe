// How much of the shared budget one picture's decode reserves before it
// starts: a bound on what it may set aside, worked out from what recording the
// picture learnt (its file's size and its full size), never more than the
// budget its file allows it.
#pragma once

#include <cstdint>

namespace tavistry {

// The bytes a decode of a fileBytes-byte file holding a sourceWidth x
// sourceHeight picture reserves when available bytes are shared: the file
// itself and a generous allowance per source pixel, capped by the file's own
// decode budget (DecodeBudget) against available. Sides below zero count as
// zero; the products saturate instead of wrapping.
std::uint64_t DecodeReservation(std::uint64_t fileBytes, std::int32_t sourceWidth,
                                std::int32_t sourceHeight, std::uint64_t available) noexcept;

}  // namespace tavistry
