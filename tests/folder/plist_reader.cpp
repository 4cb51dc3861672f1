/*
 * Parses XML property-list text into a tree of plist::Value for tests to inspect. A Reader walks a
 * string_view with a single byte cursor, at_. Document checks the fixed prolog, ReadValue recurses
 * by tag through arrays and dicts, and Text gathers character data while checking entities and
 * UTF-8. Any fault throws std::runtime_error carrying the cursor's offset, so nothing half-read is
 * returned. The viewed text must outlive the Reader, and Parse uses it only within the call.
 */
#include "tests/folder/plist_reader.h"

#include <stdexcept>

namespace plist {
namespace {

class Reader {
 public:
  explicit Reader(std::string_view xml) : xml_(xml) {}

  // The prolog is matched byte for byte, so any other spelling of the declaration, DOCTYPE or
  // plist tag, even with single quotes, is rejected.
  Value Document() {
    Expect("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    SkipSpace();
    Expect(
        "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">");
    SkipSpace();
    Expect("<plist version=\"1.0\">");
    Value value = ReadValue();
    SkipSpace();
    Expect("</plist>");
    SkipSpace();
    if (at_ != xml_.size()) Fail("text after </plist>");
    return value;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error("plist at byte " + std::to_string(at_) + ": " + what);
  }

  void SkipSpace() {
    while (at_ < xml_.size() &&
           (xml_[at_] == ' ' || xml_[at_] == '\t' || xml_[at_] == '\n' || xml_[at_] == '\r')) {
      ++at_;
    }
  }

  // Consumes text only on a match. at_ never passes the end, so near the end substr returns a
  // shorter view that simply fails to match.
  bool Next(std::string_view text) {
    if (xml_.substr(at_, text.size()) != text) return false;
    at_ += text.size();
    return true;
  }

  void Expect(std::string_view text) {
    if (!Next(text)) Fail("expected " + std::string(text));
  }

  // Character data up to the next '<', unescaped and checked.
  std::string Text() {
    std::string out;
    while (at_ < xml_.size() && xml_[at_] != '<') {
      const unsigned char c = static_cast<unsigned char>(xml_[at_]);
      // Entity consumes the whole reference and leaves at_ after it, so the loop continues without
      // advancing on its own.
      if (c == '&') {
        out += Entity();
        continue;
      }
      if (c == '>') Fail("a bare '>'");  // allowed by XML, but iTunes escapes it
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') Fail("a control character");
      if (c < 0x80) {
        out.push_back(static_cast<char>(c));
        ++at_;
        continue;
      }
      AppendUtf8Sequence(&out);
    }
    return out;
  }

  void AppendUtf8Sequence(std::string* out) {
    const unsigned char lead = static_cast<unsigned char>(xml_[at_]);
    // The lead byte gives the number of continuation bytes: 0xE2 needs 2, 0xF0 needs 3. Leads
    // below 0xC2 are continuation bytes or the overlong starts 0xC0 and 0xC1, and leads above 0xF4
    // would go past 0x10FFFF.
    const std::size_t more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
    if (more == 0 || lead > 0xF4) Fail("not UTF-8");
    if (at_ + more >= xml_.size()) Fail("UTF-8 cut short");
    // Keeps the lead's payload bits. The mask is 0x1F, 0x0F or 0x07 for 1, 2 or 3 continuation
    // bytes, so a lead of 0xE2 contributes 2.
    std::uint32_t c = lead & (0x3F >> more);
    for (std::size_t k = 1; k <= more; ++k) {
      const unsigned char next = static_cast<unsigned char>(xml_[at_ + k]);
      if ((next & 0xC0) != 0x80) Fail("not UTF-8");
      c = c << 6 | (next & 0x3F);
    }
    // The smallest code point each length may carry. E0 80 80 decodes to 0, below 0x800, and is
    // rejected as overlong.
    const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (c < least[more] || c > 0x10FFFF) Fail("overlong or too large UTF-8");
    if ((c >= 0xD800 && c < 0xE000) || c == 0xFFFE || c == 0xFFFF) {
      Fail("a character XML does not allow");
    }
    out->append(xml_.substr(at_, more + 1));
    at_ += more + 1;
  }

  // Only the five predefined entities are known, so numeric character references fail.
  std::string Entity() {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (const auto& [name, c] : kEntities) {
      if (Next(name)) return std::string(1, c);
    }
    Fail("an unknown entity");
  }

  // Returns everything between '<' and '>'. An empty element comes back as "true/", and any
  // attribute stays in the name, which then matches no known tag.
  std::string TagName() {
    Expect("<");
    const std::size_t end = xml_.find('>', at_);
    if (end == std::string_view::npos) Fail("a tag without its end");
    const std::string name(xml_.substr(at_, end - at_));
    at_ = end + 1;
    return name;
  }

  Value ReadValue() {
    SkipSpace();
    const std::string tag = TagName();
    Value value;
    if (tag == "true/") {
      value.type = Value::Type::kTrue;
    } else if (tag == "false/") {
      value.type = Value::Type::kFalse;
    } else if (tag == "string") {
      value.type = Value::Type::kString;
      value.text = Text();
      Expect("</string>");
    } else if (tag == "date") {
      value.type = Value::Type::kDate;
      value.text = Text();
      // Checks only the length and the positions of '-', 'T' and 'Z', not the digits.
      if (value.text.size() != 20 || value.text[4] != '-' || value.text[10] != 'T' ||
          value.text[19] != 'Z') {
        Fail("a date not of the form 2012-05-01T10:00:00Z");
      }
      Expect("</date>");
    } else if (tag == "integer") {
      value.type = Value::Type::kInteger;
      value.text = Text();
      std::size_t used = 0;
      try {
        value.integer = std::stoll(value.text, &used);
      } catch (const std::exception&) {
        Fail("an integer that is not one");
      }
      // stoll stops at the first character it cannot use, so a count short of the text's length
      // rejects text such as "12x".
      if (used != value.text.size()) Fail("an integer that is not one");
      Expect("</integer>");
    } else if (tag == "array") {
      value.type = Value::Type::kArray;
      for (SkipSpace(); !Next("</array>"); SkipSpace()) value.array.push_back(ReadValue());
    } else if (tag == "dict") {
      value.type = Value::Type::kDict;
      for (SkipSpace(); !Next("</dict>"); SkipSpace()) {
        Expect("<key>");
        std::string key = Text();
        Expect("</key>");
        for (const auto& entry : value.dict) {
          if (entry.first == key) Fail("the key \"" + key + "\" twice in one dict");
        }
        value.dict.emplace_back(std::move(key), ReadValue());
      }
    } else {
      Fail("an unknown tag <" + tag + ">");
    }
    return value;
  }

  std::string_view xml_;
  std::size_t at_ = 0;
};

}  // namespace

// A linear search in file order. A value that is not a dict has an empty dict and so finds
// nothing.
const Value* Value::Find(std::string_view key) const {
  for (const auto& entry : dict) {
    if (entry.first == key) return &entry.second;
  }
  return nullptr;
}

const Value& Value::At(std::string_view key) const {
  const Value* value = Find(key);
  if (value == nullptr) throw std::runtime_error("no key \"" + std::string(key) + "\"");
  return *value;
}

std::vector<std::string> Value::Keys() const {
  std::vector<std::string> keys;
  for (const auto& entry : dict) keys.push_back(entry.first);
  return keys;
}

Value Parse(std::string_view xml) { return Reader(xml).Document(); }

}  // namespace plist
