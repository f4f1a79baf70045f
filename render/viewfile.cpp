// View files through toml++: its parser for the syntax, our checks for every value.
#include "render/viewfile.h"

#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "codec/paramcodec.h"
#include "fractal/params.h"
#include "platform/filehead.h"
#include "render/decimal.h"
#include "render/reference.h"

namespace {

bool finiteDecimal(const std::string& text) {
  const auto value = nearestDouble(text);
  return value && std::fabs(*value) < 1e300;
}

// A decimal string; false and the reason when the node is anything else.
bool decimalAt(const toml::node& node, const char* key, bool (*accepts)(const std::string&),
               const char* wanted, std::string& out, std::string& reason) {
  const auto* text = node.as_string();
  if (text == nullptr || !accepts(text->get())) {
    reason = std::string(key) + " is not " + wanted;
    return false;
  }
  out = text->get();
  return true;
}

// A whole number low to high, as a string or an integer.
bool wholeAt(const toml::node& node, const char* key, int64_t low, int64_t high, int32_t& out,
             std::string& reason) {
  int64_t value = 0;
  bool ok = false;
  if (const auto* integer = node.as_integer()) {
    value = integer->get(), ok = true;
  } else if (const auto* text = node.as_string()) {
    const std::string& s = text->get();
    const auto [at, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    ok = error == std::errc() && at == s.data() + s.size() && !s.empty();
  }
  if (!ok || value < low || value > high) {
    reason = std::string(key) + " is not a whole number " + std::to_string(low) + " to " + std::to_string(high);
    return false;
  }
  out = static_cast<int32_t>(value);
  return true;
}

// A pair [a, b] of the array at key.
const toml::array* pairAt(const toml::node& node, const char* key, std::string& reason) {
  const auto* array = node.as_array();
  if (array == nullptr || array->size() != 2) {
    reason = std::string(key) + " is not a pair [\"X\", \"Y\"]";
    return nullptr;
  }
  return array;
}

bool zoomDecimal(const std::string& text) {
  const auto value = nearestDouble(text);
  return value && *value >= 1e-300 && text[0] != '-' && decimalMagnitude(text) <= MaxZoomPower;
}

// reference = { point = ["X", "Y"], bits = "N" }, both keys and nothing else.
bool referenceAt(const toml::node& node, RenderView& view, std::string& reason) {
  const auto* table = node.as_table();
  const char* wanted = "reference is not { point = [\"X\", \"Y\"], bits = \"N\" }";
  if (table == nullptr || table->size() != 2 || !table->contains("point") || !table->contains("bits")) {
    reason = wanted;
    return false;
  }
  const toml::array* pair = pairAt(*table->get("point"), "reference point", reason);
  std::string x, y;
  int32_t bits = 0;
  if (pair == nullptr ||
      !decimalAt((*pair)[0], "reference point", finiteDecimal, "a pair of decimals", x, reason) ||
      !decimalAt((*pair)[1], "reference point", finiteDecimal, "a pair of decimals", y, reason) ||
      !wholeAt(*table->get("bits"), "reference bits", 64, MaxReferenceBits, bits, reason))
    return false;
  view.referenceXDecimal = x, view.referenceYDecimal = y, view.referencePrecision = bits;
  return true;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The text with its control characters as \xNN, so that a reason that quotes a file stays
// one line and sends the terminal nothing but text.
std::string printable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      out += c;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    }
  }
  return out;
}

}  // namespace

bool viewTextOfPng(const uint8_t* bytes, size_t size, std::string& text) {
  return textOfPng(bytes, size, ViewTextKey, text);
}

bool textOfPng(const uint8_t* bytes, size_t size, const char* key, std::string& text) {
  static constexpr uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size < 8 || !std::equal(Signature, Signature + 8, bytes)) return false;
  const size_t keyLength = std::strlen(key);
  for (size_t at = 8; size - at >= 12;) {
    const uint32_t length = (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
                            (uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
    const uint8_t* type = bytes + at + 4;
    if (length > size - at - 12) return false;  // the chunk runs past what was read
    if (std::equal(type, type + 4, "IDAT") || std::equal(type, type + 4, "IEND")) return false;
    const uint8_t* data = type + 4;
    if (std::equal(type, type + 4, "tEXt") && length > keyLength &&
        std::equal(key, key + keyLength, data) && data[keyLength] == 0) {
      text.assign(reinterpret_cast<const char*>(data) + keyLength + 1, length - keyLength - 1);
      return true;
    }
    at += 12 + size_t{length};
  }
  return false;
}

std::string viewFileText(const RenderView& view) {
  std::string text = "# Kelp Orbit view\n";
  text += "centre = [" + quoted(decimalOf(view, ViewValue::CentreX)) + ", " +
          quoted(decimalOf(view, ViewValue::CentreY)) + "]\n";
  text += "zoom = " + quoted(decimalOf(view, ViewValue::Zoom)) + "\n";
  text += "limit = " + quoted(std::to_string(view.limit)) + "\n";
  text += "size = [" + quoted(std::to_string(view.width)) + ", " + quoted(std::to_string(view.height)) + "]\n";
  if (view.formula != Formula{}) text += "formula = " + quoted(nameOf(view.formula)) + "\n";
  if (!view.rotationDecimal.empty()) text += "rotate = " + quoted(view.rotationDecimal) + "\n";
  if (view.julia)
    text += "julia = [" + quoted(decimalOf(view, ViewValue::JuliaX)) + ", " +
            quoted(decimalOf(view, ViewValue::JuliaY)) + "]\n";
  if (!view.referenceXDecimal.empty())
    text += "reference = { point = [" + quoted(view.referenceXDecimal) + ", " +
            quoted(view.referenceYDecimal) + "], bits = " + quoted(std::to_string(view.referencePrecision)) +
            " }\n";
  return text;
}

namespace {

// The text as the parser is given it: ASCII alone. toml++ 3.3 reaches a branch it marks
// unreachable (undefined behaviour) in its tables of Unicode spaces for some characters
// beyond ASCII, in places a hostile file can choose. A view file needs nothing beyond ASCII
// but in its comments, whose bytes beyond it go to the parser as '?'; such a byte anywhere
// else is refused, with its line. The parser sees no byte beyond ASCII whatever this scan
// makes of the file, so it need only know comments from strings as well as a reader would.
bool asciiForParser(std::string_view text, std::string& out, std::string& reason) {
  enum class In { Code, Comment, Basic, Literal, LongBasic, LongLiteral } in = In::Code;
  bool escaped = false;
  size_t line = 1;
  out.clear();
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (static_cast<unsigned char>(c) >= 0x80) {
      if (in != In::Comment) {
        reason = "line " + std::to_string(line) + ": a character beyond ASCII outside a comment";
        return false;
      }
      out += '?';
      continue;
    }
    out += c;
    if (c == '\n') {
      ++line;
      if (in == In::Comment || in == In::Basic || in == In::Literal) in = In::Code, escaped = false;
    }
    const bool three = text.substr(i, 3) == (c == '"' ? "\"\"\"" : "'''");
    switch (in) {
      case In::Code:
        if (c == '#') in = In::Comment;
        if (c == '"' || c == '\'') {
          const bool basic = c == '"';
          in = three ? (basic ? In::LongBasic : In::LongLiteral) : (basic ? In::Basic : In::Literal);
          if (three) out.append(text.substr(i + 1, 2)), i += 2;
        }
        break;
      case In::Basic:
      case In::LongBasic:
        if (escaped) {
          escaped = false;
        } else if (c == '\\') {
          escaped = true;
        } else if (c == '"' && (in == In::Basic || three)) {
          if (three) out.append(text.substr(i + 1, 2)), i += 2;
          in = In::Code;
        }
        break;
      case In::Literal:
      case In::LongLiteral:
        if (c == '\'' && (in == In::Literal || three)) {
          if (three) out.append(text.substr(i + 1, 2)), i += 2;
          in = In::Code;
        }
        break;
      case In::Comment:
        break;
    }
  }
  return true;
}

}  // namespace

bool readViewFileText(std::string_view text, RenderView& view, std::string& reason) {
  std::string ascii;
  if (!asciiForParser(text, ascii, reason)) return false;
  toml::table table;
  try {
    table = toml::parse(ascii);
  } catch (const toml::parse_error& e) {
    std::ostringstream where;
    where << "line " << e.source().begin.line << ": " << printable(e.description());
    reason = where.str();
    return false;
  }
  RenderView read = view;
  std::string x, y;
  for (const auto& [key, node] : table) {
    const std::string name(key.str());
    if (name == "centre" || name == "julia") {
      const toml::array* pair = pairAt(node, name.c_str(), reason);
      if (pair == nullptr || !decimalAt((*pair)[0], name.c_str(), finiteDecimal, "a pair of decimals", x, reason) ||
          !decimalAt((*pair)[1], name.c_str(), finiteDecimal, "a pair of decimals", y, reason))
        return false;
      const bool centre = name == "centre";
      setViewValue(read, centre ? ViewValue::CentreX : ViewValue::JuliaX, x);
      setViewValue(read, centre ? ViewValue::CentreY : ViewValue::JuliaY, y);
      if (!centre) read.julia = true;
    } else if (name == "zoom") {
      if (!decimalAt(node, "zoom", zoomDecimal, "a decimal from 1e-300 to 1e300000", x, reason)) return false;
      setViewValue(read, ViewValue::Zoom, x);
    } else if (name == "formula") {
      const auto* text = node.as_string();
      const auto formula = text != nullptr ? formulaOf(text->get()) : std::nullopt;
      if (!formula) {
        reason = std::string("formula is not one of ") + formulaNames();
        return false;
      }
      read.formula = *formula;
    } else if (name == "rotate") {
      if (!decimalAt(node, "rotate", [](const std::string& t) { return isRotation(t); }, "a decimal of degrees from -360000 to 360000", x, reason))
        return false;
      read.rotationDecimal = x;
    } else if (name == "limit") {
      if (!wholeAt(node, "limit", 1, MaxRenderLimit, read.limit, reason)) return false;
    } else if (name == "size") {
      const toml::array* pair = pairAt(node, "size", reason);
      if (pair == nullptr || !wholeAt((*pair)[0], "size", 1, MaxRenderSide, read.width, reason) ||
          !wholeAt((*pair)[1], "size", 1, MaxRenderSide, read.height, reason))
        return false;
    } else if (name == "reference") {
      if (!referenceAt(node, read, reason)) return false;
    } else {
      reason = "no key '" + printable(name) + "' in a view file";
      return false;
    }
  }
  view = read;
  return true;
}

namespace {

// Why a file named on the command line could not be read, or "" when it was.
std::string readFailure(const FileHead& head) {
  if (head.outcome == FileHead::NotRegular) return "not a regular file";
  if (head.outcome == FileHead::CannotOpen || head.outcome == FileHead::CannotRead)
    return std::strerror(head.error);
  return "";
}

// The view a parameter file holds, read by the program's own codec and kept in range as a
// load in the program keeps it; false and the reason when it cannot be read.
bool readParamFile(const std::string& path, RenderView& view, std::string& reason) {
  uint8_t bytes[CurrentLayoutBytes];
  const FileHead head = readFileHead(path.c_str(), bytes, sizeof bytes);
  reason = readFailure(head);
  if (!reason.empty()) return false;
  if (!paramFileSizeLoads(head.size)) {
    reason = "a parameter file is 14 or at least 26 bytes long, this one is " + std::to_string(head.size);
    return false;
  }
  // The program's own loads never look at the marker; here a picture or a text file of 26
  // bytes or more would be taken for a view.
  if (head.size >= CurrentLayoutBytes && (bytes[0] != ParamFileMarker || bytes[1] != 0)) {
    reason = "not a parameter file (it does not begin with the marker word 11)";
    return false;
  }
  FractalParams params;
  decodeParams(bytes, head.size, params);
  view = viewOfParams(params);
  return true;
}

// A view file's size limit, and how much of a PNG is looked through for its view: the
// renderer's own pictures carry it within their first few kilobytes.
constexpr size_t MaxViewFileBytes = size_t{1} << 20;

bool endsWithToml(const std::string& path) {
  if (path.size() < 5) return false;
  std::string tail = path.substr(path.size() - 5);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".toml";
}

}  // namespace

bool readViewSource(const std::string& path, RenderView& view, std::string& reason) {
  std::vector<uint8_t> bytes(MaxViewFileBytes);
  const FileHead head = readFileHead(path.c_str(), bytes.data(), bytes.size());
  reason = readFailure(head);
  if (!reason.empty()) return false;
  std::string text;
  if (viewTextOfPng(bytes.data(), head.size, text)) {
    if (readViewFileText(text, view, reason)) return true;
    reason = "its view: " + reason;
    return false;
  }
  if (head.size >= 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G') {
    reason = "a PNG that carries no view";
    return false;
  }
  if (endsWithToml(path)) {
    if (head.size == bytes.size()) {
      reason = "a view file is at most " + std::to_string(MaxViewFileBytes) + " bytes long";
      return false;
    }
    return readViewFileText(std::string_view(reinterpret_cast<const char*>(bytes.data()), head.size), view,
                            reason);
  }
  return readParamFile(path, view, reason);
}

