// The path that reaches the import tool: a media file's path put in the table's folder and
// file cells, made into the tool's command line and read back by the tool's own argument
// reading gives the path again, byte for byte. Any path that a folder and a file cell can
// hold: any bytes but the double quote (no Windows name holds one) and NUL, with Shift-JIS
// characters whose second byte is "\" among them.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/backup_runner.h"
#include "core/media_table.h"
#include "libinsert/command_line.h"
#include "tools/fakes/fakes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string path = "E:\\iPod_Control\\";
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] != '"' && data[i] != '\0') path += static_cast<char>(data[i]);
  }
  const tunesafe::testing::Cp932CodePage code_page;
  tunesafe::MediaTable table(code_page);
  table.PrepareTable();
  table.AppendFile(path, "m");
  const std::string line = tunesafe::BuildToolCommandLine(table.Cell(tunesafe::kFolderColumn, 1),
                                                          table.Cell(tunesafe::kFileColumn, 1));
  if (libinsert::PathArgument(line) != path) std::abort();
  return 0;
}
