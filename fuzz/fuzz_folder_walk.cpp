// The scan over a device whose entries have hostile names: names outside the code page that
// best-fit to another entry's name (Müsic and Music), names that no Win32 path holds ("a\b",
// "x.", "*"), names that differ in case only, links back to an ancestor. The fake volume
// resolves paths as Windows does (components case-insensitive, trailing dots and blanks
// dropped, "." and "..", an 8.3 alias opens its entry), and its lister reports names as the
// real one does. Whatever the tree, the scan ends, lists every folder once, and every row
// opens a media file that no other row opens.
#include <fuzzer/FuzzedDataProvider.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/device_locator.h"
#include "core/media_scanner.h"
#include "core/media_table.h"
#include "tools/fakes/fakes.h"

namespace tunesafe {
namespace {

struct Node {
  std::string raw;  // the name as the volume keeps it; bytes of 0x80 and above are outside
                    // the code page
  bool folder = false;
  int link = -1;  // a reparse point to this node
  bool alias = false;
  int parent = -1;
  std::vector<int> children;
  std::string Alias(int id) const { return "N~" + std::to_string(id); }
};

// A name from pieces that make trouble together, or from raw bytes, with a media extension
// or another one.
std::string Name(FuzzedDataProvider& input) {
  static const char* const kStems[] = {"Music", "M\xfcsic", "music", "M\xfdsic", "a", "\xfc",
                                       "a.",    "x\\y",     "*",     ". ",        "._a", "n~3"};
  static const char* const kExtensions[] = {"mp3", "MP3", "m4a", "aif", "aiff", "mov", "m4v", "txt"};
  std::string name = input.ConsumeBool() ? std::string(input.PickValueInArray(kStems))
                                         : input.ConsumeRandomLengthString(8);
  if (input.ConsumeBool()) name += std::string(".") + input.PickValueInArray(kExtensions);
  return name;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

class FakeVolume : public DirectoryLister {
 public:
  explicit FakeVolume(FuzzedDataProvider& input) {
    Node drive;
    drive.folder = true;
    Node root;
    root.raw = "iPod_Control";
    root.folder = true;
    root.parent = 0;
    nodes_.push_back(drive);  // 0: the drive
    nodes_.push_back(root);   // 1: the scan root
    nodes_[0].children.push_back(1);
    const int count = input.ConsumeIntegralInRange(0, 40);
    for (int i = 0; i < count && input.remaining_bytes() > 0; ++i) {
      Node node;
      const int id = static_cast<int>(nodes_.size());
      std::vector<int> folders;
      for (int n = 1; n < id; ++n) {
        if (nodes_[n].folder && nodes_[n].link < 0) folders.push_back(n);
      }
      node.parent = folders[input.ConsumeIntegralInRange<std::size_t>(0, folders.size() - 1)];
      node.raw = Name(input);
      const int kind = input.ConsumeIntegralInRange(0, 3);
      node.folder = kind >= 2;
      if (kind == 3)
        node.link = folders[input.ConsumeIntegralInRange<std::size_t>(0, folders.size() - 1)];
      node.alias = input.ConsumeBool();
      if (node.raw.empty() || node.raw == "." || node.raw == ".." ||
          node.raw.find('\0') != std::string::npos) {
        continue;  // no volume keeps such a name
      }
      if (Clashes(node, id)) continue;  // a volume keeps names and aliases apart
      nodes_[node.parent].children.push_back(id);
      nodes_.push_back(node);
    }
  }

  // The same name twice in a folder, or a name equal to a neighbour's alias but for case.
  bool Clashes(const Node& node, int id) const {
    for (const int s : nodes_[node.parent].children) {
      const Node& sibling = nodes_[s];
      if (sibling.raw == node.raw) return true;
      if (node.alias && Lower(sibling.raw) == Lower(node.Alias(id))) return true;
      if (sibling.alias && Lower(node.raw) == Lower(sibling.Alias(s))) return true;
    }
    return false;
  }

  std::string FullPath(const std::string& path) override { return path; }
  bool Exists(const std::string& path) override { return Resolve(path) >= 0; }
  bool ListFolder(const std::string& folder, std::vector<DirEntry>& entries) override {
    const int id = Resolve(folder);
    if (id < 0 || !nodes_[id].folder || nodes_[id].link >= 0) return false;
    if (++listings_[id] > 1) std::abort();  // a folder walked twice
    for (const int child : nodes_[id].children) entries.push_back(Entry(child));
    return true;
  }

  // The node that a full path opens, or -1.
  int Resolve(const std::string& path) const {
    if (path.size() > 259) return -1;  // longer than a path may be
    if (path.compare(0, 3, "E:\\") != 0) return -1;
    int at = 0;
    std::size_t start = 3;
    while (start <= path.size()) {
      std::size_t end = path.find_first_of("\\/", start);
      if (end == std::string::npos) end = path.size();
      std::string part = path.substr(start, end - start);
      start = end + 1;
      while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
      if (part.empty()) continue;  // also "." and "..." lose their dots
      if (part == "..") {
        at = at == 0 ? 0 : nodes_[at].parent;
        continue;
      }
      if (!nodes_[at].folder) return -1;
      if (nodes_[at].link >= 0) at = nodes_[at].link;
      at = Child(at, part);
      if (at < 0) return -1;
    }
    return at;
  }

 private:
  // A name opens the entry of that exact name, else one equal but for case, else the entry
  // with that alias. Names outside the code page never match a name typed in it.
  int Child(int folder, const std::string& part) const {
    for (const int c : nodes_[folder].children) {
      if (Named(nodes_[c]) == part) return c;
    }
    for (const int c : nodes_[folder].children) {
      if (Lower(Named(nodes_[c])) == Lower(part)) return c;
    }
    for (const int c : nodes_[folder].children) {
      if (nodes_[c].alias && Lower(nodes_[c].Alias(c)) == Lower(part)) return c;
    }
    return -1;
  }
  static std::string Named(const Node& node) {
    std::string name;
    for (const char c : node.raw) name += static_cast<unsigned char>(c) >= 0x80 ? '\x01' : c;
    return name;  // never equal to a typed name when it holds a byte outside the code page
  }
  // What the lister reports: the best fit of the name (outside bytes become plain letters,
  // so that "M\xfcsic" reads "Mbsic" or the like and may equal a neighbour's name), marked
  // lossy when it does not open the entry.
  DirEntry Entry(int id) const {
    const Node& node = nodes_[id];
    DirEntry entry;
    bool outside = false;
    for (const char c : node.raw) {
      const auto byte = static_cast<unsigned char>(c);
      outside |= byte >= 0x80;
      entry.long_name += byte >= 0x80 ? static_cast<char>('a' + byte % 3) : c;
    }
    bool unusable = false;
    for (const char c : node.raw) {
      unusable |= static_cast<unsigned char>(c) < 0x20 ||
                  std::string("\"*/<>?\\|").find(c) != std::string::npos;
    }
    unusable |= node.raw.back() == '.' || node.raw.back() == ' ';
    entry.long_name_lossy = outside || unusable;
    if (node.alias) entry.short_name = node.Alias(id);
    entry.is_folder = node.folder;
    entry.is_reparse_point = node.link >= 0;
    return entry;
  }

  std::vector<Node> nodes_;
  std::map<int, int> listings_;

 public:
  const std::vector<Node>& nodes() const { return nodes_; }
};

class OneDrive : public DriveSystem {
 public:
  std::vector<std::string> DriveItems() override { return {"E:"}; }
  bool DirectoryExists(const std::string& path) override { return path == "E:\\iPod_Control"; }
};

}  // namespace
}  // namespace tunesafe

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tunesafe;
  FuzzedDataProvider input(data, size);
  FakeVolume volume(input);
  testing::CallLog log;
  testing::FakeProgressSink progress(log);
  testing::FakeMainFields fields(log);
  testing::FakeAlerts alerts(log);
  testing::Cp932CodePage code_page;
  OneDrive drives;
  MediaTable table(code_page);
  table.PrepareTable();
  DeviceLocator locator(drives, fields, alerts);
  MediaScanner scanner(locator, table, volume, progress, fields, alerts, code_page);
  scanner.ScanMedia();

  std::set<int> listed;
  for (std::int32_t row = 1; row <= table.RowCount(); ++row) {
    std::string path = table.Cell(kFolderColumn, row) + table.Cell(kFileColumn, row);
    path = path.substr(1, path.size() - 2);
    const int node = volume.Resolve(path);
    if (node < 0 || volume.nodes()[node].folder) std::abort();  // opens nothing, or a folder
    if (!listed.insert(node).second) std::abort();              // a file listed twice
  }
  return 0;
}
