// Every core text's bytes against its code-page-932 encoding, written out once with iconv: the
// texts are Japanese in the source and the compiler encodes them, so a change of compiler or
// charset switch that changed a byte fails here.
#include "core/core_texts.h"

#include <gtest/gtest.h>

#include "tests/core/hex_bytes.h"

namespace tunesafe {
namespace {

using testing::HexBytes;
using testing::TextBytes;

// Each row pairs a constant's name, used only to label a failure, with the constant itself and its
// expected bytes in the form HexBytes writes: two lower-case hex digits per byte, one blank
// between bytes, none at either end. The array's size is deduced, so a row added here is checked
// with no other change. A row of nine bytes, as for kDriveTextPrefix, is 26 characters: 18 digits
// and 8 blanks. Long rows are split into adjacent literals that the compiler joins; every piece
// but the last ends in a blank, and dropping it would glue two bytes into one group and fail the
// row.
const TextBytes kCoreTexts[] = {
    {"kApplicationTitle", kApplicationTitle, "89 b9 81 9a 94 a0"},
    {"kHeaderFolder", kHeaderFolder, "20 cc ab d9 c0 de"},
    {"kHeaderFile", kHeaderFile, "20 cc a7 b2 d9"},
    {"kDriveTextPrefix", kDriveTextPrefix, "83 68 83 89 83 43 83 75 20"},
    {"kNotConnected", kNotConnected, "90 da 91 b1 82 b3 82 ea 82 c4 82 a2 82 dc 82 b9 82 f1"},
    {"kScanningStatus", kScanningStatus,
     "69 50 6f 64 96 7b 91 cc 89 f0 90 cd 92 86 82 c5 82 b7 2e 2e 2e"},
    {"kFilesUnit", kFilesUnit, "20 83 74 83 40 83 43 83 8b"},
    {"kUnnamedBefore", kUnnamedBefore,
     "96 bc 91 4f 82 f0 93 c7 82 dd 8e e6 82 ea 82 c8 82 a2 83 74 83 40 83 43 83 8b 82 e2 "
     "83 74 83 48 83 8b 83 5f 81 5b 82 aa"},
    {"kUnnamedAfter", kUnnamedAfter,
     "20 8c c2 82 a0 82 e8 82 dc 82 b5 82 bd 81 42 82 b1 82 ea 82 e7 82 cd 83 6f 83 62 83 "
     "4e 83 41 83 62 83 76 82 b3 82 ea 82 dc 82 b9 82 f1 81 42"},
    {"kCannotWriteSuffix", kCannotWriteSuffix,
     "20 82 c9 8f 91 82 ab 8d 9e 82 df 82 dc 82 b9 82 f1"},
    {"kStatusStarting", kStatusStarting,
     "69 54 75 6e 65 73 20 8b 4e 93 ae 92 86 82 c5 82 b7 2e 2e 2e"},
    {"kStatusBackingUp", kStatusBackingUp,
     "50 43 28 69 54 75 6e 65 73 29 82 d6 83 6f 83 62 83 4e 83 41 83 62 83 76 92 86 82 c5 "
     "82 b7 2e 2e 2e"},
    {"kStatusPlaylists", kStatusPlaylists,
     "83 76 83 8c 83 43 83 8a 83 58 83 67 82 f0 95 9c 8c b3 92 86 82 c5 82 b7 2e 2e 2e"},
    {"kMessageAllDone", kMessageAllDone,
     "82 b7 82 d7 82 c4 82 cc 83 74 83 40 83 43 83 8b 82 f0 83 6f 83 62 83 4e 83 41 83 62 "
     "83 76 82 b5 82 dc 82 b5 82 bd 81 42 82 e0 82 a4 88 ea 93 78 83 6f 83 62 83 4e 83 41 "
     "83 62 83 76 82 b7 82 e9 82 c9 82 cd 81 75 8d 58 90 56 81 76 82 f0 89 9f 82 b5 82 c4 "
     "82 ad 82 be 82 b3 82 a2 81 42"},
    {"kMessageNoTool", kMessageNoTool,
     "6c 69 62 69 6e 73 65 72 74 2e 65 78 65 20 82 f0 8b 4e 93 ae 82 c5 82 ab 82 dc 82 b9 "
     "82 f1 82 c5 82 b5 82 bd 81 42 54 75 6e 65 73 61 66 65 2e 65 78 65 20 82 c6 93 af 82 "
     "b6 83 74 83 48 83 8b 83 5f 81 5b 82 c9 92 75 82 a2 82 c4 82 ad 82 be 82 b3 82 a2 81 "
     "42"},
    {"kMessageNoITunes", kMessageNoITunes,
     "69 54 75 6e 65 73 20 82 c9 90 da 91 b1 82 c5 82 ab 82 dc 82 b9 82 f1 82 c5 82 b5 82 "
     "bd 81 42 69 54 75 6e 65 73 20 82 aa 83 43 83 93 83 58 83 67 81 5b 83 8b 82 b3 82 ea "
     "82 c4 82 a2 82 e9 82 a9 8a 6d 94 46 82 b5 82 c4 82 ad 82 be 82 b3 82 a2 81 42"},
    {"kMessageLostDuringAdd", kMessageLostDuringAdd,
     "69 54 75 6e 65 73 20 82 aa 83 74 83 40 83 43 83 8b 82 cc 92 c7 89 c1 92 86 82 c9 89 "
     "9e 93 9a 82 b5 82 c8 82 ad 82 c8 82 e8 82 dc 82 b5 82 bd 81 42 69 54 75 6e 65 73 20 "
     "82 f0 8b 4e 93 ae 82 b5 92 bc 82 b5 82 c4 82 a9 82 e7 81 75 50 43 28 69 54 75 6e 65 "
     "73 29 20 82 d6 83 6f 83 62 83 4e 83 41 83 62 83 76 8a 4a 8e 6e 81 76 82 f0 89 9f 82 "
     "b5 82 c4 82 ad 82 be 82 b3 82 a2 81 42"},
    {"kMessageRecordNotWritten", kMessageRecordNotWritten,
     "25 4c 4f 43 41 4c 41 50 50 44 41 54 41 25 5c 54 75 6e 65 73 61 66 65 20 82 c9 8b 4c "
     "98 5e 82 f0 8f 91 82 ab 8d 9e 82 df 82 dc 82 b9 82 f1 82 c5 82 b5 82 bd 81 42 82 b1 "
     "82 cc 83 74 83 48 83 8b 83 5f 81 5b 82 c9 8f 91 82 ab 8d 9e 82 df 82 e9 82 e6 82 a4 "
     "82 c9 82 b5 82 c4 82 a9 82 e7 81 41 82 e0 82 a4 88 ea 93 78 82 a8 8e 8e 82 b5 82 ad "
     "82 be 82 b3 82 a2 81 42"},
    {"kMessageUnreadable", kMessageUnreadable,
     "69 50 6f 64 96 7b 91 cc 82 a9 82 e7 93 c7 82 dd 8e e6 82 ea 82 c8 82 a2 83 66 81 5b "
     "83 5e 82 aa 8a dc 82 dc 82 ea 82 c4 82 a2 82 dc 82 b5 82 bd 81 42 69 54 75 6e 65 73 "
     "82 c5 83 6f 83 62 83 4e 83 41 83 62 83 76 8c 8b 89 ca 82 f0 82 b2 8a 6d 94 46 89 ba "
     "82 b3 82 a2 81 42"},
    {"kMessageUnknownError", kMessageUnknownError,
     "8c b4 88 f6 82 aa 93 c1 92 e8 82 c5 82 ab 82 c8 82 a2 83 47 83 89 81 5b 82 aa 90 b6 "
     "82 b6 82 dc 82 b5 82 bd 81 42 8f 88 97 9d 82 f0 92 86 8e 7e 82 b5 82 dc 82 b7 81 42"},
    {"kMessageCopySettingOff", kMessageCopySettingOff,
     "69 54 75 6e 65 73 20 82 cc 90 dd 92 e8 82 c5 81 75 83 89 83 43 83 75 83 89 83 8a 82 "
     "d6 82 cc 92 c7 89 c1 8e 9e 82 c9 83 74 83 40 83 43 83 8b 82 f0 20 5b 69 54 75 6e 65 "
     "73 20 4d 75 73 69 63 5d 20 83 74 83 48 83 8b 83 5f 82 c9 83 52 83 73 81 5b 82 b7 82 "
     "e9 81 76 82 c9 83 60 83 46 83 62 83 4e 82 f0 93 fc 82 ea 82 c4 82 a9 82 e7 81 41 82 "
     "e0 82 a4 88 ea 93 78 82 a8 8e 8e 82 b5 82 ad 82 be 82 b3 82 a2 81 42"},
    {"kMessageDeviceGone", kMessageDeviceGone,
     "69 50 6f 64 20 82 aa 8c a9 82 c2 82 a9 82 e8 82 dc 82 b9 82 f1 81 42 69 50 6f 64 20 "
     "82 f0 82 c2 82 c8 82 ac 92 bc 82 b5 82 c4 82 a9 82 e7 81 75 8d 58 90 56 81 76 82 f0 "
     "89 9f 82 b5 82 c4 82 ad 82 be 82 b3 82 a2 81 42"},
    {"kMessageToolFailedBefore", kMessageToolFailedBefore,
     "6c 69 62 69 6e 73 65 72 74 2e 65 78 65 20 82 aa 20"},
    {"kMessageToolFailedAfter", kMessageToolFailedAfter,
     "20 8c c2 82 cc 83 74 83 40 83 43 83 8b 82 c5 88 d9 8f ed 8f 49 97 b9 82 b5 82 dc 82 "
     "b5 82 bd 81 42 82 b1 82 ea 82 e7 82 cc 83 74 83 40 83 43 83 8b 82 cd 20 69 54 75 6e "
     "65 73 20 82 c9 92 c7 89 c1 82 b3 82 ea 82 c4 82 a2 82 c8 82 a2 82 b1 82 c6 82 aa 82 "
     "a0 82 e8 82 dc 82 b7 81 42 69 54 75 6e 65 73 82 c5 83 6f 83 62 83 4e 83 41 83 62 83 "
     "76 8c 8b 89 ca 82 f0 82 b2 8a 6d 94 46 89 ba 82 b3 82 a2 81 42"},
    {"kMessagePlaylistsToolFailed", kMessagePlaylistsToolFailed,
     "6c 69 62 69 6e 73 65 72 74 2e 65 78 65 20 82 aa 83 76 83 8c 83 43 83 8a 83 58 83 67 "
     "82 cc 95 9c 8c b3 92 86 82 c9 88 d9 8f ed 8f 49 97 b9 82 b5 82 dc 82 b5 82 bd 81 42 "
     "82 e0 82 a4 88 ea 93 78 81 75 50 43 28 69 54 75 6e 65 73 29 20 82 d6 83 6f 83 62 83 "
     "4e 83 41 83 62 83 76 8a 4a 8e 6e 81 76 82 f0 89 9f 82 b7 82 c6 81 41 83 76 83 8c 83 "
     "43 83 8a 83 58 83 67 82 cc 95 9c 8c b3 82 f0 82 e2 82 e8 92 bc 82 b5 82 dc 82 b7 81 "
     "42"},
    {"kMessageHistoryPending", kMessageHistoryPending,
     "69 54 75 6e 65 73 20 82 aa 88 ea 95 94 82 cc 8b c8 82 cc 8d c4 90 b6 89 f1 90 94 82 "
     "e2 95 5d 89 bf 82 cc 8f 91 82 ab 8d 9e 82 dd 82 f0 8e f3 82 af 95 74 82 af 82 dc 82 "
     "b9 82 f1 82 c5 82 b5 82 bd 81 42 82 e0 82 a4 88 ea 93 78 81 75 50 43 28 69 54 75 6e "
     "65 73 29 20 82 d6 83 6f 83 62 83 4e 83 41 83 62 83 76 8a 4a 8e 6e 81 76 82 f0 89 9f "
     "82 b7 82 c6 81 41 8e 63 82 e8 82 f0 8f 91 82 ab 8d 9e 82 dd 82 dc 82 b7 81 42"},
    {"kMessageExportNotWritable", kMessageExportNotWritable,
     "8f 91 82 ab 8f 6f 82 b5 90 e6 82 cc 83 74 83 48 83 8b 83 5f 81 5b 82 c9 8f 91 82 ab "
     "8d 9e 82 df 82 dc 82 b9 82 f1 82 c5 82 b5 82 bd 81 42 83 74 83 48 83 8b 83 5f 81 5b "
     "82 c9 8f 91 82 ab 8d 9e 82 df 82 e9 82 e6 82 a4 82 c9 82 b5 82 c4 82 a9 82 e7 81 41 "
     "82 e0 82 a4 88 ea 93 78 82 a8 8e 8e 82 b5 82 ad 82 be 82 b3 82 a2 81 42"},
    {"kMessageExportDiskFull", kMessageExportDiskFull,
     "8f 91 82 ab 8f 6f 82 b5 90 e6 82 cc 83 66 83 42 83 58 83 4e 82 aa 82 a2 82 c1 82 cf "
     "82 a2 82 c5 82 b7 81 42 8b f3 82 ab 82 f0 8d ec 82 c1 82 c4 82 a9 82 e7 81 41 82 e0 "
     "82 a4 88 ea 93 78 82 a8 8e 8e 82 b5 82 ad 82 be 82 b3 82 a2 81 42"},
    {"kMessageExportNameRefused", kMessageExportNameRefused,
     "8f 91 82 ab 8f 6f 82 b5 90 e6 82 cc 83 74 83 48 83 8b 83 5f 81 5b 82 aa 83 74 83 40 "
     "83 43 83 8b 82 cc 96 bc 91 4f 82 f0 8e f3 82 af 95 74 82 af 82 dc 82 b9 82 f1 82 c5 "
     "82 b5 82 bd 81 42 82 d9 82 a9 82 cc 83 74 83 48 83 8b 83 5f 81 5b 82 f0 20 6c 69 62 "
     "69 6e 73 65 72 74 2e 69 6e 69 20 82 c5 8e 77 92 e8 82 b5 82 c4 82 a9 82 e7 81 41 82 "
     "e0 82 a4 88 ea 93 78 82 a8 8e 8e 82 b5 82 ad 82 be 82 b3 82 a2 81 42"},
    {"kMessageExportedBefore", kMessageExportedBefore,
     "69 50 6f 64 20 82 cc 8b c8 82 c6 83 76 83 8c 83 43 83 8a 83 58 83 67 81 41 8d c4 90 "
     "b6 89 f1 90 94 82 e2 95 5d 89 bf 82 f0 8e 9f 82 cc 83 74 83 48 83 8b 83 5f 81 5b 82 "
     "c9 8f 91 82 ab 8f 6f 82 b5 82 dc 82 b5 82 bd 81 42"},
    {"kMessageExportedAfter", kMessageExportedAfter,
     "82 d9 82 a9 82 cc 83 76 83 8c 81 5b 83 84 81 5b 82 c9 8e e6 82 e8 8d 9e 82 de 82 c9 "
     "82 cd 81 41 83 76 83 8c 81 5b 83 84 81 5b 82 cc 81 75 69 54 75 6e 65 73 20 83 89 83 "
     "43 83 75 83 89 83 8a 82 f0 93 c7 82 dd 8d 9e 82 de 81 76 8b 40 94 5c 82 c5 82 b1 82 "
     "cc 83 74 83 48 83 8b 83 5f 81 5b 82 cc 20 69 54 75 6e 65 73 20 4c 69 62 72 61 72 79 "
     "2e 78 6d 6c 20 82 f0 91 49 82 d4 82 a9 81 41 50 6c 61 79 6c 69 73 74 73 20 83 74 83 "
     "48 83 8b 83 5f 81 5b 82 cc 20 2e 6d 33 75 38 20 82 f0 8a 4a 82 a2 82 c4 82 ad 82 be "
     "82 b3 82 a2 81 42"},
    {"kMessageExportedQuestion", kMessageExportedQuestion,
     "83 74 83 48 83 8b 83 5f 81 5b 82 f0 8a 4a 82 ab 82 dc 82 b7 82 a9 3f"},
    {"kMessageFieldsRefusedBefore", kMessageFieldsRefusedBefore, "69 54 75 6e 65 73 20 82 aa 20"},
    {"kMessageFieldsRefusedAfter", kMessageFieldsRefusedAfter,
     "20 8c c2 82 cc 83 74 83 40 83 43 83 8b 82 c5 88 ea 95 94 82 cc 8f ee 95 f1 81 69 8d "
     "ec 8b c8 8e d2 81 41 83 41 81 5b 83 67 83 8f 81 5b 83 4e 82 c8 82 c7 81 6a 82 cc 8f "
     "91 82 ab 8d 9e 82 dd 82 f0 8e f3 82 af 95 74 82 af 82 dc 82 b9 82 f1 82 c5 82 b5 82 "
     "bd 81 69 93 c7 82 dd 8e e6 82 e8 90 ea 97 70 82 cc 83 74 83 40 83 43 83 8b 82 e2 95 "
     "db 8c ec 82 b3 82 ea 82 bd 8d 77 93 fc 8b c8 82 c8 82 c7 81 6a 81 42 82 ad 82 ed 82 "
     "b5 82 ad 82 cd 20 25 4c 4f 43 41 4c 41 50 50 44 41 54 41 25 5c 54 75 6e 65 73 61 66 "
     "65 5c 6c 69 62 69 6e 73 65 72 74 2e 6c 6f 67 20 82 f0 82 b2 97 97 82 ad 82 be 82 b3 "
     "82 a2 81 42"},
    {"kMessageITunesTooOld", kMessageITunesTooOld,
     "82 b1 82 cc 20 69 54 75 6e 65 73 20 82 cd 8c c3 82 b7 82 ac 82 e9 82 bd 82 df 81 41 "
     "83 6f 83 62 83 4e 83 41 83 62 83 76 82 c5 82 ab 82 dc 82 b9 82 f1 81 42 69 54 75 6e "
     "65 73 20 37 2e 37 20 88 c8 8d 7e 82 c9 8d 58 90 56 82 b5 82 c4 82 a9 82 e7 81 41 82 "
     "e0 82 a4 88 ea 93 78 82 a8 8e 8e 82 b5 82 ad 82 be 82 b3 82 a2 81 42"},
};

// The expected values are fixed literals, not computed from the constants at test time, so a build
// that encodes the constants differently cannot pass by changing both sides at once. Comparing raw
// bytes rather than decoded text is what catches a changed source charset or compiler switch,
// because the source spells the texts in Japanese and only the compiled bytes show how they were
// encoded.
TEST(CoreTextsTest, EveryTextHasItsShiftJisBytes) {
  // A range-for visits every row once, in table order; because EXPECT_EQ records a failure and
  // carries on, one run reports every row whose bytes changed, each under its own name, rather
  // than stopping at the first. No row count has to be kept in step when rows are added or
  // removed.
  for (const TextBytes& entry : kCoreTexts) {
    // The constant converts to std::string up to its terminating NUL, so any bytes after an
    // embedded NUL would go unchecked. HexBytes reads each byte as unsigned char, so a lead byte
    // such as 0x83 prints as "83" rather than a sign-extended value. On a mismatch gtest prints
    // both hex strings and the row's name; the changed byte can be found by position, since byte k
    // (counting from 0) starts at character 3k.
    EXPECT_EQ(HexBytes(entry.text), entry.hex) << entry.name;
  }
}

}  // namespace
}  // namespace tunesafe
