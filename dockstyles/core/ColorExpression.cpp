// Colour texts to byte code and back, and the evaluation of byte code.

#include <cmath>
#include <string>
#include <unordered_map>

#include "dockstyles/core/ColorValue.h"
#include "dockstyles/core/DockStyleErrors.h"
#include "dockstyles/core/StyleServices.h"
#include "dockstyles/core/ValueParser.h"
#include "foundation/Utf.h"

namespace ostro::dockstyles {
namespace {

// The kinds of known names. NoScale and bare parts are in the table, but the parser refuses them
// where an expression is expected.
enum TIdentKind : uint8_t {
  ikNoScale,
  ikHighlight,
  ikShadow,
  ikBlend,
  ikAccent,
  ikAccentText,
  ikPlatformColor,
  ikStyleColor,
  ikStyleFont,
  ikElemColor,
  ikElemPart,
};

// Kind decides which of A and B hold data. Plain keywords use neither.
struct TIdent {
  TIdentKind Kind;
  uint32_t A = 0;  // colour value or ordinal; element group for parts
  uint32_t B = 0;  // part ordinal
};

// Code is written in prefix order, operator byte first, and starts at 1 so a zero byte is never
// valid. A literal is followed by 4 little-endian bytes, and a style colour or font by an ordinal
// byte. An element colour carries a group byte, a 4-byte part and a kind byte. Highlight and
// Shadow put their operand before a 4-byte amount. Blend puts two operands before a 4-byte weight.
// Accent and AccentText carry nothing.
enum : uint8_t {
  opLiteral = 1,
  opStyleColor,
  opStyleFont,
  opElemColor,
  opHighlight,
  opShadow,
  opBlend,
  opAccent,
  opAccentText,
};

std::string LowerAscii(std::u16string_view s) {
  std::string out(s.size(), '\0');
  for (size_t i = 0; i < s.size(); ++i) {
    char16_t c = s[i];
    // Only A to Z are folded, so names match without regard to case for ASCII letters only.
    out[i] = static_cast<char>(c >= u'A' && c <= u'Z' ? c + 32 : c);
  }
  return out;
}

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return out;
}

// The known-identifier table: built once, matched without regard to case.
const std::unordered_map<std::string, TIdent>& Idents() {
  // The table is built on first use and never freed, so it also outlives static destruction at
  // exit. A later insert with the same lowercased name replaces an earlier one: parts win over
  // element colours, which win over font colours, style colours, platform colours and keywords.
  static const auto* table = [] {
    auto* t = new std::unordered_map<std::string, TIdent>();
    (*t)["noscale"] = {ikNoScale};
    (*t)["highlight"] = {ikHighlight};
    (*t)["shadow"] = {ikShadow};
    (*t)["blend"] = {ikBlend};
    (*t)["accent"] = {ikAccent};
    (*t)["accenttext"] = {ikAccentText};
    // A platform colour keeps its value, so it compiles to a plain literal. Written back, it comes
    // out as a hex literal rather than its name.
    for (const TZRKNamedColor& c : PlatformColorIdents())
      (*t)[LowerAscii(c.Name)] = {ikPlatformColor, c.Value};
    uint32_t i = 0;
    // The ordinals are positions in the name lists. WriteExpression indexes those same lists to
    // turn code back into names.
    for (const char* n : StyleColorNames()) (*t)[LowerAscii(n)] = {ikStyleColor, i++};
    i = 0;
    for (const char* n : StyleFontColorNames()) (*t)[LowerAscii(n)] = {ikStyleFont, i++};
    i = 0;
    for (const char* n : ElementColorNames()) (*t)[LowerAscii(n)] = {ikElemColor, i++};
    uint32_t g = 0;
    for (const TZRKElementGroup& group : ElementGroups()) {
      uint32_t p = 0;
      for (const char* n : group.Parts) (*t)[LowerAscii(n)] = {ikElemPart, g, p++};
      ++g;
    }
    return t;
  }();
  return *table;
}

const TIdent* FindIdent(std::u16string_view name) {
  const auto& table = Idents();
  auto it = table.find(LowerAscii(name));
  // The pointer refers into the static table and stays valid.
  return it == table.end() ? nullptr : &it->second;
}

TZRKColorValue SwapRedBlue(TZRKColorValue c) {
  // Otherwise the red and blue components are exchanged.
  if (c >> 24) return c;  // system colours and clNone keep their meaning
  return MakeColor(ColorBlue(c), ColorGreen(c), ColorRed(c));
}

// Little-endian, the order TCodeReader::Int reads back.
void Put32(TZRKByteCode& code, uint32_t v) {
  for (int i = 0; i < 4; ++i) code.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

class TExpressionParser {
 public:
  TExpressionParser(std::u16string_view text, TZRKColorFormat options)
      : FParser(text), FOptions(options) {}

  TZRKByteCode Parse() {
    // The whole text must be one expression. Tokens left over make ExpectEof fail.
    Expression(0);
    FParser.ExpectEof();
    return std::move(FCode);
  }

 private:
  // A recursive descent parser that emits prefix code. For example, "Shadow(Accent, 20)" becomes
  // opShadow, opAccent, then 20 as four bytes, six bytes in all.
  void Expression(int depth) {
    if (FParser.Token() == vtInteger) {
      uint32_t v = static_cast<uint32_t>(FParser.Integer());
      // With ReverseRGB the literal is stored swapped, and WriteExpression swaps it back for
      // output.
      if (FOptions.ReverseRGB) v = SwapRedBlue(v);
      FCode.push_back(opLiteral);
      Put32(FCode, v);
      FParser.Next();
      return;
    }
    if (FParser.Token() != vtIdent) TZRKValueParser::Fail();
    const TIdent* id = FindIdent(FParser.Ident());
    if (!id) TZRKValueParser::Fail();
    const TIdent ident = *id;
    FParser.Next();
    switch (ident.Kind) {
      case ikPlatformColor:
        if (!FOptions.UseColorIdents) TZRKValueParser::Fail();
        FCode.push_back(opLiteral);
        Put32(FCode, ident.A);
        return;
      case ikStyleColor:
        FCode.push_back(opStyleColor);
        FCode.push_back(static_cast<uint8_t>(ident.A));
        return;
      case ikStyleFont:
        FCode.push_back(opStyleFont);
        FCode.push_back(static_cast<uint8_t>(ident.A));
        return;
      case ikElemColor: {
        // The form is ElementColorName(PartName). The part must resolve to a part identifier.
        // Otherwise the parse fails.
        FParser.Expect(vtOpenRound);
        if (FParser.Token() != vtIdent) TZRKValueParser::Fail();
        const TIdent* part = FindIdent(FParser.Ident());
        if (!part || part->Kind != ikElemPart) TZRKValueParser::Fail();
        FParser.Next();
        FParser.Expect(vtCloseRound);
        // The bytes go out as group, part, then colour kind, the order that WriteExpression and
        // Evaluate read.
        FCode.push_back(opElemColor);
        FCode.push_back(static_cast<uint8_t>(part->A));
        Put32(FCode, part->B);
        FCode.push_back(static_cast<uint8_t>(ident.A));
        return;
      }
      case ikHighlight:
      case ikShadow: {
        // Depth is capped so that deep nesting fails instead of recursing without limit. The
        // reader and evaluator apply the same cap.
        if (depth >= ColorExpressionMaxDepth) TZRKValueParser::Fail();
        FCode.push_back(ident.Kind == ikHighlight ? opHighlight : opShadow);
        FParser.Expect(vtOpenRound);
        Expression(depth + 1);
        // The amount defaults to 10, and the writer omits it when it is 10, so the short form
        // round-trips.
        int32_t n = 10;
        if (FParser.Token() == vtComma) {
          FParser.Next();
          n = FParser.ExpectInteger();
        }
        FParser.Expect(vtCloseRound);
        Put32(FCode, static_cast<uint32_t>(n));
        return;
      }
      case ikBlend: {
        if (depth >= ColorExpressionMaxDepth) TZRKValueParser::Fail();
        FCode.push_back(opBlend);
        FParser.Expect(vtOpenRound);
        Expression(depth + 1);
        FParser.Expect(vtComma);
        Expression(depth + 1);
        FParser.Expect(vtComma);
        // Blend needs its weight, a percentage that Evaluate clamps to 0 to 100.
        const int32_t n = FParser.ExpectInteger();
        FParser.Expect(vtCloseRound);
        Put32(FCode, static_cast<uint32_t>(n));
        return;
      }
      case ikAccent:
        FCode.push_back(opAccent);
        return;
      case ikAccentText:
        FCode.push_back(opAccentText);
        return;
      case ikNoScale:
      case ikElemPart:
        TZRKValueParser::Fail();
    }
  }

  TZRKValueParser FParser;
  TZRKColorFormat FOptions;
  TZRKByteCode FCode;
};

// Walks byte code; every read is checked, so malformed code ends the walk.
class TCodeReader {
 public:
  // Each read checks the remaining length and returns false at the end rather than reading past
  // it.
  explicit TCodeReader(const TZRKByteCode& code) : FCode(code) {}
  bool Byte(uint8_t& b) {
    if (FPos >= FCode.size()) return false;
    b = FCode[FPos++];
    return true;
  }
  bool Int(uint32_t& v) {
    if (FCode.size() - FPos < 4 || FPos > FCode.size()) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t{FCode[FPos++]} << (8 * i);
    return true;
  }
  // Callers use this to reject code that has bytes left over after one full expression.
  bool AtEnd() const { return FPos == FCode.size(); }

 private:
  const TZRKByteCode& FCode;
  size_t FPos = 0;
};

// The inverse of the parser: it appends text while reading code. It returns false on any malformed
// byte, and the caller then discards the partial text.
bool WriteExpression(TCodeReader& in, TZRKColorFormat options, int depth, std::u16string& out) {
  uint8_t op;
  if (depth > ColorExpressionMaxDepth || !in.Byte(op)) return false;
  switch (op) {
    case opLiteral: {
      uint32_t v;
      if (!in.Int(v)) return false;
      out += ColorLiteralText(options.ReverseRGB ? SwapRedBlue(v) : v);
      return true;
    }
    case opStyleColor:
    case opStyleFont: {
      uint8_t ord;
      if (!in.Byte(ord)) return false;
      auto names = op == opStyleColor ? StyleColorNames() : StyleFontColorNames();
      // An ordinal outside the name list means the code is malformed.
      if (ord >= names.size()) return false;
      out += U16(names[ord]);
      return true;
    }
    case opElemColor: {
      uint8_t group, kind;
      uint32_t part;
      if (!in.Byte(group) || !in.Int(part) || !in.Byte(kind)) return false;
      auto groups = ElementGroups();
      // Group, part and colour kind are each checked against their lists before being used as
      // indices.
      if (group >= groups.size() || part >= groups[group].Parts.size() ||
          kind >= ElementColorNames().size())
        return false;
      out += U16(ElementColorNames()[kind]);
      out += u'(';
      out += U16(groups[group].Parts[part]);
      out += u')';
      return true;
    }
    case opHighlight:
    case opShadow: {
      out += op == opHighlight ? u"Highlight(" : u"Shadow(";
      uint32_t n;
      if (!WriteExpression(in, options, depth + 1, out) || !in.Int(n)) return false;
      // An amount of 20 is written as "Shadow(Accent, 20)", but 10 gives just "Shadow(Accent)".
      if (static_cast<int32_t>(n) != 10)
        out += u", " + U16(std::to_string(static_cast<int32_t>(n)));
      out += u')';
      return true;
    }
    case opBlend: {
      out += u"Blend(";
      uint32_t n;
      if (!WriteExpression(in, options, depth + 1, out)) return false;
      out += u", ";
      if (!WriteExpression(in, options, depth + 1, out) || !in.Int(n)) return false;
      // The blend weight is always written because the parser requires it.
      out += u", " + U16(std::to_string(static_cast<int32_t>(n))) + u")";
      return true;
    }
    case opAccent:
      out += u"Accent";
      return true;
    case opAccentText:
      out += u"AccentText";
      return true;
    default:
      return false;
  }
}

uint8_t BlendByte(uint8_t a, uint8_t b, double w) {
  // A linear mix rounded to nearest. With a = 0, b = 255 and w = 0.4 the result is 102.
  return static_cast<uint8_t>(std::clamp(std::nearbyint((1 - w) * a + w * b), 0.0, 255.0));
}

// Reads the same layout as WriteExpression but computes colours through the style services.
bool Evaluate(TCodeReader& in, int depth, TZRKColorValue& out) {
  uint8_t op;
  if (depth > ColorExpressionMaxDepth || !in.Byte(op)) return false;
  const TZRKStyleServices& services = StyleServices();
  switch (op) {
    case opLiteral:
      return in.Int(out);
    case opStyleColor:
    case opStyleFont: {
      uint8_t ord;
      if (!in.Byte(ord)) return false;
      out = op == opStyleColor ? services.StyleColor(ord) : services.StyleFontColor(ord);
      return true;
    }
    case opElemColor: {
      uint8_t group, kind;
      uint32_t part;
      if (!in.Byte(group) || !in.Int(part) || !in.Byte(kind)) return false;
      // An element colour the services cannot supply becomes the fallback red without failing the
      // whole expression.
      if (!services.ElementColor(group, static_cast<int32_t>(part), kind, out)) out = clFallbackRed;
      return true;
    }
    case opHighlight:
    case opShadow: {
      TZRKColorValue c;
      uint32_t n;
      if (!Evaluate(in, depth + 1, c) || !in.Int(n)) return false;
      const int32_t amount = static_cast<int32_t>(n);
      // Negating the smallest 32-bit value would overflow; no adjustment
      // reaches that far anyway.
      out = op == opHighlight ? services.HighlightColor(c, amount)
                              : services.ShadowColor(c, amount == INT32_MIN ? INT32_MAX : -amount);
      return true;
    }
    case opBlend: {
      TZRKColorValue a, b;
      uint32_t n;
      if (!Evaluate(in, depth + 1, a) || !Evaluate(in, depth + 1, b) || !in.Int(n)) return false;
      // System colours are resolved first, so the bytes blended below are actual colour
      // components.
      a = services.ResolveSystemColor(a);
      b = services.ResolveSystemColor(b);
      // The weight is a percentage, clamped to the range 0 to 1. A weight of 25 gives 0.75a +
      // 0.25b, 150 gives b, and -5 gives a.
      const double w = std::clamp(static_cast<int32_t>(n) / 100.0, 0.0, 1.0);
      out = 0;
      // All four bytes are mixed, including the top byte.
      for (int i = 0; i < 4; ++i)
        out |= uint32_t{BlendByte(static_cast<uint8_t>(a >> (8 * i)),
                                  static_cast<uint8_t>(b >> (8 * i)), w)}
               << (8 * i);
      return true;
    }
    case opAccent:
      out = AccentColor();
      return true;
    case opAccentText:
      out = AccentTextColor();
      return true;
    default:
      return false;
  }
}

}  // namespace

std::u16string ColorLiteralText(TZRKColorValue value) {
  static const char16_t kHex[] = u"0123456789ABCDEF";
  // The result is '$' followed by 8 uppercase hex digits, most significant first, so 0xFF becomes
  // "$000000FF".
  std::u16string s(9, u'$');
  for (int i = 0; i < 8; ++i) s[8 - i] = kHex[(value >> (4 * i)) & 0xF];
  return s;
}

TZRKByteCode ParseColorExpression(std::u16string_view text, TZRKColorFormat options) {
  return TExpressionParser(text, options).Parse();
}

std::u16string ColorExpressionText(const TZRKByteCode& code, TZRKColorFormat options) {
  TCodeReader in(code);
  std::u16string out;
  // Malformed code, or bytes left after one expression, yields the fallback red literal rather
  // than an exception.
  if (!WriteExpression(in, options, 0, out) || !in.AtEnd()) return ColorLiteralText(clFallbackRed);
  return out;
}

TZRKColorValue EvaluateColorExpression(const TZRKByteCode& code) {
  TCodeReader in(code);
  TZRKColorValue v = clFallbackRed;
  // As in ColorExpressionText, malformed or overlong code gives clFallbackRed and any partial
  // result is discarded.
  if (!Evaluate(in, 0, v) || !in.AtEnd()) return clFallbackRed;
  return v;
}

}  // namespace ostro::dockstyles
