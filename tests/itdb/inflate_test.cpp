#include "itdb/inflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "itdb/itunes_db.h"
#include "tools/itdb_make/itdb_writer.h"
#include "tests/itdb/sample_database.h"

namespace itdb {
namespace {

const std::uint8_t* Bytes(const std::string& bytes) {
  return reinterpret_cast<const std::uint8_t*>(bytes.data());
}

// A zlib stream of `prefix` followed by `zero_chunks` MiB of zeros, made cheaply: after a full
// flush deflate starts afresh, so one compressed MiB of zeros can be repeated.
std::string ZlibStream(const std::string& prefix, std::size_t zero_chunks) {
  constexpr std::size_t kChunk = std::size_t{1} << 20;
  const std::string zeros(kChunk, '\0');
  z_stream z{};
  EXPECT_EQ(deflateInit(&z, Z_BEST_COMPRESSION), Z_OK);
  auto deflate_part = [&z](const std::string& in, int flush) {
    std::string out(deflateBound(&z, in.size()) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_NE(deflate(&z, flush), Z_STREAM_ERROR);
    EXPECT_EQ(z.avail_in, 0u);
    out.resize(out.size() - z.avail_out);
    return out;
  };
  std::string stream = deflate_part(prefix, Z_FULL_FLUSH);
  uLong check = adler32(adler32(0, nullptr, 0), Bytes(prefix), static_cast<uInt>(prefix.size()));
  const uLong zeros_check = adler32(adler32(0, nullptr, 0), Bytes(zeros), kChunk);
  if (zero_chunks > 0) {
    const std::string block = deflate_part(zeros, Z_FULL_FLUSH);
    EXPECT_EQ(deflate_part(zeros, Z_FULL_FLUSH), block);  // the same every time
    for (std::size_t i = 0; i < zero_chunks; ++i) {
      stream += block;
      check = adler32_combine(check, zeros_check, kChunk);
    }
  }
  std::string tail = deflate_part("", Z_FINISH);
  deflateEnd(&z);
  // The stream's check value covers everything it inflates to.
  for (int i = 0; i < 4; ++i) tail[tail.size() - 4 + i] = static_cast<char>(check >> (24 - 8 * i));
  return stream + tail;
}

struct LimitCase {
  const char* name;
  std::size_t inflated;  // bytes the stream inflates to
  std::size_t limit;
  InflateResult result;
  std::size_t kept;
};

class InflateLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(InflateLimitTest, StopsAtTheLimit) {
  const LimitCase& c = GetParam();
  const std::string stream = ZlibStream(std::string(c.inflated, 'x'), 0);
  std::vector<std::uint8_t> out = {1, 2};
  EXPECT_EQ(InflateZlib(Bytes(stream), stream.size(), c.limit, &out), c.result);
  EXPECT_EQ(out.size(), 2 + c.kept);
  EXPECT_EQ(out[0], 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, InflateLimitTest,
    ::testing::Values(LimitCase{"within", 1000, 1001, InflateResult::kComplete, 1000},
                      LimitCase{"exactly", 100000, 100000, InflateResult::kComplete, 100000},
                      LimitCase{"oneOver", 100001, 100000, InflateResult::kTooLarge, 100000},
                      LimitCase{"farOver", 300000, 4096, InflateResult::kTooLarge, 4096}),
    [](const auto& info) { return std::string(info.param.name); });

// The database header of `options`, then `stream` where its body would be.
std::string CompressedDatabase(const std::string& stream) {
  WriterOptions options;
  options.compressed = true;
  return WriteDatabase(Database{}, options).substr(0, options.database_header_length) + stream;
}

// A 1 GiB stream of zeros (about 1 MB compressed) behind real tracks is refused once it passes
// the bound instead of being inflated whole: the tracks before it are kept, and the file reads
// as damaged. (Zeros alone would be kUnusable: no track.)
TEST(InflateBombTest, ReadsAsDamagedWithinTheBound) {
  const std::string body = WriteDatabase(SampleDatabase()).substr(0xF4);
  const std::string bomb = CompressedDatabase(ZlibStream(body, 1024));
  ASSERT_LT(bomb.size(), std::size_t{2} << 20);
  Database db;
  EXPECT_EQ(ReadDatabase(Bytes(bomb), bomb.size(), &db), ReadResult::kPartial);
  EXPECT_EQ(db.tracks, SampleDatabase().tracks);
  // The same body without the zeros reads whole: the bound is what refused the bomb.
  const std::string whole = CompressedDatabase(ZlibStream(body, 0));
  EXPECT_EQ(ReadDatabase(Bytes(whole), whole.size(), &db), ReadResult::kComplete);
}

}  // namespace
}  // namespace itdb
