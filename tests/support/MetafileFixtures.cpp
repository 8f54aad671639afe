// Metafile headers and records spelled out field by field.
#include "support/MetafileFixtures.h"

#include "support/LittleEndianBytes.h"

namespace tavistry::test {

// Nine fields, each a value and its byte width, 22 bytes in all: the 4-byte key, a 2-byte handle,
// the box's left, top, right and bottom, the 1440 units per inch, a 4-byte reserved field and the
// 2-byte checksum.
std::vector<std::uint8_t> PlaceableWmf() {
  // Bounding box 0,0 - 1440,720 at 1440 units per inch: 1 x 0.5 inch.
  return LittleEndianBytes(
      {{0x9AC6CDD7, 4}, {0, 2}, {0, 2}, {0, 2}, {1440, 2}, {720, 2}, {1440, 2}, {0, 4}, {0, 2}});
}

// The 18-byte header declares its own size as 9 words. Every record then begins with its size in
// 16-bit words. The 5-word records are 10 bytes: the 4-byte size, the 2-byte function and two
// 2-byte parameters. The end record is 3 words: the size and the function alone.
std::vector<std::uint8_t> StandardWmf() {
  // Header, a SetWindowOrg record, a SetWindowExt record (height 300, width
  // 400), then the end record.
  return LittleEndianBytes({{1, 2},
                            {9, 2},
                            {0x0300, 2},
                            {0, 4},
                            {0, 2},
                            {0, 4},
                            {0, 2},
                            {5, 4},
                            {0x020B, 2},
                            {0, 2},
                            {0, 2},
                            {5, 4},
                            {0x020C, 2},
                            {300, 2},
                            {400, 2},
                            {3, 4},
                            {0, 2}});
}

// The record type and size come first. Next are the bounds 0,0 - 95,47, which cover 96 x 48 pixels
// when both ends are counted. Then come the frame and the signature: eleven 4-byte fields, 44
// bytes.
std::vector<std::uint8_t> EnhancedMetafile() {
  // Frame 0,0 - 2540,1270 hundredths of a millimetre: 1 x 0.5 inch.
  std::vector<std::uint8_t> bytes = LittleEndianBytes({{1, 4},
                                                       {88, 4},
                                                       {0, 4},
                                                       {0, 4},
                                                       {95, 4},
                                                       {47, 4},
                                                       {0, 4},
                                                       {0, 4},
                                                       {2540, 4},
                                                       {1270, 4},
                                                       {0x464D4520, 4}});
  // The size field claims 88 bytes, so the rest of the header is padded with zeros to match it.
  bytes.resize(88, 0);
  return bytes;
}

// The names' extensions tell the seed corpus which reader each file is meant for.
std::vector<NamedFile> MetafileSeedFiles() {
  return {{"placeable.wmf", PlaceableWmf()},
          {"standard.wmf", StandardWmf()},
          {"drawing.emf", EnhancedMetafile()}};
}

}  // namespace tavistry::test
