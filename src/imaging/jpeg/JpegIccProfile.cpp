// Joining a profile's pieces: each APP2 payload starts with "ICC_PROFILE",
// a zero byte, its sequence number (from 1) and the number of pieces.
#include "JpegIccProfile.h"

#include <algorithm>
#include <cstring>

namespace tavistry {
namespace {

constexpr char kTag[] = "ICC_PROFILE";  // with its closing zero byte: 12 bytes
constexpr std::size_t kTagBytes = sizeof kTag;
constexpr std::size_t kPieceHeaderBytes = kTagBytes + 2;  // the tag, number, count

struct Piece {
  std::uint8_t number = 0;
  std::span<const std::uint8_t> bytes;
};

bool HoldsPiece(std::span<const std::uint8_t> payload) {
  return payload.size() >= kPieceHeaderBytes && std::memcmp(payload.data(), kTag, kTagBytes) == 0;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> JoinIccProfile(
    std::span<const std::span<const std::uint8_t>> segments) {
  std::vector<Piece> pieces;
  for (const std::span<const std::uint8_t> payload : segments) {
    if (HoldsPiece(payload))
      pieces.push_back({payload[kTagBytes], payload.subspan(kPieceHeaderBytes)});
  }
  if (pieces.empty())
    return std::nullopt;
  std::stable_sort(pieces.begin(), pieces.end(),
                   [](const Piece& a, const Piece& b) { return a.number < b.number; });
  std::vector<std::uint8_t> profile;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0 && pieces[i].number == pieces[i - 1].number)
      continue;
    profile.insert(profile.end(), pieces[i].bytes.begin(), pieces[i].bytes.end());
  }
  return profile;
}

}  // namespace tavistry
