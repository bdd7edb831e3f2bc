/*
 * Parses resource text by recursive descent into sections and values, then compares the result
 * with the sheet it should describe. TReader moves one shared position through the text, and a
 * syntax error ends the parse with an exception. SpriteFramesProblems turns that exception into a
 * single problem; otherwise TChecker gathers as many problems as it can find. The checker walks
 * the sections in file order, because textures and atlases must be registered before the
 * references to them are resolved.
 */
#include "tests/render/godot_reader.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

namespace {
using TKind = TGodotValue::TKind;

// Each parsing method starts at the current position and leaves it just past what it consumed. The
// text is held by reference and must outlive the reader.
class TReader {
 public:
  explicit TReader(const std::string& source) : text(source) {}

  std::vector<TGodotSection> Sections() {
    std::vector<TGodotSection> sections;
    for (SkipSpace(); at < text.size(); SkipSpace()) {
      Expect('[');
      // This reference stays valid while the section is filled, because the vector grows again
      // only in the next round.
      TGodotSection& section = sections.emplace_back();
      section.tag = Identifier();
      // At the end of the text Peek gives '\0', which is not ']', so Identifier fails and the loop
      // cannot run on forever.
      for (SkipSpace(); Peek() != ']'; SkipSpace()) {
        std::string key = Identifier();
        SkipSpace();
        Expect('=');
        section.attributes.emplace_back(key, Value());
      }
      ++at;
      for (SkipSpace(); at < text.size() && Peek() != '['; SkipSpace()) {
        std::string key = Key();
        SkipSpace();
        Expect('=');
        section.properties.emplace_back(key, Value());
      }
    }
    return sections;
  }

 private:
  const std::string& text;
  size_t at = 0;

  // Counts the newlines before the current position, so the first line is 1. Being noreturn, it
  // lets callers go on without handling the failed case.
  [[noreturn]] void Fail(const std::string& what) const {
    int64_t line = 1;
    for (size_t i = 0; i < at && i < text.size(); ++i) line += text[i] == '\n';
    throw std::runtime_error("line " + std::to_string(line) + ": " + what);
  }
  // The '\0' at the end is neither a word character nor a delimiter, so callers need no bounds
  // check of their own.
  char Peek() const { return at < text.size() ? text[at] : '\0'; }
  void Expect(char c) {
    if (Peek() != c) Fail(std::string("expected '") + c + "'");
    ++at;
  }
  // White space and ';' comments up to the line's end.
  void SkipSpace() {
    // The cast to uint8_t matters where char is signed: a byte such as 0xC3 would otherwise be
    // negative and be skipped as white space.
    while (at < text.size()) {
      if (text[at] == ';') {
        while (at < text.size() && text[at] != '\n') ++at;
      } else if (uint8_t(text[at]) <= ' ') {
        ++at;
      } else {
        return;
      }
    }
  }
  static bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  }
  std::string Identifier() {
    size_t from = at;
    while (IsWordChar(Peek())) ++at;
    // The empty case is tested first, so text[from] is not read at the end of the text.
    if (at == from || (text[from] >= '0' && text[from] <= '9')) Fail("expected a name");
    return text.substr(from, at - from);
  }
  // Property keys may be paths ("surface_material_override/0", "bones/1/position").
  std::string Key() {
    size_t from = at;
    while (IsWordChar(Peek()) || Peek() == '/' || Peek() == ':' || Peek() == '.') ++at;
    if (at == from) Fail("expected a property name");
    return text.substr(from, at - from);
  }

  // Picks the length by the size of the code point, then stores six bits in each trailing byte.
  // For example 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
  static void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
      out += char(code);
    } else if (code < 0x800) {
      out += char(0xC0 | code >> 6);
      out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += char(0xE0 | code >> 12);
      out += char(0x80 | (code >> 6 & 0x3F));
      out += char(0x80 | (code & 0x3F));
    } else {
      out += char(0xF0 | code >> 18);
      out += char(0x80 | (code >> 12 & 0x3F));
      out += char(0x80 | (code >> 6 & 0x3F));
      out += char(0x80 | (code & 0x3F));
    }
  }
  // Takes exactly the given number of digits, in either case; a shorter run fails instead of
  // ending early.
  uint32_t Hex(int digits) {
    uint32_t value = 0;
    for (int i = 0; i < digits; ++i) {
      char c = Peek();
      int v = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : -1;
      if (v < 0) Fail("malformed hex escape");
      value = value << 4 | uint32_t(v);
      ++at;
    }
    return value;
  }
  // A quoted string after its opening quote; escapes as Godot's parser reads them.
  std::string QuotedRest() {
    std::string out;
    uint32_t lead = 0;  // a UTF-16 lead surrogate waiting for its trail
    for (;;) {
      if (at >= text.size()) Fail("unterminated string");
      char c = text[at++];
      if (c == '"') break;
      // Unescaped bytes are copied as they are, so UTF-8 and line breaks inside the quotes
      // survive. A pending lead surrogate must be followed directly by its trail escape.
      if (c != '\\') {
        if (lead) Fail("unpaired surrogate");
        out += c;
        continue;
      }
      if (at >= text.size()) Fail("unterminated string");
      char next = text[at++];
      uint32_t code = next == 'b'   ? 8
                      : next == 't' ? 9
                      : next == 'n' ? 10
                      : next == 'f' ? 12
                      : next == 'r' ? 13
                      : next == 'u' ? Hex(4)
                      : next == 'U' ? Hex(6)
                                    : uint8_t(next);
      // The mask keeps everything above the low ten bits, so this matches 0xD800 to 0xDBFF.
      // Nothing is appended until the trail arrives.
      if ((code & 0xFFFFFC00) == 0xD800) {
        if (lead) Fail("unpaired surrogate");
        lead = code;
        continue;
      }
      if ((code & 0xFFFFFC00) == 0xDC00) {
        if (!lead) Fail("unpaired surrogate");
        code = 0x10000 + ((lead - 0xD800) << 10) + (code - 0xDC00);
        lead = 0;
      } else if (lead) {
        Fail("unpaired surrogate");
      }
      AppendUtf8(out, code);
    }
    // Catches a lead surrogate that is the last thing before the closing quote.
    if (lead) Fail("unpaired surrogate");
    return out;
  }
  TGodotValue Number() {
    size_t from = at;
    if (Peek() == '-') ++at;
    bool isFloat = false;
    // A sign belongs to the number only right after an exponent letter, as in 1e-5. Other letters
    // are taken in too, so that 12abc fails as one bad token rather than being split.
    while (IsWordChar(Peek()) || Peek() == '.' ||
           ((Peek() == '-' || Peek() == '+') && (text[at - 1] == 'e' || text[at - 1] == 'E'))) {
      // The spelling decides the kind: 1.0 is a Float and 1 an Int, a difference the checker
      // relies on.
      isFloat |= Peek() == '.' || Peek() == 'e' || Peek() == 'E';
      ++at;
    }
    const std::string token = text.substr(from, at - from);
    size_t used = 0;
    TGodotValue value;
    value.kind = isFloat ? TKind::Float : TKind::Int;
    try {
      value.number = isFloat ? std::stod(token, &used) : double(std::stoll(token, &used));
    } catch (const std::exception&) {
      Fail("malformed number " + token);
    }
    // The conversions stop quietly at the first character they cannot use; 33.3.3 would be read as
    // 33.3 without this comparison.
    if (used != token.size()) Fail("malformed number " + token);
    return value;
  }
  // Values separated by commas up to close (a trailing comma allowed).
  std::vector<TGodotValue> List(char close) {
    // The opening bracket is already consumed. After a comma the loop tests for close again, which
    // is what lets a trailing comma and an empty list through.
    std::vector<TGodotValue> items;
    for (SkipSpace(); Peek() != close; SkipSpace()) {
      items.push_back(Value());
      SkipSpace();
      if (Peek() != close) Expect(',');
    }
    ++at;
    return items;
  }
  // Chooses the form by the first character and calls itself through List and for dictionary
  // entries. The kind starts as Null, so the word null needs no branch of its own.
  TGodotValue Value() {
    SkipSpace();
    TGodotValue value;
    const char c = Peek();
    if (c == '"' || c == '&') {
      if (c == '&') ++at;
      Expect('"');
      value.kind = c == '&' ? TKind::StringName : TKind::String;
      value.text = QuotedRest();
    } else if (c == '[') {
      ++at;
      value.kind = TKind::Array;
      value.items = List(']');
    } else if (c == '{') {
      ++at;
      value.kind = TKind::Dictionary;
      for (SkipSpace(); Peek() != '}'; SkipSpace()) {
        TGodotValue key = Value();
        SkipSpace();
        Expect(':');
        // std::move is only a cast here, so key is still intact while Value parses, whichever
        // argument is evaluated first. Repeated keys are kept as separate entries.
        value.entries.emplace_back(std::move(key), Value());
        SkipSpace();
        if (Peek() != '}') Expect(',');
      }
      ++at;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      return Number();
    } else {
      const std::string word = Identifier();
      // A word is a call only if a parenthesis follows, possibly after white space; otherwise it
      // must be true, false or null.
      SkipSpace();
      if (Peek() == '(') {
        ++at;
        value.kind = TKind::Call;
        value.text = word;
        value.items = List(')');
      } else if (word == "true" || word == "false") {
        value.kind = TKind::Bool;
        value.boolean = word == "true";
      } else if (word != "null") {
        Fail("unknown word " + word);
      }
    }
    return value;
  }
};

// Returns the first match when a key is repeated. The pointer refers into pairs and is valid only
// as long as they are unchanged.
template <typename TPairs>
const TGodotValue* FindIn(const TPairs& pairs, const std::string& key) {
  for (const auto& [name, value] : pairs)
    if (name == key) return &value;
  return nullptr;
}
}  // namespace

// A StringName key does not match, even with the same text. Other kinds of value have no entries
// and give nullptr, so callers may look up keys before checking the kind.
const TGodotValue* TGodotValue::Find(const std::string& key) const {
  for (const auto& [name, value] : entries)
    if (name.kind == TKind::String && name.text == key) return &value;
  return nullptr;
}

// The result points into this value, so it must not outlive it.
const std::string* TGodotValue::CallArgument(const std::string& callee) const {
  if (kind != TKind::Call || text != callee || items.size() != 1) return nullptr;
  return items[0].kind == TKind::String ? &items[0].text : nullptr;
}

const TGodotValue* TGodotSection::Attribute(const std::string& key) const {
  return FindIn(attributes, key);
}

const TGodotValue* TGodotSection::Property(const std::string& key) const {
  return FindIn(properties, key);
}

// The reader lives only for this call; the returned sections own copies of their strings.
std::vector<TGodotSection> ReadGodotText(const std::string& text) {
  return TReader(text).Sections();
}

namespace {
// Accepts a missing value as null and answers false. A Float such as 3.0 is refused even though
// the number is equal.
bool IsWhole(const TGodotValue* value, int64_t expected) {
  return value && value->kind == TKind::Int && value->number == double(expected);
}

bool IsText(const TGodotValue* value, const std::string& expected) {
  return value && value->kind == TKind::String && value->text == expected;
}

// The four numbers of a Rect2(...) call, or false.
bool ReadRect(const TGodotValue* value, double (&out)[4]) {
  // On false, out may be unset or partly filled, so callers must test the result before reading
  // it.
  if (!value || value->kind != TKind::Call || value->text != "Rect2" || value->items.size() != 4)
    return false;
  for (int i = 0; i < 4; ++i) {
    const TGodotValue& item = value->items[size_t(i)];
    if (item.kind != TKind::Int && item.kind != TKind::Float) return false;
    out[i] = item.number;
  }
  return true;
}

bool RectIs(const TGodotValue* value, int64_t x, int64_t y, int64_t w, int64_t h) {
  double r[4];
  return ReadRect(value, r) && r[0] == double(x) && r[1] == double(y) && r[2] == double(w) &&
         r[3] == double(h);
}

// Header needs at least one section. Texture and Atlas must then run in file order, and Animations
// last, since each step looks up what the earlier ones registered. The atlases map points into the
// caller's sections, which must stay alive and unmoved.
struct TChecker {
  const TSheetInfo& info;
  std::vector<std::string> problems;
  std::set<std::string> textures;                       // ext_resource ids
  std::map<std::string, const TGodotSection*> atlases;  // sub_resource ids
  std::set<std::string> used;                           // sub_resources referenced

  void Problem(const std::string& what) { problems.push_back(what); }

  void Header(const std::vector<TGodotSection>& sections) {
    const TGodotSection& head = sections.front();
    if (head.tag != "gd_resource") Problem("the first section is [" + head.tag + "]");
    if (!IsText(head.Attribute("type"), "SpriteFrames")) Problem("the type is not SpriteFrames");
    if (!IsWhole(head.Attribute("format"), 3)) Problem("the format is not 3");
    // load_steps counts the external and internal resources plus the main one: one texture and
    // four atlases make 6.
    size_t resources = 0;
    for (const TGodotSection& s : sections)
      resources += s.tag == "ext_resource" || s.tag == "sub_resource";
    if (!IsWhole(head.Attribute("load_steps"), int64_t(resources) + 1))
      Problem("load_steps is not " + std::to_string(resources + 1));
    // Godot wants the header, then external resources, then internal ones, then the resource.
    const char* order[] = {"gd_resource", "ext_resource", "sub_resource", "resource"};
    // The stage is the furthest kind reached and never goes back. An ext_resource (1) after a
    // sub_resource (2) is therefore out of place, while several of the same kind may follow each
    // other, except for a second header or a second main resource.
    size_t stage = 0;
    for (const TGodotSection& s : sections) {
      size_t kind = 0;
      while (kind < 4 && s.tag != order[kind]) ++kind;
      if (kind == 4 || kind < stage || (kind == 0 && &s != &head) || (kind == 3 && stage == 3))
        Problem("section [" + s.tag + "] out of place");
      else
        stage = kind;
    }
  }

  void Texture(const TGodotSection& s) {
    const TGodotValue* id = s.Attribute("id");
    // The insert reports false for an id already present, so one condition covers a missing,
    // mistyped or repeated id.
    if (!id || id->kind != TKind::String || !textures.insert(id->text).second)
      Problem("an ext_resource without a distinct id");
    if (!IsText(s.Attribute("type"), "Texture2D")) Problem("an ext_resource is not a Texture2D");
    if (!IsText(s.Attribute("path"), info.image)) Problem("the texture's path is not the PNG");
  }

  void Atlas(const TGodotSection& s) {
    const TGodotValue* id = s.Attribute("id");
    // Without a distinct id there is no name to report further problems under, so the section is
    // checked no further.
    if (!id || id->kind != TKind::String || !atlases.emplace(id->text, &s).second) {
      Problem("a sub_resource without a distinct id");
      return;
    }
    const std::string name = "sub_resource " + id->text;
    if (!IsText(s.Attribute("type"), "AtlasTexture")) Problem(name + " is not an AtlasTexture");
    const TGodotValue* atlas = s.Property("atlas");
    const std::string* texture = atlas ? atlas->CallArgument("ExtResource") : nullptr;
    // Only textures met so far are in the set, so an atlas placed before its ext_resource is
    // reported here as well.
    if (!texture || !textures.count(*texture)) Problem(name + ": atlas names no ext_resource");
    double r[4];
    if (!ReadRect(s.Property("region"), r))
      Problem(name + ": no region");
    else if (r[2] <= 0 || r[3] <= 0 || r[0] < 0 || r[1] < 0 || r[0] + r[2] > info.width ||
             r[1] + r[3] > info.height)
      Problem(name + ": the region lies outside the PNG");
  }

  void Frame(const TGodotValue& frame, const TSheetFrame& expected, const std::string& where) {
    const TGodotValue* duration = frame.Find("duration");
    // Two entries in total, with both keys looked up, rule out extra or repeated ones. The
    // duration must be spelled as a Float.
    if (frame.kind != TKind::Dictionary || frame.entries.size() != 2 || !duration ||
        duration->kind != TKind::Float || duration->number != 1.0)
      Problem(where + ": not {\"duration\": 1.0, \"texture\": ...}");
    const TGodotValue* texture = frame.Find("texture");
    const std::string* id = texture ? texture->CallArgument("SubResource") : nullptr;
    // A missing or malformed reference is treated like an unknown id, so both end in the same
    // problem.
    auto it = id ? atlases.find(*id) : atlases.end();
    if (it == atlases.end()) {
      Problem(where + ": the texture names no sub_resource");
      return;
    }
    // Recorded even if the region or margin turns out wrong, so that one fault is not also
    // reported as an unused atlas.
    used.insert(*id);
    const TSheetRect& r = expected.rect;
    if (!RectIs(it->second->Property("region"), r.x, r.y, r.w, r.h))
      Problem(where + ": the region is not the frame's rectangle");
    const TGodotValue* margin = it->second->Property("margin");
    // The margin holds the offset and the size trimmed away in total. A 20 x 18 piece at (6, 4) in
    // a frame of 32 needs (6, 4, 12, 14); an untrimmed frame must have no margin property.
    const int64_t n = info.frameSide;
    if (expected.trimmed ? !RectIs(margin, expected.left, expected.top, n - r.w, n - r.h)
                         : margin != nullptr)
      Problem(where + ": the margin does not put the frame in its place");
  }

  void Animations(const TGodotSection& resource) {
    const TGodotValue* list = resource.Property("animations");
    // The loop below indexes both lists together, so a different length has to stop here.
    if (!list || list->kind != TKind::Array || list->items.size() != info.animations.size()) {
      Problem("animations is not a list of " + std::to_string(info.animations.size()));
      return;
    }
    for (size_t i = 0; i < info.animations.size(); ++i) {
      const TSheetAnimation& expected = info.animations[i];
      const TGodotValue& animation = list->items[i];
      const std::string where = "animation " + std::to_string(i);
      const TGodotValue *name = animation.Find("name"), *loop = animation.Find("loop"),
                        *speed = animation.Find("speed"), *frames = animation.Find("frames");
      if (animation.kind != TKind::Dictionary || animation.entries.size() != 4)
        Problem(where + " is not a dictionary of frames, loop, name and speed");
      if (!name || name->kind != TKind::StringName || name->text != expected.name)
        Problem(where + " is not named &\"" + expected.name + "\"");
      if (!loop || loop->kind != TKind::Bool || !loop->boolean) Problem(where + " does not loop");
      // The comparison is exact, so the text must carry enough digits to give back the same
      // double: for 30 ms that is 33.333333333333336, and 33.3 is refused.
      if (!speed || speed->kind != TKind::Float || speed->number != 1000.0 / info.frameMs)
        Problem(where + ": the speed is not 1000 / frameMs");
      // Skips the frame loop for this animation only, since its items could not be indexed by the
      // expected count; later animations are still checked.
      if (!frames || frames->kind != TKind::Array ||
          frames->items.size() != expected.frames.size()) {
        Problem(where + " does not have " + std::to_string(expected.frames.size()) + " frames");
        continue;
      }
      for (size_t k = 0; k < expected.frames.size(); ++k)
        Frame(frames->items[k], expected.frames[k], where + " frame " + std::to_string(k));
    }
  }
};
}  // namespace

std::vector<std::string> SpriteFramesProblems(const std::string& text, const TSheetInfo& info) {
  std::vector<TGodotSection> sections;
  try {
    // A syntax error leaves no sections to compare, so its message is returned as the only
    // problem.
    sections = ReadGodotText(text);
  } catch (const std::runtime_error& error) {
    return {error.what()};
  }
  // From here on sections must not change, because the checker keeps pointers to its elements.
  TChecker check{info, {}, {}, {}, {}};
  if (sections.empty()) return {"no sections"};
  check.Header(sections);
  const TGodotSection* resource = nullptr;
  // Animations waits until after this loop, when the atlas ids are known. With several main
  // resources the last is used, and Header has already reported the extra one.
  for (const TGodotSection& s : sections) {
    if (s.tag == "ext_resource") check.Texture(s);
    if (s.tag == "sub_resource") check.Atlas(s);
    if (s.tag == "resource") resource = &s;
  }
  if (!resource)
    check.Problem("no [resource] section");
  else
    check.Animations(*resource);
  // One AtlasTexture per distinct frame, and none that no frame shows.
  std::set<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, bool>> distinct;
  // Frames are equal only if rectangle, offsets and trimmed flag agree, so the same pixels placed
  // differently need an atlas of their own.
  for (const TSheetAnimation& animation : info.animations)
    for (const TSheetFrame& f : animation.frames)
      distinct.insert({f.rect.x, f.rect.y, f.rect.w, f.rect.h, f.left, f.top, f.trimmed});
  if (check.atlases.size() != distinct.size())
    check.Problem(std::to_string(check.atlases.size()) + " AtlasTextures for " +
                  std::to_string(distinct.size()) + " distinct frames");
  // Only ids found in atlases enter used, so equal sizes mean that every atlas is shown by some
  // frame.
  if (check.used.size() != check.atlases.size()) check.Problem("an AtlasTexture no frame shows");
  return check.problems;
}
