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
#include "platform/printable.h"
#include "platform/filewriter.h"
#include "render/decimal.h"
#include "render/reference.h"

namespace {

// nearestDouble yields nothing for text that is no decimal, and the bound of 1e300 refuses
// magnitudes at or near the end of a double's range. The text itself is what gets stored, so it
// may have more digits than the double holds.
bool finiteDecimal(const std::string& text) {
  const auto value = nearestDouble(text);
  return value && std::fabs(*value) < 1e300;
}

// A decimal string; false and the reason when the node is anything else.
bool decimalAt(const toml::node& node, const char* key, bool (*accepts)(const std::string&),
               const char* wanted, std::string& out, std::string& reason) {
  // as_string is null for a node of another kind, so a bare TOML number is refused here;
  // decimalOrExactAt is the reader that takes both. out is written only on success.
  const auto* text = node.as_string();
  if (text == nullptr || !accepts(text->get())) {
    reason = std::string(key) + " is not " + wanted;
    return false;
  }
  out = text->get();
  return true;
}

// The digits of a decimal without leading or trailing zeros and the power of ten of its
// last, with its sign: two decimals of one value have the same.
struct DecimalValue {
  bool negative = false;
  std::string digits;
  long exponent = 0;
  bool operator==(const DecimalValue&) const = default;
};

// Reads sign, exponent and mantissa apart, then moves the point into the exponent. "0.0750" gives
// the digits 00750 and exponent -4, the last zero goes and makes it -3, the leading zeros go, and
// 75 with -3 is left, the same as for "75e-3".
DecimalValue valueOfDecimal(std::string_view text) {
  DecimalValue v;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) v.negative = text[0] == '-', text.remove_prefix(1);
  const size_t e = text.find_first_of("eE");
  if (e != std::string_view::npos) v.exponent = std::strtol(std::string(text.substr(e + 1)).c_str(), nullptr, 10);
  // With no exponent e is npos, and substr then takes the whole text.
  const std::string_view mantissa = text.substr(0, e);
  for (const char c : mantissa) {
    if (c == '.') continue;
    v.digits += c;
  }
  const size_t dot = mantissa.find('.');
  // Each digit after the point lowers the power of ten of the last digit by one.
  if (dot != std::string_view::npos) v.exponent -= static_cast<long>(mantissa.size() - dot - 1);
  while (!v.digits.empty() && v.digits.back() == '0') v.digits.pop_back(), ++v.exponent;
  const size_t first = v.digits.find_first_not_of('0');
  v.digits = first == std::string::npos ? "" : v.digits.substr(first);
  // Zero has no digits left, so its sign and exponent are cleared; otherwise "-0.0" and "0" would
  // compare as different.
  if (v.digits.empty()) v.negative = false, v.exponent = 0;
  return v;
}

// A TOML number for a value kept as a decimal: its shortest decimal when the double is
// exactly that decimal (0.5, -0.75, 1e20, any integer), so that nothing written is lost;
// false otherwise, with the hint to quote it.
bool exactNumberAt(const toml::node& node, const char* key, std::string& out, std::string& reason) {
  double value = 0.0;
  if (const auto* integer = node.as_integer()) {
    // An integer node is exact as it stands and needs no comparison of digits.
    out = std::to_string(integer->get());
    return true;
  }
  const auto* number = node.as_floating_point();
  if (number == nullptr) return false;
  value = number->get();
  // Infinities and NaN, which TOML can write, leave here without a reason of their own;
  // decimalOrExactAt then supplies the general one.
  if (!std::isfinite(value)) return false;
  const std::string shortest = shortestDecimal(value);
  // Every double is a decimal of at most 767 significant digits: all of them, exactly.
  char exact[1100];
  // One digit before the point and 767 after it, so nothing of the double is rounded away; sign,
  // point and exponent fit easily in the buffer.
  std::snprintf(exact, sizeof exact, "%.767e", value);
  // 0.5 passes, since both texts reduce to digit 5 with exponent -1. 0.1 does not: its double goes
  // on as 0.1000000000000000055..., so the digits differ and the user is asked to quote it.
  if (valueOfDecimal(shortest) == valueOfDecimal(exact)) {
    out = shortest;
    return true;
  }
  reason = std::string(key) + ": the number " + shortest + " is no double exactly, so its digits would be lost: " +
           "quote it (\"" + shortest + "\")";
  return false;
}

// A decimal string, or a number that is exactly its decimal.
bool decimalOrExactAt(const toml::node& node, const char* key, bool (*accepts)(const std::string&),
                      const char* wanted, std::string& out, std::string& reason) {
  // Used for centre, julia and zoom, whose text is kept to any length. A number goes through
  // exactNumberAt first and then through the same accepts as a string would, so an integer 0 is
  // still refused as a zoom.
  if (node.as_integer() != nullptr || node.as_floating_point() != nullptr) {
    if (!exactNumberAt(node, key, out, reason)) {
      if (reason.empty()) reason = std::string(key) + " is not " + wanted;
      return false;
    }
    if (accepts(out)) return true;
    reason = std::string(key) + " is not " + wanted;
    return false;
  }
  return decimalAt(node, key, accepts, wanted, out, reason);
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
    // from_chars takes no leading space or plus sign and reports a value beyond int64_t as an
    // error. The test that at reached the end refuses text such as "12px", where reading stops at
    // the p.
    const auto [at, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    ok = error == std::errc() && at == s.data() + s.size() && !s.empty();
  }
  if (!ok || value < low || value > high) {
    reason = std::string(key) + " is not a whole number " + std::to_string(low) + " to " + std::to_string(high);
    return false;
  }
  // Narrowed only after the range check, so low and high must themselves fit in int32_t.
  out = static_cast<int32_t>(value);
  return true;
}

// A pair [a, b] of the array at key.
const toml::array* pairAt(const toml::node& node, const char* key, std::string& reason) {
  // The size is checked here so that callers can index elements 0 and 1 at once; they still have
  // to check what kind of node each element is.
  const auto* array = node.as_array();
  if (array == nullptr || array->size() != 2) {
    reason = std::string(key) + " is not a pair [\"X\", \"Y\"]";
    return nullptr;
  }
  return array;
}

// The upper limit is checked on the text, not on the double: a zoom such as "1e1000" is valid, but
// its double only saturates at the largest one. The lower limit keeps the double well above zero,
// as pixelStep divides by it.
bool zoomDecimal(const std::string& text) {
  const auto value = nearestDouble(text);
  return value && *value >= 1e-300 && text[0] != '-' && decimalAtMostPowerOfTen(text, MaxZoomPower);
}

// reference = { point = ["X", "Y"], bits = "N" }, both keys and nothing else.
bool referenceAt(const toml::node& node, RenderView& view, std::string& reason) {
  const auto* table = node.as_table();
  const char* wanted = "reference is not { point = [\"X\", \"Y\"], bits = \"N\" }";
  // A size of two with both names present rules out any third key, and it makes the two
  // dereferenced get calls below valid.
  if (table == nullptr || table->size() != 2 || !table->contains("point") || !table->contains("bits")) {
    reason = wanted;
    return false;
  }
  const toml::array* pair = pairAt(*table->get("point"), "reference point", reason);
  // Read into locals and stored together at the end, so a bad second coordinate or bit count
  // leaves the view's reference untouched.
  std::string x, y;
  int32_t bits = 0;
  // The null test must come first: the later operands index the pair. Whether the bits suit the
  // view is left to readViewFileText, which knows the zoom only once all keys are read.
  if (pair == nullptr ||
      !decimalAt((*pair)[0], "reference point", finiteDecimal, "a pair of decimals", x, reason) ||
      !decimalAt((*pair)[1], "reference point", finiteDecimal, "a pair of decimals", y, reason) ||
      !wholeAt(*table->get("bits"), "reference bits", 64, MaxReferenceBits, bits, reason))
    return false;
  view.referenceXDecimal = x, view.referenceYDecimal = y, view.referencePrecision = bits;
  return true;
}

// Adds quotes without escaping, so it is only for text that holds no quote, backslash or control
// byte: decimals, whole numbers, formula names, gradient lines. Free text such as a palette's name
// goes through tomlString.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

bool viewTextOfPng(const uint8_t* bytes, size_t size, std::string& text) {
  return textOfPng(bytes, size, ViewTextKey, text);
}

// Walks the chunks after the signature: four bytes of big-endian length, four of type, the data,
// then four of checksum, which are stepped over. The first tEXt chunk with this key wins, and text
// is left alone when none is found.
bool textOfPng(const uint8_t* bytes, size_t size, const char* key, std::string& text) {
  static constexpr uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size < 8 || !std::equal(Signature, Signature + 8, bytes)) return false;
  const size_t keyLength = std::strlen(key);
  // at never exceeds size, because the length check below bounds every step; the unsigned
  // subtraction therefore cannot wrap. Twelve bytes are the smallest chunk, one without data.
  for (size_t at = 8; size - at >= 12;) {
    const uint32_t length = (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
                            (uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
    const uint8_t* type = bytes + at + 4;
    // Compared by subtraction, as the loop condition has already made sure that size - at is at
    // least 12.
    if (length > size - at - 12) return false;  // the chunk runs past what was read
    // The text is looked for only ahead of the image data, so the head of a large file is enough
    // to find it.
    if (std::equal(type, type + 4, "IDAT") || std::equal(type, type + 4, "IEND")) return false;
    const uint8_t* data = type + 4;
    // length > keyLength leaves room for the zero byte that ends the key. Testing that byte keeps
    // a longer key that merely begins with this one from matching.
    if (std::equal(type, type + 4, "tEXt") && length > keyLength &&
        std::equal(key, key + keyLength, data) && data[keyLength] == 0) {
      // The value runs from after the zero byte to the end of the chunk; it is empty when the
      // chunk holds the key and its zero alone.
      text.assign(reinterpret_cast<const char*>(data) + keyLength + 1, length - keyLength - 1);
      return true;
    }
    at += 12 + size_t{length};
  }
  return false;
}

namespace {

// A finite real number as a whole text, as the command line reads one.
bool realNumber(const std::string& text) {
  double value = 0.0;
  // from_chars also reads "inf" and "nan" without an error, which is why isfinite is asked as
  // well.
  const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && at == text.data() + text.size() && std::isfinite(value);
}

// "S", "log:S" (S a finite number above 0) or "auto".
bool paletteScale(const std::string& text) {
  if (text == "auto") return true;
  // A bare "log:" leaves an empty number, which realNumber refuses.
  const std::string number = text.starts_with("log:") ? text.substr(4) : text;
  return realNumber(number) && std::stod(number) > 0.0;
}

// Seventeen significant digits bring back the same double when read again; 0.1 is written as
// 0.10000000000000001.
std::string exactText(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// A TOML basic string of any bytes: quotes, backslashes and control bytes escaped, UTF-8
// as \U escapes (the file stays ASCII), a byte that is not UTF-8 as '?'.
std::string tomlString(const std::string& text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size();) {
    // Taken as unsigned, since a plain char may be negative and would then fall into the range of
    // control bytes.
    const auto byte = static_cast<unsigned char>(text[i]);
    char escaped[12];
    if (byte == '"' || byte == '\\') {
      out += '\\', out += static_cast<char>(byte), ++i;
    } else if (byte < 0x20 || byte == 0x7F) {
      std::snprintf(escaped, sizeof escaped, "\\u%04X", byte);
      out += escaped, ++i;
    } else if (byte < 0x80) {
      out += static_cast<char>(byte), ++i;
    } else {
      const int length = byte >= 0xF0 && byte < 0xF5 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 && byte < 0xE0 ? 2 : 0;
      // The lead byte's payload bits start the code point and each following byte adds six. For C3
      // A9 that is 0x03, then (0x03 << 6) | 0x29 = 0xE9, written as \U000000E9.
      uint32_t point = length == 4 ? byte & 0x07u : length == 3 ? byte & 0x0Fu : byte & 0x1Fu;
      // The whole sequence must lie within the text before any of its later bytes is read.
      bool ok = length > 0 && i + static_cast<size_t>(length) <= text.size();
      for (int k = 1; ok && k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
        ok = (next & 0xC0) == 0x80;
        point = (point << 6) | (next & 0x3Fu);
      }
      // The smallest point that needs this many bytes. Anything below it is an overlong form, and
      // the next line also refuses surrogates and points past 0x10FFFF, which a TOML escape may
      // not name.
      const uint32_t least = length == 4 ? 0x10000 : length == 3 ? 0x800 : 0x80;
      ok = ok && point >= least && point <= 0x10FFFF && (point < 0xD800 || point > 0xDFFF);
      if (ok) {
        std::snprintf(escaped, sizeof escaped, "\\U%08X", point);
        out += escaped, i += static_cast<size_t>(length);
      } else {
        out += '?', ++i;
      }
    }
  }
  return out + "\"";
}

// The words must stay those that coloursAt accepts for the key colouring, or a written file could
// not be read back.
const char* kindText(ColouringKind kind) {
  return kind == ColouringKind::Smooth ? "smooth" : kind == ColouringKind::Distance ? "distance" : "bands";
}

}  // namespace

ViewColours viewColoursOf(const ColourOptions& options) {
  ViewColours colours;
  // Bands with one sample at depth 8 are what a file without colours means, so an empty record is
  // returned and viewFileText writes no [colours] table.
  if (options.kind == ColouringKind::Bands && options.samples == 1 && options.depth == 8) return colours;
  colours.colouring = kindText(options.kind);
  // The palette's values are filled in for the other kinds alone: coloursAt refuses a file that
  // gives any of them together with bands.
  if (options.kind != ColouringKind::Bands) {
    colours.palette = options.paletteName.empty() ? "program" : options.paletteName;
    Gradient builtIn;
    // The name is enough only when it is a built-in gradient equal to the one in use. For a
    // gradient from elsewhere, or one that differs from its name's, the stops are written out too.
    if (!builtInGradient(colours.palette, builtIn) || !(builtIn == options.gradient))
      colours.stops = gradientText(options.gradient);
    // The offset a fitted scale places stays unwritten, to be fitted again.
    if (options.offsetGiven || (!options.autoScale && options.offset != 0.0))
      colours.paletteOffset = exactText(options.offset);
    colours.paletteScale =
        options.autoScale ? "auto" : (options.logarithmic ? "log:" : "") + exactText(options.scale);
    colours.interior = textOfColour(options.interior);
  }
  colours.samples = std::to_string(options.samples);
  colours.depth = std::to_string(options.depth);
  return colours;
}

// The colours come after everything the plain overload writes, because in TOML each key after a
// table header belongs to that table.
std::string viewFileText(const RenderView& view, const ViewColours& colours) {
  std::string text = viewFileText(view);
  if (colours.empty()) return text;
  text += "\n[colours]\n";
  for (const auto& [key, value] :
       {std::pair{"colouring", &colours.colouring}, {"palette", &colours.palette},
        {"palette-offset", &colours.paletteOffset}, {"palette-scale", &colours.paletteScale},
        {"interior", &colours.interior}, {"samples", &colours.samples}, {"depth", &colours.depth}}) {
    if (!value->empty()) text += std::string(key) + " = " + tomlString(*value) + "\n";
    // The stops are written straight after the palette's turn in the list, whether or not a
    // palette name was written.
    if (std::string_view(key) == "palette" && !colours.stops.empty()) {
      // One stop a string, the gradient file's lines without its comments.
      std::string stops;
      for (size_t at = 0; at < colours.stops.size();) {
        // A last line without a newline ends at the size of the text; at then becomes size + 1 and
        // the loop stops.
        const size_t end = std::min(colours.stops.find('\n', at), colours.stops.size());
        const std::string line = colours.stops.substr(at, end - at);
        // The lines "0 #000000" and "1 #FFFFFF" become ["0 #000000", "1 #FFFFFF"]; coloursAt puts
        // the newlines back before it reads them as a gradient.
        if (!line.empty() && line[0] != '#') stops += (stops.empty() ? "" : ", ") + quoted(line);
        at = end + 1;
      }
      text += "stops = [" + stops + "]\n";
    }
  }
  return text;
}

// Numbers are written as strings, so that the parser hands back their digits and makes no double
// of them. Formula, stretch, rotate, julia and reference are written only when set; a reader then
// keeps whatever its view already had.
std::string viewFileText(const RenderView& view) {
  std::string text = "# Kelp Orbit view\n";
  text += "centre = [" + quoted(decimalOf(view, ViewValue::CentreX)) + ", " +
          quoted(decimalOf(view, ViewValue::CentreY)) + "]\n";
  text += "zoom = " + quoted(decimalOf(view, ViewValue::Zoom)) + "\n";
  text += "limit = " + quoted(std::to_string(view.limit)) + "\n";
  text += "size = [" + quoted(std::to_string(view.width)) + ", " + quoted(std::to_string(view.height)) + "]\n";
  if (view.formula != Formula{}) text += "formula = " + quoted(nameOf(view.formula)) + "\n";
  if (!view.stretchDecimal.empty())
    text += "stretch = [" + quoted(view.stretchDecimal) + ", " + quoted(view.stretchAngleDecimal) + "]\n";
  if (!view.rotationDecimal.empty()) text += "rotate = " + quoted(view.rotationDecimal) + "\n";
  // The key's presence is itself the choice of a Julia picture: reading it sets julia, so the
  // constant must not be written for a view that does not use it.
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
  // Where the scan stands. The two long states are TOML's triple-quoted strings, which run over
  // line ends; basic strings know backslash escapes, literal ones do not.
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
      // The replaced byte bypasses the state machine, as nothing inside a comment but a newline
      // changes the state.
      continue;
    }
    out += c;
    if (c == '\n') {
      ++line;
      // A comment or a one-line string cannot outlast its line, so an unclosed quote does not make
      // the scan misjudge the lines after it.
      if (in == In::Comment || in == In::Basic || in == In::Literal) in = In::Code, escaped = false;
    }
    // Meaningful only when c is a quote of either sort. Near the end of the text substr gives
    // fewer than three characters and the comparison fails.
    const bool three = text.substr(i, 3) == (c == '"' ? "\"\"\"" : "'''");
    switch (in) {
      case In::Code:
        if (c == '#') in = In::Comment;
        if (c == '"' || c == '\'') {
          const bool basic = c == '"';
          in = three ? (basic ? In::LongBasic : In::LongLiteral) : (basic ? In::Basic : In::Literal);
          // The other two quotes are copied and skipped here; left to the loop, they would be
          // taken for the closing of the string just opened.
          if (three) out.append(text.substr(i + 1, 2)), i += 2;
        }
        break;
      case In::Basic:
      case In::LongBasic:
        // The character after a backslash is passed over whatever it is, so an escaped quote does
        // not end the string and a doubled backslash does not escape what follows.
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

namespace {

// The [colours] table into colours, every value checked as the command line checks it.
bool coloursAt(const toml::node& node, ViewColours& colours, std::string& reason) {
  const auto* table = node.as_table();
  if (table == nullptr) {
    reason = "colours is not a table [colours]";
    return false;
  }
  // Filled as a copy and handed over at the end, so that a refused table leaves the caller's
  // colours as they were. Keys not given keep the values passed in.
  ViewColours read = colours;
  for (const auto& [key, value] : *table) {
    const std::string name(key.str());
    if (name == "stops") {
      const auto* array = value.as_array();
      std::string stops;
      bool ok = array != nullptr && !array->empty();
      for (size_t i = 0; ok && i < array->size(); ++i) {
        const auto* line = (*array)[i].as_string();
        // Each string must be a single line: the strings are joined by newlines, and one with a
        // break inside would turn into two stops.
        ok = line != nullptr && line->get().find_first_of("\n\r") == std::string::npos;
        if (ok) stops += line->get() + "\n";
      }
      Gradient gradient;
      std::string why;
      if (!ok) {
        reason = "colours stops is not a list of \"POSITION #RRGGBB\"";
        return false;
      }
      // The gradient made here is dropped; it is read only to check the stops, whose text is what
      // gets kept.
      if (!readGradientText(stops, gradient, why)) {
        reason = "colours stops: " + printableText(why);
        return false;
      }
      read.stops = stops;
      continue;
    }
    struct Key {
      const char* name;
      std::string* out;
      bool (*accepts)(const std::string&);
      const char* wanted;
    };
    // Every row points into read, so an accepted value lands in the copy. A new key with a string
    // value needs a row here and, to be saved, an entry in viewFileText's list.
    const Key keys[] = {
        {"colouring", &read.colouring,
         [](const std::string& t) { return t == "bands" || t == "smooth" || t == "distance"; },
         "one of bands, smooth and distance"},
        {"palette", &read.palette,
         [](const std::string& t) {
           // Control characters are refused, while bytes from 0x80 up pass, so that a name
           // tomlString wrote with \U escapes is accepted once the parser has decoded it.
           return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) {
             return static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;
           });
         },
         "a palette's name"},
        {"palette-offset", &read.paletteOffset, realNumber, "a real number"},
        {"palette-scale", &read.paletteScale, paletteScale, "a number above 0, log: and one, or auto"},
        {"interior", &read.interior,
         [](const std::string& t) {
           Rgb c;
           return colourOfText(t, c);
         },
         "#RRGGBB, black or white"},
    };
    bool known = false;
    for (const Key& k : keys) {
      if (name != k.name) continue;
      known = true;
      const auto* text = value.as_string();
      if (text == nullptr || !k.accepts(text->get())) {
        reason = std::string("colours ") + k.name + " is not " + k.wanted;
        return false;
      }
      *k.out = text->get();
    }
    if (known) continue;
    int32_t number = 0;
    if (name == "samples") {
      if (!wholeAt(value, "colours samples", 1, MaxSamples, number, reason)) return false;
      read.samples = std::to_string(number);
    } else if (name == "depth") {
      // wholeAt's own reason would promise any number from 8 to 16, so it is replaced: 12 is in
      // range but still refused.
      if (!wholeAt(value, "colours depth", 8, 16, number, reason) || (number != 8 && number != 16)) {
        reason = "colours depth is not 8 or 16";
        return false;
      }
      read.depth = std::to_string(number);
    } else {
      reason = "no key '" + printableText(name) + "' in a view file's colours";
      return false;
    }
  }
  // Checked after the loop, when all keys are in, so their order does not matter. Only an explicit
  // "bands" counts; a table with a palette and no colouring passes.
  if (read.colouring == "bands" && (!read.palette.empty() || !read.stops.empty() || !read.paletteOffset.empty() ||
                                    !read.paletteScale.empty() || !read.interior.empty())) {
    reason = "colours: the bands take no palette, stops, offset, scale or interior";
    return false;
  }
  colours = read;
  return true;
}

}  // namespace

// For callers that want the view alone. A [colours] table is still checked in full, and a bad one
// fails the read.
bool readViewFileText(std::string_view text, RenderView& view, std::string& reason) {
  ViewColours colours;
  return readViewFileText(text, view, colours, reason);
}

// Lays the file's keys over the view and colours passed in: a key that is absent keeps the
// caller's value. Both are worked on as copies and stored only after the last check, so on failure
// just the reason has changed.
bool readViewFileText(std::string_view text, RenderView& view, ViewColours& colours, std::string& reason) {
  std::string ascii;
  // Must come before the parse, which is given the ASCII copy. Only bytes inside comments are
  // replaced, one for one, so line numbers in the parser's errors still fit the file.
  if (!asciiForParser(text, ascii, reason)) return false;
  toml::table table;
  try {
    table = toml::parse(ascii);
  } catch (const toml::parse_error& e) {
    std::ostringstream where;
    where << "line " << e.source().begin.line << ": " << printableText(e.description());
    reason = where.str();
    return false;
  }
  RenderView read = view;
  ViewColours readColours = colours;
  // Scratch shared by the branches; each one fills what it uses before storing it.
  std::string x, y;
  for (const auto& [key, node] : table) {
    const std::string name(key.str());
    if (name == "centre" || name == "julia") {
      const toml::array* pair = pairAt(node, name.c_str(), reason);
      if (pair == nullptr ||
          !decimalOrExactAt((*pair)[0], name.c_str(), finiteDecimal, "a pair of decimals", x, reason) ||
          !decimalOrExactAt((*pair)[1], name.c_str(), finiteDecimal, "a pair of decimals", y, reason))
        return false;
      const bool centre = name == "centre";
      setViewValue(read, centre ? ViewValue::CentreX : ViewValue::JuliaX, x);
      setViewValue(read, centre ? ViewValue::CentreY : ViewValue::JuliaY, y);
      // Nothing in a file sets this back to false, so a view passed in as a Julia picture remains
      // one.
      if (!centre) read.julia = true;
    } else if (name == "zoom") {
      if (!decimalOrExactAt(node, "zoom", zoomDecimal, "a decimal from 1e-300 to 1e300000", x, reason)) return false;
      setViewValue(read, ViewValue::Zoom, x);
    } else if (name == "formula") {
      const auto* text = node.as_string();
      // A formula that is not a string takes the same path as an unknown name and gets the same
      // message.
      const auto formula = text != nullptr ? formulaOf(text->get()) : std::nullopt;
      if (!formula) {
        reason = std::string("formula is not one of ") + formulaNames();
        return false;
      }
      read.formula = *formula;
    } else if (name == "stretch") {
      const toml::array* pair = pairAt(node, "stretch", reason);
      const char* wanted = "a pair [\"A\", \"ANGLE\"], A from 1/64 to 64, ANGLE in degrees";
      if (pair == nullptr ||
          !decimalAt((*pair)[0], "stretch", [](const std::string& t) { return isStretch(t); }, wanted, x, reason) ||
          !decimalAt((*pair)[1], "stretch", [](const std::string& t) { return isRotation(t); }, wanted, y, reason))
        return false;
      read.stretchDecimal = x, read.stretchAngleDecimal = y;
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
    } else if (name == "colours") {
      if (!coloursAt(node, readColours, reason)) return false;
    } else {
      // An unknown key fails the whole read, so a misspelt one is reported and not silently
      // ignored.
      reason = "no key '" + printableText(name) + "' in a view file";
      return false;
    }
  }
  // Only possible after the loop: the bits a view needs depend on its other values, and the keys
  // may come in any order.
  if (!read.referenceXDecimal.empty() && read.referencePrecision > mostReferenceBits(read)) {
    reason = "reference bits " + std::to_string(read.referencePrecision) + " are more than twice the " +
             std::to_string(referenceBits(read)) + " this view needs";
    return false;
  }
  view = read;
  colours = readColours;
  return true;
}

namespace {

// Why a file named on the command line could not be read, or "" when it was.
std::string readFailure(const FileHead& head) {
  // strerror is asked only for the two outcomes that carry an error number.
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
  // The view is replaced outright, with defaults for all that a parameter file does not hold,
  // whereas a view file only lays its keys over it.
  view = viewOfParams(params);
  return true;
}

// A view file's size limit, and how much of any file is read before it is known for a PNG.
constexpr size_t MaxViewFileBytes = size_t{1} << 20;

// The four bytes every PNG begins with; only a PNG's chunks are looked through further.
bool isPngSignature(const uint8_t* bytes, size_t size) {
  return size >= 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
}

bool endsWithToml(const std::string& path) {
  if (path.size() < 5) return false;
  std::string tail = path.substr(path.size() - 5);
  // tolower is undefined for negative values, hence the cast; .TOML and .Toml count as well.
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".toml";
}

}  // namespace

FileHead readSourceHead(const std::string& path, std::vector<uint8_t>& bytes) {
  bytes.resize(MaxViewFileBytes);
  FileHead head = readFileHead(path.c_str(), bytes.data(), bytes.size());
  // A full buffer means that more may follow. Only a PNG is then read again with the larger limit,
  // since its text may stand behind other chunks.
  if (head.outcome == FileHead::Read && head.size == bytes.size() && isPngSignature(bytes.data(), head.size)) {
    bytes.resize(MaxPictureTextBytes);
    head = readFileHead(path.c_str(), bytes.data(), bytes.size());
  }
  // Cut to what was read, so that bytes.size() agrees with head.size, and empty after a failure of
  // either read.
  bytes.resize(head.outcome == FileHead::Read ? head.size : 0);
  return head;
}

bool readViewSource(const std::string& path, RenderView& view, std::string& reason) {
  ViewColours colours;
  return readViewSource(path, view, colours, reason);
}

// The contents decide before the name does: a PNG is known by its first bytes whatever it is
// called, then .toml marks a view file, and anything else is tried as a parameter file.
bool readViewSource(const std::string& path, RenderView& view, ViewColours& colours, std::string& reason) {
  std::vector<uint8_t> bytes;
  const FileHead head = readSourceHead(path, bytes);
  reason = readFailure(head);
  if (!reason.empty()) return false;
  std::string text;
  if (viewTextOfPng(bytes.data(), head.size, text)) {
    if (readViewFileText(text, view, reason)) return true;
    reason = "its view: " + reason;
    return false;
  }
  // Stopped here to give a fitting reason; otherwise the picture would go on to be judged by its
  // name.
  if (isPngSignature(bytes.data(), head.size)) {
    reason = "a PNG that carries no view";
    return false;
  }
  if (endsWithToml(path)) {
    if (head.size == MaxViewFileBytes) {
      reason = "a view file is at most " + std::to_string(MaxViewFileBytes) + " bytes long";
      return false;
    }
    return readViewFileText(std::string_view(reinterpret_cast<const char*>(bytes.data()), head.size), view,
                            colours, reason);
  }
  // Opens the path again for itself and reads only the few bytes of the layout. Such a file holds
  // no colours, so the caller's stay as they are.
  return readParamFile(path, view, reason);
}

bool writeNumberedViewFile(const std::string& folder, const RenderView& view, const ColourOptions& colours,
                           std::string& nameOrReason) {
  // The text is complete before any file is begun, so only the writing itself can fail from here
  // on.
  const std::string text = viewFileText(view, viewColoursOf(colours));
  AtomicFile file;
  FileFault fault;
  if (!beginNewFile(file, folder, fault)) {
    nameOrReason = fault.reason;
    return false;
  }
  if (!putBytes(file, text.data(), text.size())) {
    // The reason is taken from the file before it is dropped.
    nameOrReason = std::strerror(file.error);
    dropFile(file);
    return false;
  }
  // Makes the path for a number, which finishFileAsNew asks for. With folder "pics" or "pics/", 7
  // gives "pics/VIEW0007.toml"; an empty folder gives the bare name, relative to the working
  // directory.
  auto nameOf = [&](int number) {
    char name[16];
    std::snprintf(name, sizeof name, "VIEW%04d.toml", number);
    return folder.empty() ? std::string(name) : folder + (folder.back() == '/' ? "" : "/") + name;
  };
  if (finishFileAsNew(file, nameOf, MaxNumberedViews, nameOrReason, fault)) return true;
  // EEXIST at this point means that no number was free, which says more to a user than the
  // system's own message.
  nameOrReason = fault.error == EEXIST ? "every name up to VIEW9999.toml is taken" : fault.reason;
  return false;
}

