// Every window text's bytes against its code-page-932 encoding, written out once with iconv: the
// texts are Japanese in the source and the compiler encodes them, so a change of compiler or
// charset switch that changed a byte fails here. "ソ" (83 5c) shows that a trail byte 0x5c stays
// a byte of its character.
#include <gtest/gtest.h>

#include "tests/core/hex_bytes.h"
#include "ui/main_window_texts.h"
#include "ui/progress_window_texts.h"
#include "ui/widgets/font.h"

namespace tunesafe {
namespace {

using testing::HexBytes;
using testing::TextBytes;
namespace main_text = main_window_texts;
namespace progress_text = progress_window_texts;

// Each row holds a name used only in failure messages, the text constant, and its expected bytes
// as two-digit lowercase hex separated by single spaces. HexBytes must produce exactly this form
// for a row to match. Changing any text in the headers needs its row written out again in the same
// form.
const TextBytes kWindowTexts[] = {
    {"main_window_texts::kTitleLabel", main_text::kTitleLabel,
     "81 9f 20 89 b9 81 9a 94 a0 20 76 65 72 2e 32 2e 35"},
    {"main_window_texts::kSetupHeading", main_text::kSetupHeading,
     "81 79 82 b2 8e 67 97 70 91 4f 82 cc 20 69 54 75 6e 65 73 20 90 dd 92 e8 81 7a"},
    {"main_window_texts::kSetupDiskMode", main_text::kSetupDiskMode,
     "81 9c 69 50 6f 64 82 f0 a2 83 66 83 42 83 58 83 4e 82 c6 82 b5 82 c4 8e 67 97 70 82 "
     "b7 82 e9 a3 82 c9 83 60 83 46 83 62 83 4e 82 b5 82 c4 82 ad 82 be 82 b3 82 a2 81 42"},
    {"main_window_texts::kSetupCopyFiles", main_text::kSetupCopyFiles,
     "81 9c 95 d2 8f 57 81 cb 90 dd 92 e8 81 cb 8f da 8d d7 83 5e 83 75 82 e6 82 e8 81 75 "
     "83 89 83 43 83 75 83 89 83 8a 82 d6 82 cc 92 c7 89 c1 8e 9e 82 c9 83 74 83 40 83 43 "
     "83 8b 82 f0 20 5b 69 54 75 6e 65 73 20 4d 75 73 69 63 5d 20 83 74 83 48 83 8b 83 5f "
     "82 c9 83 52 83 73 81 5b 82 b7 82 e9 81 76 82 c9 83 60 83 46 83 62 83 4e 82 b5 82 c4 "
     "82 ad 82 be 82 b3 82 a2 81 42"},
    {"main_window_texts::kDriveCaption", main_text::kDriveCaption, "69 50 6f 64 90 da 91 b1 2d"},
    {"main_window_texts::kCountCaption", main_text::kCountCaption,
     "83 6f 83 62 83 4e 83 41 83 62 83 76 91 ce 8f db 90 94 2d"},
    {"main_window_texts::kScopeCaption", main_text::kScopeCaption,
     "83 6f 83 62 83 4e 83 41 83 62 83 76 91 ce 8f db 2d"},
    {"main_window_texts::kRefreshCaption", main_text::kRefreshCaption, "8d 58 90 56"},
    {"main_window_texts::kRefreshHint", main_text::kRefreshHint,
     "20 69 50 6f 64 90 da 91 b1 82 cc 8d 58 90 56"},
    {"main_window_texts::kScopeBoth", main_text::kScopeBoth,
     "83 7e 83 85 81 5b 83 57 83 62 83 4e 81 7b 83 80 81 5b 83 72 81 5b"},
    {"main_window_texts::kScopeMusic", main_text::kScopeMusic,
     "83 7e 83 85 81 5b 83 57 83 62 83 4e 82 cc 82 dd"},
    {"main_window_texts::kScopeMovies", main_text::kScopeMovies,
     "83 80 81 5b 83 72 81 5b 82 cc 82 dd"},
    {"main_window_texts::kStartCaption", main_text::kStartCaption,
     "50 43 28 69 54 75 6e 65 73 29 20 82 d6 83 6f 83 62 83 4e 83 41 83 62 83 76 8a 4a 8e "
     "6e"},
    {"main_window_texts::kStartHint", main_text::kStartHint,
     "20 83 6f 83 62 83 4e 83 41 83 62 83 76 8a 4a 8e 6e"},
    {"main_window_texts::kWarning", main_text::kWarning,
     "81 a6 83 6f 83 62 83 4e 83 41 83 62 83 76 92 86 82 cd 20 50 43 82 a9 82 e7 69 50 6f "
     "64 82 f0 8e e6 82 e8 8a 4f 82 b5 82 bd 82 e8 81 41 69 54 75 6e 65 73 82 cc 91 80 8d "
     "ec 82 f0 8d 73 82 c8 82 ed 82 c8 82 a2 82 c5 82 ad 82 be 82 b3 82 a2 81 42"},
    {"main_window_texts::kITunesCaption", main_text::kITunesCaption,
     "69 54 75 6e 65 73 82 f0 8a 4a 82 ad"},
    {"main_window_texts::kITunesHint", main_text::kITunesHint,
     "20 69 54 75 6e 65 73 82 f0 8a 4a 82 ad"},
    {"main_window_texts::kInfoCaption", main_text::kInfoCaption, "69 6e 66 6f 2e"},
    {"main_window_texts::kInfoHint", main_text::kInfoHint,
     "20 83 5c 83 74 83 67 83 45 83 46 83 41 8f ee 95 f1"},
    {"main_window_texts::kGuideCaption", main_text::kGuideCaption, "3f"},
    {"main_window_texts::kGuideHint", main_text::kGuideHint,
     "20 83 86 81 5b 83 55 81 5b 83 59 83 4b 83 43 83 68"},
    {"main_window_texts::kMinimiseCaption", main_text::kMinimiseCaption, "5f"},
    {"main_window_texts::kMinimiseHint", main_text::kMinimiseHint, "20 8d c5 8f ac 89 bb"},
    {"main_window_texts::kCloseCaption", main_text::kCloseCaption, "81 7e"},
    {"main_window_texts::kCloseHint", main_text::kCloseHint, "20 95 c2 82 b6 82 e9"},
    {"progress_window_texts::kMusicCaption", progress_text::kMusicCaption,
     "83 7e 83 85 81 5b 83 57 83 62 83 4e 83 74 83 40 83 43 83 8b 90 94 2d"},
    {"progress_window_texts::kMovieCaption", progress_text::kMovieCaption,
     "83 80 81 5b 83 72 81 5b 83 74 83 40 83 43 83 8b 90 94 2d"},
    {"progress_window_texts::kStoppingStatus", progress_text::kStoppingStatus,
     "92 86 8e 7e 82 b5 82 c4 82 a2 82 dc 82 b7 2e 2e 2e"},
    {"kFaceMsPGothic", widgets::kFaceMsPGothic, "82 6c 82 72 20 82 6f 83 53 83 56 83 62 83 4e"},
};

// EXPECT rather than ASSERT, so one run reports every text whose bytes differ, each one labelled
// by its name. Comparing hex strings prints both byte lists readably on failure.
TEST(WindowTextsTest, EveryTextHasItsShiftJisBytes) {
  for (const TextBytes& entry : kWindowTexts) {
    EXPECT_EQ(HexBytes(entry.text), entry.hex) << entry.name;
  }
}

}  // namespace
}  // namespace tunesafe
