/*
 * Round-trips artwork through WriteArtwork and ReadArtworkDb, and checks what the reader and
 * decoders make of intact, damaged and cut-short input. Write returns the database bytes and the
 * ithmb files by name; Read and Decode wrap the library calls over std::string bytes.
 * LargestImage, FindArtwork, DecodeRgb565 and EncodeBmp are then checked on the result. Patch and
 * Rename change single fields of written records, so each damage case hits one known field.
 * Gradient's colours survive RGB565 exactly, so decoded pixels can be compared with the source.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "itdb/artwork_db.h"
#include "itdb/image_file.h"
#include "tools/itdb_make/artwork_writer.h"

namespace itdb {
namespace {

using Rgb = std::array<std::uint8_t, 3>;

// Views a string's bytes as unsigned for the library's byte-pointer calls; the string must outlive
// the pointer.
const std::uint8_t* Bytes(const std::string& s) {
  return reinterpret_cast<const std::uint8_t*>(s.data());
}

ReadResult Read(const std::string& bytes, ArtworkDb* db) {
  return ReadArtworkDb(Bytes(bytes), bytes.size(), db);
}

bool Decode(const std::string& ithmb, const ArtworkImage& image, Picture* picture) {
  return DecodeRgb565(Bytes(ithmb), ithmb.size(), image, picture);
}

// Pixels are three bytes each in row-major order. In a 6-wide picture, pixel (2, 1) starts at byte
// (6 + 2) * 3 = 24.
Rgb PixelAt(const Picture& picture, std::uint32_t x, std::uint32_t y) {
  const std::uint8_t* p = &picture.rgb[(std::size_t{y} * picture.width + x) * 3];
  return {p[0], p[1], p[2]};
}

std::uint32_t Le32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(s[at + i]);
  return v;
}

// A pixel of a 24-bit bottom-up BMP, read the way a viewer reads one.
Rgb BmpPixel(const std::string& bmp, std::uint32_t x, std::uint32_t y) {
  const std::uint32_t width = Le32(bmp, 18);
  const std::uint32_t height = Le32(bmp, 22);
  // Rows are padded to a multiple of four bytes: width 5 takes 15 bytes, padded to 16.
  const std::size_t row = (width * 3 + 3) / 4 * 4;
  // Rows are stored bottom-up, so y = 0 is the last row stored; the word at offset 10 says where
  // pixel data starts. Bytes are stored blue, green, red and returned as red, green, blue.
  const std::size_t at = Le32(bmp, 10) + (height - 1 - y) * row + x * 3;
  return {static_cast<std::uint8_t>(bmp[at + 2]), static_cast<std::uint8_t>(bmp[at + 1]),
          static_cast<std::uint8_t>(bmp[at])};
}

// Four quarters of different colours, as the top-left, top-right, bottom-left, bottom-right.
Picture Quarters(std::uint32_t side, const std::array<Rgb, 4>& colours) {
  Picture picture;
  picture.width = picture.height = side;
  for (std::uint32_t y = 0; y < side; ++y) {
    for (std::uint32_t x = 0; x < side; ++x) {
      // Picks colour 0 to 3 by half: +2 in the bottom half, +1 in the right half. For side 320 the
      // halves meet at 160.
      const Rgb& c = colours[(y >= side / 2 ? 2 : 0) + (x >= side / 2 ? 1 : 0)];
      picture.rgb.insert(picture.rgb.end(), c.begin(), c.end());
    }
  }
  return picture;
}

// Every pixel different: red from x, green from y (both multiples of 8, kept by RGB565).
Picture Gradient(std::uint32_t width, std::uint32_t height) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      // Repeating the top bits fills the bits RGB565 drops, the same way the decoder widens them.
      // x = 5 gives 40 | 1 = 41 in red, and y = 9 gives 72 | 1 = 73 in green. Values fit a byte
      // only while x and y are below 32.
      picture.rgb.insert(picture.rgb.end(),
                         {static_cast<std::uint8_t>(x * 8 | (x * 8) >> 5),
                          static_cast<std::uint8_t>(y * 8 | (y * 8) >> 6), 0xFF});
    }
  }
  return picture;
}

struct Written {
  std::string db;
  std::map<std::string, std::string> ithmb;
};

// Writes the entries and returns the database together with every ithmb file the writer produced,
// keyed by file name.
Written Write(const std::vector<ArtworkEntry>& items) {
  Written written;
  WriteArtwork(items, &written.db, &written.ithmb);
  return written;
}

TEST(ArtworkRoundTripTest, LargestCoverComesBackAsABitmapWithItsPixels) {
  // Colours as RGB565 keeps them: 5 and 6 bits widened by repeating their top bits.
  const std::array<Rgb, 4> colours = {Rgb{0xFF, 0x00, 0x00}, Rgb{0x12, 0x34, 0x56},
                                      Rgb{0x80, 0x80, 0x80}, Rgb{0xFF, 0xFF, 0xFF}};
  // Each channel as stored and then widened. Blue 0x56 keeps 5 bits, 0x56 >> 3 = 0x0A, which
  // widens to 0x0A << 3 | 0x0A >> 2 = 0x52. Green 0x80 keeps 6 bits, 0x20, which widens to 0x80 |
  // 0x02 = 0x82.
  const std::array<Rgb, 4> kept = {Rgb{0xFF, 0x00, 0x00}, Rgb{0x10, 0x34, 0x52},
                                   Rgb{0x84, 0x82, 0x84}, Rgb{0xFF, 0xFF, 0xFF}};
  const Written written =
      Write({{0, 0x1122334455667788ull, Quarters(320, colours), ClassicArtworkFormats()}});

  ArtworkDb db;
  ASSERT_EQ(Read(written.db, &db), ReadResult::kComplete);
  ASSERT_EQ(db.items.size(), 1u);
  const ArtworkImage* largest = LargestImage(db.items[0]);
  ASSERT_NE(largest, nullptr);
  // The largest Classic image is format 1060, and its file name comes from the format id.
  EXPECT_EQ(largest->ithmb_name, "F1060_1.ithmb");
  Picture picture;
  ASSERT_TRUE(Decode(written.ithmb.at(largest->ithmb_name), *largest, &picture));
  const std::string bmp = EncodeBmp(picture);

  // A 54-byte header, then 320 rows of 960 bytes. 960 is already a multiple of four, so there is
  // no padding.
  ASSERT_EQ(bmp.size(), 54u + 320 * 320 * 3);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(Le32(bmp, 2), bmp.size());
  EXPECT_EQ(Le32(bmp, 14), 40u);
  EXPECT_EQ(Le32(bmp, 18), 320u);
  EXPECT_EQ(Le32(bmp, 22), 320u);
  // Reads the two-byte plane count and the two-byte bit count after it as one word.
  EXPECT_EQ(Le32(bmp, 26), 1u | (24u << 16));  // one plane, 24 bits a pixel
  EXPECT_EQ(Le32(bmp, 30), 0u);                // not compressed
  EXPECT_EQ(BmpPixel(bmp, 0, 0), kept[0]);
  EXPECT_EQ(BmpPixel(bmp, 319, 0), kept[1]);
  // Columns 159 and 160 straddle the halves of the 320-pixel side, so these checks show that no
  // quarter bleeds into its neighbour and that rows are not flipped.
  EXPECT_EQ(BmpPixel(bmp, 159, 159), kept[0]);
  EXPECT_EQ(BmpPixel(bmp, 160, 159), kept[1]);
  EXPECT_EQ(BmpPixel(bmp, 0, 319), kept[2]);
  EXPECT_EQ(BmpPixel(bmp, 160, 160), kept[3]);
  EXPECT_EQ(BmpPixel(bmp, 319, 319), kept[3]);
}

struct DeviceCase {
  const char* name;
  std::vector<ArtworkFormatSize> formats;
  std::uint32_t largest_format;
};

class DeviceTest : public ::testing::TestWithParam<DeviceCase> {};

// Writes a red item and a blue item in each device's formats. It then checks every image record,
// and that the largest image of the second item decodes to blue.
TEST_P(DeviceTest, ReadsEveryImageAndPicksTheLargest) {
  const DeviceCase& device = GetParam();
  const Written written = Write({{0x64, 7, SolidPicture(8, 8, 0xFF, 0, 0), device.formats},
                                 {0, 8, SolidPicture(8, 8, 0, 0, 0xFF), device.formats}});
  ArtworkDb db;
  ASSERT_EQ(Read(written.db, &db), ReadResult::kComplete);
  ASSERT_EQ(db.items.size(), 2u);
  EXPECT_EQ(db.items[0].id, 0x64u);
  EXPECT_EQ(db.items[0].song_id, 7u);
  // Item id 0 was given 0x64 + 1 = 101, one past the first item's id.
  EXPECT_EQ(db.items[1].id, 101u);
  EXPECT_EQ(db.items[1].song_id, 8u);
  ASSERT_EQ(db.formats.size(), device.formats.size());
  for (const ArtworkItem& item : db.items) {
    ASSERT_EQ(item.images.size(), device.formats.size());
    for (std::size_t i = 0; i < item.images.size(); ++i) {
      const ArtworkImage& image = item.images[i];
      const ArtworkFormatSize& format = device.formats[i];
      // Two bytes a pixel with no padding in these formats. Each format's file holds the first
      // item at offset 0 and the second right after it.
      const std::uint32_t size = format.width * format.height * 2u;
      EXPECT_EQ(image.format_id, format.format_id);
      EXPECT_EQ(image.ithmb_name, "F" + std::to_string(format.format_id) + "_1.ithmb");
      EXPECT_EQ(image.width, format.width);
      EXPECT_EQ(image.height, format.height);
      EXPECT_EQ(image.size, size);
      EXPECT_EQ(image.offset, &item == &db.items[0] ? 0u : size);  // one after the other
    }
  }
  const ArtworkImage* largest = LargestImage(db.items[1]);
  ASSERT_NE(largest, nullptr);
  EXPECT_EQ(largest->format_id, device.largest_format);
  Picture picture;
  ASSERT_TRUE(Decode(written.ithmb.at(largest->ithmb_name), *largest, &picture));
  EXPECT_EQ(PixelAt(picture, 0, 0), (Rgb{0, 0, 0xFF}));
}

// Gives the format expected to be the largest for each device's list; each instance is named after
// its case.
INSTANTIATE_TEST_SUITE_P(Devices, DeviceTest,
                         ::testing::Values(DeviceCase{"Photo", PhotoArtworkFormats(), 1016},
                                           DeviceCase{"Video", VideoArtworkFormats(), 1029},
                                           DeviceCase{"Nano", NanoArtworkFormats(), 1027},
                                           DeviceCase{"Classic", ClassicArtworkFormats(), 1060}),
                         [](const auto& info) { return info.param.name; });

TEST(ArtworkTest, ItemWithoutImagesHasNoLargest) {
  EXPECT_EQ(LargestImage(ArtworkItem{}), nullptr);
}

struct LookupCase {
  const char* name;
  std::uint32_t mhii_link;
  std::uint64_t persistent_id;
  std::uint32_t found;  // the item's id; 0 for none
};

class LookupTest : public ::testing::TestWithParam<LookupCase> {};

// Items 200 and 202 share a song id, so the result shows which match wins. Item 201 is the only
// one with 0xBBBB.
TEST_P(LookupTest, ByLinkElseBySongId) {
  ArtworkDb db;
  db.items = {{200, 0xAAAAull, {}}, {201, 0xBBBBull, {}}, {202, 0xAAAAull, {}}};
  const ArtworkItem* item = FindArtwork(db, GetParam().mhii_link, GetParam().persistent_id);
  EXPECT_EQ(item == nullptr ? 0u : item->id, GetParam().found);
}

// The link is tried against item ids first. An unknown link falls back to the first item whose
// song id matches, and with zero for both, no item matches.
INSTANTIATE_TEST_SUITE_P(Lookups, LookupTest,
                         ::testing::Values(LookupCase{"Link", 201, 0, 201},
                                           LookupCase{"LinkWinsOverSongId", 202, 0xBBBB, 202},
                                           LookupCase{"UnknownLinkFallsBack", 999, 0xBBBB, 201},
                                           LookupCase{"SongIdFirstMatch", 0, 0xAAAA, 200},
                                           LookupCase{"Neither", 999, 0xCCCC, 0},
                                           LookupCase{"Zeros", 0, 0, 0}),
                         [](const auto& info) { return info.param.name; });

TEST(ArtworkDecodeTest, PaddedRowsAreSkipped) {
  const Picture gradient = Gradient(6, 4);
  // Format 2000 is 6 by 4 with padding 3 and 1. Each stored row holds 6 + 3 = 9 pixels over 4 + 1
  // = 5 rows, 90 bytes in all, and the decoder must drop the padding to give back the 6 by 4
  // gradient.
  const Written written = Write({{0, 1, gradient, {{2000, 6, 4, 3, 1}}}});
  ArtworkDb db;
  ASSERT_EQ(Read(written.db, &db), ReadResult::kComplete);
  const ArtworkImage& image = db.items.at(0).images.at(0);
  EXPECT_EQ(image.horizontal_padding, 3);
  EXPECT_EQ(image.vertical_padding, 1);
  EXPECT_EQ(image.size, 9u * 5 * 2);
  Picture picture;
  ASSERT_TRUE(Decode(written.ithmb.at("F2000_1.ithmb"), image, &picture));
  EXPECT_EQ(picture.width, 6u);
  EXPECT_EQ(picture.height, 4u);
  EXPECT_EQ(picture.rgb, gradient.rgb);
}

TEST(ArtworkDecodeTest, NegativePaddingNarrowsNoRow) {
  const Picture gradient = Gradient(3, 2);
  const Written written = Write({{0, 1, gradient, {{2000, 3, 2, 0, 0}}}});
  // Built by hand: 12 bytes is 3 by 2 pixels at two bytes each. The padding of -2 must not shorten
  // a row's stride below its width.
  ArtworkImage image{2000, "F2000_1.ithmb", 0, 12, 3, 2, -2, -2};
  Picture picture;
  ASSERT_TRUE(Decode(written.ithmb.at("F2000_1.ithmb"), image, &picture));
  EXPECT_EQ(picture.rgb, gradient.rgb);
}

TEST(ArtworkDecodeTest, FiveAndSixBitsWidenToEight) {
  // 0x8410 has red 10000, green 100000 and blue 10000. Repeating the top bits gives 0x84, 0x82 and
  // 0x84.
  const std::vector<std::pair<std::uint16_t, Rgb>> cases = {
      {0x0000, {0x00, 0x00, 0x00}}, {0xFFFF, {0xFF, 0xFF, 0xFF}}, {0xF800, {0xFF, 0x00, 0x00}},
      {0x07E0, {0x00, 0xFF, 0x00}}, {0x001F, {0x00, 0x00, 0xFF}}, {0x8410, {0x84, 0x82, 0x84}},
      {0x0821, {0x08, 0x04, 0x08}}, {0x7BEF, {0x7B, 0x7D, 0x7B}}};
  std::string ithmb;
  // Stores each 16-bit value little-endian, low byte first.
  for (const auto& [v, rgb] : cases)
    ithmb += std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
  const auto count = static_cast<std::uint32_t>(cases.size());
  Picture picture;
  ASSERT_TRUE(Decode(ithmb, ArtworkImage{1, "F1_1.ithmb", 0, count * 2, count, 1, 0, 0}, &picture));
  for (std::uint32_t i = 0; i < count; ++i) {
    EXPECT_EQ(PixelAt(picture, i, 0), cases[i].second) << std::hex << cases[i].first;
  }
}

struct BadImageCase {
  const char* name;
  std::function<void(ArtworkImage*)> damage;
};

class BadImageTest : public ::testing::TestWithParam<BadImageCase> {};

TEST_P(BadImageTest, GivesNoPicture) {
  // An ithmb of two 4x4 pictures; the damaged image is the second.
  const std::string ithmb(64, '\x55');
  // 64 bytes hold two 4 by 4 pictures of 32 bytes each. The undamaged image decodes first, so any
  // failure comes from the damage.
  ArtworkImage image{1, "F1_1.ithmb", 32, 32, 4, 4, 0, 0};
  Picture picture;
  ASSERT_TRUE(Decode(ithmb, image, &picture));
  GetParam().damage(&image);
  // Leaves stale pixels in the output, so the test sees that a failed decode clears the picture.
  picture.rgb.assign(3, 1);
  EXPECT_FALSE(Decode(ithmb, image, &picture));
  EXPECT_EQ(picture.width, 0u);
  EXPECT_TRUE(picture.rgb.empty());
}

// Offset 34 plus size 32 ends at 66, past 64. 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32 bits. Padding
// 1 needs 5 * 4 * 2 = 40 bytes where only 32 are given.
INSTANTIATE_TEST_SUITE_P(
    Damage, BadImageTest,
    ::testing::Values(
        BadImageCase{"OffsetPastTheEnd", [](ArtworkImage* i) { i->offset = 65; }},
        BadImageCase{"SizePastTheEnd", [](ArtworkImage* i) { i->offset = 34; }},
        BadImageCase{"OffsetPlusSizeWraps",
                     [](ArtworkImage* i) { i->offset = 0xFFFFFFF0u, i->size = 0x20; }},
        BadImageCase{"SizeShortOfTheRows", [](ArtworkImage* i) { i->size = 31; }},
        BadImageCase{"PaddingWidensPastTheSize",
                     [](ArtworkImage* i) { i->horizontal_padding = 1; }},
        BadImageCase{"NoWidth", [](ArtworkImage* i) { i->width = 0; }},
        BadImageCase{"NoHeight", [](ArtworkImage* i) { i->height = 0; }},
        BadImageCase{"AbsurdWidth",
                     [](ArtworkImage* i) { i->width = 1025, i->height = 1, i->size = 32; }},
        BadImageCase{"AbsurdHeight",
                     [](ArtworkImage* i) { i->height = 60000, i->width = 1, i->size = 32; }}),
    [](const auto& info) { return info.param.name; });

// Sets a little-endian field of the `nth` chunk tagged `tag` in `bytes`.
void Patch(std::string* bytes, const char* tag, int nth, std::size_t at, std::uint32_t value,
           std::size_t width = 4) {
  // nth counts from 0. The value is written low byte first into `width` bytes at `at` past the
  // tag's start. A failed ASSERT ends only this helper, and the calling test goes on.
  std::size_t pos = bytes->find(tag);
  for (int i = 0; i < nth && pos != std::string::npos; ++i) pos = bytes->find(tag, pos + 1);
  ASSERT_NE(pos, std::string::npos);
  for (std::size_t i = 0; i < width; ++i)
    (*bytes)[pos + at + i] = static_cast<char>(value >> (8 * i));
}

// An image whose sides no picture has, or whose stated size is short of its rows, is no image:
// the largest of the others is the cover, never one that cannot be decoded.
TEST(ArtworkReadTest, ImagesThatAreNoPictureAreLeftOut) {
  struct Case {
    const char* name;
    std::size_t at;
    std::uint32_t value;
    std::size_t width;
  };
  // Each case writes one field of the 320 by 320 image record at the given offset. 320 * 320 * 2 -
  // 1 is one byte short of that image's rows.
  const Case cases[] = {
      {"absurd width", 34, 60000, 2},
      {"absurd height", 32, 60000, 2},
      {"no width", 34, 0, 2},
      {"padding wider than any picture", 30, 2000, 2},
      {"size short of its rows", 24, 320 * 320 * 2 - 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Written written = Write({{0, 0x77, SolidPicture(320, 320, 1, 2, 3), ClassicArtworkFormats()}});
    // The second "mhni" of the item is the 320x320 picture (formats 1055, 1060, 1061).
    Patch(&written.db, "mhni", 1, c.at, c.value, c.width);
    ArtworkDb db;
    // The result is not checked; only which images remain matters here.
    Read(written.db, &db);
    ASSERT_EQ(db.items.size(), 1u);
    // Of the three Classic images only the damaged one is dropped, so the largest left is 1055,
    // and it still decodes.
    EXPECT_EQ(db.items[0].images.size(), 2u);
    const ArtworkImage* largest = LargestImage(db.items[0]);
    ASSERT_NE(largest, nullptr);
    EXPECT_EQ(largest->format_id, 1055u);
    Picture picture;
    EXPECT_TRUE(Decode(written.ithmb.at(largest->ithmb_name), *largest, &picture));
  }
}

struct DamageCase {
  const char* name;
  std::function<void(std::string*)> damage;
  ReadResult result;
  std::size_t items;   // items read
  std::size_t images;  // images of the first item read
};

class DamagedArtworkDbTest : public ::testing::TestWithParam<DamageCase> {};

// The reader keeps what it got before the damage. Whatever names survive, none may contain ':',
// '\\' or '/'.
TEST_P(DamagedArtworkDbTest, ReadsWhatLiesBeforeTheDamage) {
  Written written = Write({{0, 1, SolidPicture(4, 4, 1, 2, 3), PhotoArtworkFormats()},
                           {0, 2, SolidPicture(4, 4, 1, 2, 3), PhotoArtworkFormats()}});
  GetParam().damage(&written.db);
  ArtworkDb db;
  EXPECT_EQ(Read(written.db, &db), GetParam().result);
  ASSERT_EQ(db.items.size(), GetParam().items);
  if (!db.items.empty()) {
    EXPECT_EQ(db.items[0].images.size(), GetParam().images);
  }
  for (const ArtworkItem& item : db.items) {
    for (const ArtworkImage& image : item.images) {
      EXPECT_EQ(image.ithmb_name.find_first_of(":\\/"), std::string::npos);
    }
  }
}

// Gives the first image's name record `name` (at most as long as ":F1016_1.ithmb").
void Rename(std::string* bytes, const std::string& name) {
  // Finds the first image's name text, stored two bytes a character with each high byte zero.
  const std::size_t text =
      bytes->find(std::string(":\0F\0"
                              "1\0"
                              "0\0"
                              "1\0"
                              "6\0",
                              12));
  ASSERT_NE(text, std::string::npos);
  ASSERT_LE(name.size(), 14u);
  // Writes only the low bytes, since the high ones are already zero. The length field, 12 bytes
  // before the text, gets the new length in bytes, and any old characters past it stay in place.
  for (std::size_t i = 0; i < name.size(); ++i) (*bytes)[text + 2 * i] = name[i];
  const auto length = static_cast<std::uint32_t>(name.size() * 2);
  for (std::size_t i = 0; i < 4; ++i)
    (*bytes)[text - 12 + i] = static_cast<char>(length >> (8 * i));
}

// HostileItemCount still yields both items, so reading goes by the records present rather than by
// the count. ItemPastTheEnd on the second item keeps the first item whole. A name that climbs out,
// is a path or is empty drops that image, while the read still counts as complete.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedArtworkDbTest,
    ::testing::Values(
        DamageCase{"Intact", [](std::string*) {}, ReadResult::kComplete, 2, 2},
        DamageCase{"NotAnArtworkDb", [](std::string* b) { (*b)[3] = 'x'; }, ReadResult::kUnusable,
                   0, 0},
        DamageCase{"HeaderPastTheEnd", [](std::string* b) { Patch(b, "mhfd", 0, 4, 1u << 30); },
                   ReadResult::kUnusable, 0, 0},
        DamageCase{"SectionOfNoLength", [](std::string* b) { Patch(b, "mhsd", 0, 8, 0); },
                   ReadResult::kPartial, 0, 0},
        DamageCase{"SectionHeaderOfNoLength", [](std::string* b) { Patch(b, "mhsd", 0, 4, 0); },
                   ReadResult::kPartial, 0, 0},
        DamageCase{"HostileItemCount", [](std::string* b) { Patch(b, "mhli", 0, 8, 0xFFFFFFFF); },
                   ReadResult::kPartial, 2, 2},
        DamageCase{"ItemOfNoLength", [](std::string* b) { Patch(b, "mhii", 0, 8, 0); },
                   ReadResult::kPartial, 0, 0},
        DamageCase{"ItemPastTheEnd", [](std::string* b) { Patch(b, "mhii", 1, 8, 1u << 30); },
                   ReadResult::kPartial, 1, 2},
        DamageCase{"ContainerOfNoLength", [](std::string* b) { Patch(b, "mhod", 0, 8, 0); },
                   ReadResult::kPartial, 2, 0},
        DamageCase{"ImageHeaderPastItsRecord", [](std::string* b) { Patch(b, "mhni", 0, 4, 999); },
                   ReadResult::kPartial, 2, 1},
        DamageCase{"ImageHeaderTooShortForItsSides",
                   [](std::string* b) { Patch(b, "mhni", 0, 4, 34); }, ReadResult::kPartial, 2, 1},
        DamageCase{"NameLongerThanItsRecord", [](std::string* b) { Patch(b, "mhod", 1, 24, 999); },
                   ReadResult::kPartial, 2, 1},
        DamageCase{"NameClimbsOutOfTheFolder", [](std::string* b) { Rename(b, ":..\\boot.ini"); },
                   ReadResult::kComplete, 2, 1},
        DamageCase{"NameIsAPath", [](std::string* b) { Rename(b, ":a/b_1.ithmb"); },
                   ReadResult::kComplete, 2, 1},
        DamageCase{"NameIsEmpty", [](std::string* b) { Rename(b, ":"); }, ReadResult::kComplete, 2,
                   1},
        DamageCase{"NameInAFolderKeepsItsLastPart",
                   [](std::string* b) { Rename(b, ":Thumbs:F1_1.i"); }, ReadResult::kComplete, 2,
                   2},
        DamageCase{"NoNameRecordTakesTheDefault",
                   [](std::string* b) { Patch(b, "mhod", 1, 12, 9, 2); }, ReadResult::kComplete, 2,
                   2}),
    [](const auto& info) { return info.param.name; });

TEST(ArtworkNameTest, NameRecordsDecideTheFileName) {
  Written written = Write({{0, 1, SolidPicture(4, 4, 1, 2, 3), PhotoArtworkFormats()}});
  // The name ":Thumbs:F1_1.i" keeps only its last part. The second image, whose name record is
  // made useless, falls back to F1017_1.ithmb, built from its format id.
  Rename(&written.db, ":Thumbs:F1_1.i");
  Patch(&written.db, "mhod", 3, 12, 9, 2);  // the second image's name record is of no use
  ArtworkDb db;
  ASSERT_EQ(Read(written.db, &db), ReadResult::kComplete);
  ASSERT_EQ(db.items.at(0).images.size(), 2u);
  EXPECT_EQ(db.items[0].images[0].ithmb_name, "F1_1.i");
  EXPECT_EQ(db.items[0].images[1].ithmb_name, "F1017_1.ithmb");
}

TEST(ArtworkTruncationTest, EveryTruncationKeepsWholeItems) {
  const Written written = Write({{0, 1, SolidPicture(4, 4, 1, 2, 3), NanoArtworkFormats()},
                                 {0, 2, SolidPicture(4, 4, 1, 2, 3), NanoArtworkFormats()}});
  ArtworkDb whole;
  ASSERT_EQ(Read(written.db, &whole), ReadResult::kComplete);
  // Cuts the database at every length short of the whole. No cut reads as complete, and each item
  // read matches the whole file's item in the same place by id and image count, so a cut never
  // yields half an item.
  for (std::size_t cut = 0; cut < written.db.size(); ++cut) {
    const std::string prefix = written.db.substr(0, cut);
    ArtworkDb db;
    const ReadResult result = Read(prefix, &db);
    EXPECT_NE(result, ReadResult::kComplete) << cut;
    ASSERT_LE(db.items.size(), whole.items.size()) << cut;
    for (std::size_t i = 0; i < db.items.size(); ++i) {
      EXPECT_EQ(db.items[i].id, whole.items[i].id) << cut;
      EXPECT_EQ(db.items[i].images.size(), whole.items[i].images.size()) << cut;
    }
  }
}

struct BmpCase {
  std::uint32_t width;
  std::uint32_t height;
  std::size_t row;  // bytes a row takes, padding included
};

class BmpTest : public ::testing::TestWithParam<BmpCase> {};

TEST_P(BmpTest, RowsArePaddedToFourBytesBottomUp) {
  const BmpCase& c = GetParam();
  const Picture gradient = Gradient(c.width, c.height);
  const std::string bmp = EncodeBmp(gradient);
  // Pixel data starts at 54, and the field at 34 holds its size, padding included.
  ASSERT_EQ(bmp.size(), 54 + c.row * c.height);
  EXPECT_EQ(Le32(bmp, 10), 54u);
  EXPECT_EQ(Le32(bmp, 34), c.row * c.height);
  for (std::uint32_t y = 0; y < c.height; ++y) {
    for (std::uint32_t x = 0; x < c.width; ++x) {
      EXPECT_EQ(BmpPixel(bmp, x, y), PixelAt(gradient, x, y)) << x << "," << y;
    }
  }
}

// Row bytes are width * 3 rounded up to four: 1 gives 4, 3 gives 9 rounded to 12, and 5 gives 15
// rounded to 16.
INSTANTIATE_TEST_SUITE_P(Widths, BmpTest,
                         ::testing::Values(BmpCase{1, 2, 4}, BmpCase{2, 3, 8}, BmpCase{3, 2, 12},
                                           BmpCase{4, 1, 12}, BmpCase{5, 3, 16}));

TEST(BmpEncodeTest, NoPictureNoFile) {
  // Each picture here fails: it has no pixels, is one byte short of width * height * 3, or has a
  // side past kMaxPictureSide. The result is an empty string.
  Picture short_of_bytes = Gradient(4, 4);
  short_of_bytes.rgb.pop_back();
  Picture too_wide = SolidPicture(1, 1, 0, 0, 0);
  too_wide.width = kMaxPictureSide + 1;
  for (const Picture& picture : {Picture{}, short_of_bytes, too_wide}) {
    EXPECT_TRUE(EncodeBmp(picture).empty());
  }
}

}  // namespace
}  // namespace itdb
