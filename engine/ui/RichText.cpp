/*
 * Turns label markup into a flat list of styled runs in one pass from left to right. Parse hands
 * the text to a short-lived Parser, whose Run copies plain text up to a '<' and offers what
 * follows to the tag code. SplitTag cuts a tag into name and values, and ApplyTag either acts on
 * it or refuses it, in which case the '<' becomes ordinary text. Style tags only move counters and
 * stacks; a run takes its style from them when it is made. StripTags goes through Parse as well,
 * so both agree on what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

namespace Tovu::Engine {

namespace {

// Greatest distance from a '<' to its '>'. It bounds the search for the end of a tag, so a stray
// '<' in a long text is given up early.
constexpr std::size_t kMaxTagLength = 256;

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which the bytes of UTF-8 text can be where char is signed.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Unquote(std::string_view v) {
    // The length check keeps a lone quote character from being taken as both the opening and the
    // closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

bool IsQuoted(std::string_view v) {
    return v.size() >= 2 && (v.front() == '"' || v.front() == '\'');
}

// A number with an optional sign; the unit that follows it (if any) goes to `unit`.
bool ParseNumber(std::string_view v, float& out, std::string& unit, char& sign) {
    // The sign is reported apart from the value, which is never negative, because callers read it
    // differently: <size=+5> is relative to the current size while <size=5> is absolute. It also
    // has to be cut off because from_chars accepts no leading '+'.
    sign = 0;
    if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
        sign = v.front();
        v.remove_prefix(1);
    }
    // Demanding a digit or a point here refuses a second sign ("+-5") and the words "inf" and
    // "nan", which from_chars would otherwise read.
    if (v.empty() || !(std::isdigit(static_cast<unsigned char>(v.front())) || v.front() == '.')) {
        return false;
    }
    float value = 0;
    // Reading stops at the first character that cannot belong to the number: "0.5em" gives 0.5 and
    // leaves "em", since an 'e' without digits after it is no exponent.
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (ec != std::errc() || !std::isfinite(value)) {
        return false;
    }
    unit = Lower(std::string_view(ptr, static_cast<std::size_t>(v.data() + v.size() - ptr)));
    out = value;
    return true;
}

bool ParseInt(std::string_view v, int& out) {
    if (v.empty()) {
        return false;
    }
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // The whole text must be used up and the result must not be negative, so "7x" and "-1" both
    // fail. As `out` may have been written by then, callers use it only on success.
    return ec == std::errc() && ptr == v.data() + v.size() && out >= 0;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A tag split into its name, its own value (<name=value>) and further key=value attributes.
struct Tag {
    bool closing = false;
    std::string name;  // lower case
    bool hasValue = false;
    std::string_view value;  // as written, quotes kept
    std::vector<std::pair<std::string, std::string_view>> attributes;
};

// Reads a value: quoted (up to the matching quote) or bare (up to white space).
bool ReadValue(std::string_view s, std::size_t& i, std::string_view& out) {
    if (i >= s.size()) {
        return false;
    }
    // On success `i` stands just behind the value, and a quoted value keeps its quotes so that
    // <sprite="7"> (a sheet) can be told from <sprite=7> (an index).
    std::size_t start = i;
    if (s[i] == '"' || s[i] == '\'') {
        char q = s[i];
        std::size_t end = s.find(q, i + 1);
        if (end == std::string_view::npos) {
            return false;
        }
        i = end + 1;
    } else {
        while (i < s.size() && !IsSpace(s[i])) {
            ++i;
        }
    }
    out = s.substr(start, i - start);
    // A bare value that starts at white space is empty and refused; a quoted one holds at least
    // its two quotes and gets through even with nothing between them.
    return !out.empty();
}

// Splits the text between '<' and '>'. It checks form only; whether the name is known and the
// values make sense is left to ApplyTag. On false the tag may be half filled and must not be used.
bool SplitTag(std::string_view inner, Tag& tag) {
    std::size_t i = 0;
    if (i < inner.size() && inner[i] == '/') {
        tag.closing = true;
        ++i;
    }
    std::size_t nameStart = i;
    // Only letters belong to a name, so "b2" stops after "b" and then fails below, where white
    // space is expected.
    while (i < inner.size() && std::isalpha(static_cast<unsigned char>(inner[i]))) {
        ++i;
    }
    if (i == nameStart) {
        return false;
    }
    tag.name = Lower(inner.substr(nameStart, i - nameStart));
    if (i < inner.size() && inner[i] == '=') {
        ++i;
        tag.hasValue = true;
        if (!ReadValue(inner, i, tag.value)) {
            return false;
        }
    }
    while (i < inner.size()) {
        if (!IsSpace(inner[i])) {
            // "<br/>" style self-closing ending.
            if (inner[i] == '/' && i + 1 == inner.size()) {
                break;
            }
            return false;
        }
        while (i < inner.size() && IsSpace(inner[i])) {
            ++i;
        }
        // White space before the '>' is allowed and ends the attributes.
        if (i >= inner.size()) {
            break;
        }
        std::size_t keyStart = i;
        while (i < inner.size() && (std::isalnum(static_cast<unsigned char>(inner[i])) || inner[i] == '-')) {
            ++i;
        }
        if (i == keyStart || i >= inner.size() || inner[i] != '=') {
            return false;
        }
        std::string key = Lower(inner.substr(keyStart, i - keyStart));
        ++i;
        std::string_view value;
        if (!ReadValue(inner, i, value)) {
            return false;
        }
        tag.attributes.emplace_back(std::move(key), value);
    }
    return true;
}

// Holds the state of one parse. Text gathers in pending_ under pendingStyle_ until the style
// changes or another kind of run follows, and only then becomes a run.
class Parser {
public:
    explicit Parser(float baseSize) : base_(baseSize) {}

    std::vector<RichTextRun> Run(std::string_view text) {
        std::size_t i = 0;
        while (i < text.size()) {
            std::size_t lt = text.find('<', i);
            if (lt == std::string_view::npos) {
                AppendText(text.substr(i));
                break;
            }
            AppendText(text.substr(i, lt - i));
            // This comes before the ordinary tag handling so that tags inside the block are never
            // looked at. The style around the block still applies to its text.
            if (StartsWithTag(text.substr(lt), "<noparse>")) {
                // Everything up to the closing tag (or the end) is text as written.
                const std::size_t from = lt + 9;
                const std::size_t close = FindIgnoringCase(text, "</noparse>", from);
                if (close == std::string_view::npos) {
                    AppendText(text.substr(from));
                    break;
                }
                AppendText(text.substr(from, close - from));
                i = close + 10;
                continue;
            }
            std::size_t end = FindTagEnd(text, lt);
            // A refused tag must leave no trace, because its characters are then read as text;
            // ApplyTag therefore changes state only once nothing can fail any more.
            if (end != std::string_view::npos && ApplyTag(text.substr(lt + 1, end - lt - 1))) {
                i = end + 1;
            } else {
                // Only the '<' is consumed, so a tag right behind it is still found: "<<b>x" gives
                // the text "<" and then a bold "x".
                AppendText(text.substr(lt, 1));  // a literal '<'
                i = lt + 1;
            }
        }
        Flush();
        // Moves the result out, so a Parser serves for a single Run.
        return std::move(runs_);
    }

private:
    static bool StartsWithTag(std::string_view s, std::string_view tag) {
        return s.size() >= tag.size() && Lower(s.substr(0, tag.size())) == tag;
    }

    static std::size_t FindIgnoringCase(std::string_view s, std::string_view needle, std::size_t from) {
        for (std::size_t k = from; k + needle.size() <= s.size(); ++k) {
            if (s[k] == '<' && StartsWithTag(s.substr(k), needle)) {
                return k;
            }
        }
        return std::string_view::npos;
    }

    static std::size_t FindTagEnd(std::string_view text, std::size_t lt) {
        for (std::size_t j = lt + 1; j < text.size() && j - lt <= kMaxTagLength; ++j) {
            if (text[j] == '>') {
                return j;
            }
            // A second '<' or a line end means that the first '<' opened no tag.
            if (text[j] == '<' || text[j] == '\n') {
                return std::string_view::npos;
            }
        }
        return std::string_view::npos;
    }

    // The style in force now: the innermost open colour and size, or no colour and the base size
    // when none is open.
    RichTextStyle Current() const {
        RichTextStyle s;
        s.bold = bold_ > 0;
        s.italic = italic_ > 0;
        if (!colors_.empty()) {
            s.color = colors_.back();
        }
        s.size = sizes_.empty() ? base_ : sizes_.back();
        return s;
    }

    void AppendText(std::string_view s) {
        if (s.empty()) {
            return;
        }
        // Styles are compared only when text arrives, so tags with nothing between them do not
        // split a run: "a<b></b>c" is the single run "ac".
        RichTextStyle cur = Current();
        if (!pending_.empty() && !(cur == pendingStyle_)) {
            Flush();
        }
        if (pending_.empty() && !runs_.empty() && runs_.back().kind == RichTextRun::Kind::Text &&
            runs_.back().style == cur) {
            // Continues the last run (only a style change that was undone lies between).
            pending_ = std::move(runs_.back().text);
            runs_.pop_back();
        }
        pendingStyle_ = cur;
        pending_.append(s);
    }

    void Flush() {
        if (pending_.empty()) {
            return;
        }
        RichTextRun run;
        run.kind = RichTextRun::Kind::Text;
        run.style = pendingStyle_;
        run.text = std::move(pending_);
        // A string that was moved from has an unspecified value, and pending_ must be empty for
        // the next text to start a new run.
        pending_.clear();
        runs_.push_back(std::move(run));
    }

    void Push(RichTextRun run) {
        // Text gathered so far has to go out first, or the sprite, space or break would land in
        // front of it.
        Flush();
        run.style = Current();
        runs_.push_back(std::move(run));
    }

    // Carries out one tag, given without its angle brackets. False means that it is to be shown as
    // written.
    bool ApplyTag(std::string_view inner) {
        Tag tag;
        if (!SplitTag(inner, tag)) {
            return false;
        }
        if (tag.closing) {
            if (tag.hasValue || !tag.attributes.empty()) {
                return false;
            }
            if (tag.name == "b") {
                // The count stops at zero; a surplus </b> that drove it negative would swallow the
                // next <b>.
                bold_ = bold_ > 0 ? bold_ - 1 : 0;
            } else if (tag.name == "i") {
                italic_ = italic_ > 0 ? italic_ - 1 : 0;
            } else if (tag.name == "color") {
                if (!colors_.empty()) {
                    colors_.pop_back();
                }
            } else if (tag.name == "size") {
                if (!sizes_.empty()) {
                    sizes_.pop_back();
                }
            } else {
                return false;
            }
            return true;
        }
        if (tag.name == "sprite") {
            return ApplySprite(tag);
        }
        // Of the opening tags only sprite takes attributes, so <b x=1> stays in the text.
        if (!tag.attributes.empty()) {
            return false;
        }
        if (tag.name == "b" || tag.name == "i" || tag.name == "br") {
            if (tag.hasValue) {
                return false;
            }
            if (tag.name == "b") {
                ++bold_;
            } else if (tag.name == "i") {
                ++italic_;
            } else {
                RichTextRun run;
                run.kind = RichTextRun::Kind::LineBreak;
                Push(std::move(run));
            }
            return true;
        }
        if (!tag.hasValue) {
            return false;
        }
        std::string_view value = Unquote(tag.value);
        if (tag.name == "color") {
            Color c;
            if (!RichText::TryParseColor(value, c)) {
                return false;
            }
            colors_.push_back(c);
            return true;
        }
        float number = 0;
        std::string unit;
        char sign = 0;
        if (!ParseNumber(value, number, unit, sign)) {
            return false;
        }
        // Relative sizes build on the innermost open size, not on the base: from 20, two nested
        // <size=150%> give 30 and then 45.
        const float current = Current().size;
        if (tag.name == "size") {
            float size = 0;
            if (unit == "%") {
                // A sign means "add to the current size" and has no meaning with a factor, so +50%
                // and +2em are refused.
                if (sign) {
                    return false;
                }
                size = current * number / 100.f;
            } else if (unit == "em") {
                if (sign) {
                    return false;
                }
                size = current * number;
            } else if (unit.empty() || unit == "px") {
                size = sign == '+' ? current + number : sign == '-' ? current - number : number;
            } else {
                return false;
            }
            // With a current size of 20, <size=-30> comes to -10 and is stored as 0. The entry is
            // pushed all the same so that its </size> has something to close.
            sizes_.push_back(size < 0 ? 0 : size);
            return true;
        }
        if (tag.name == "space") {
            float width = 0;
            if (unit == "em") {
                width = current * number;
            } else if (unit.empty() || unit == "px") {
                width = number;
            } else {
                return false;
            }
            RichTextRun run;
            run.kind = RichTextRun::Kind::Space;
            // Here the sign gives the direction: at size 20, <space=-0.5em> is -10 wide, which
            // moves back.
            run.space = sign == '-' ? -width : width;
            Push(std::move(run));
            return true;
        }
        return false;
    }

    bool ApplySprite(const Tag& tag) {
        RichTextRun run;
        run.kind = RichTextRun::Kind::Sprite;
        if (tag.hasValue) {
            int index = 0;
            // An unquoted whole number is an index; anything else names a sheet, including digits
            // in quotes.
            if (!IsQuoted(tag.value) && ParseInt(tag.value, index)) {
                run.spriteIndex = index;
            } else {
                run.sheet = std::string(Unquote(tag.value));
                if (run.sheet.empty()) {
                    return false;
                }
            }
        }
        // Attributes are applied in order after the tag's own value, so the last one wins:
        // <sprite=7 index=2> places sprite 2.
        for (const auto& [key, raw] : tag.attributes) {
            std::string_view v = Unquote(raw);
            if (key == "index") {
                int index = 0;
                if (!ParseInt(v, index)) {
                    return false;
                }
                run.spriteIndex = index;
            } else if (key == "name") {
                if (v.empty()) {
                    return false;
                }
                run.spriteName = std::string(v);
            }
            // Other attributes (tint, colour, animation) do not change what is placed.
        }
        // A sheet alone does not say which sprite is meant. An index still at -1 with no name
        // refuses the tag.
        if (run.spriteIndex < 0 && run.spriteName.empty()) {
            return false;
        }
        Push(std::move(run));
        return true;
    }

    float base_;
    // Counters are enough for bold and italic, which are just on or off. Colour and size need
    // stacks, since a closing tag has to bring back the outer value.
    int bold_ = 0;
    int italic_ = 0;
    std::vector<Color> colors_;
    std::vector<float> sizes_;
    std::vector<RichTextRun> runs_;
    std::string pending_;
    RichTextStyle pendingStyle_;
};

struct NamedColor {
    const char* name;
    Color color;
};
// Names are in lower case because TryParseColor lowers its input before comparing.
constexpr std::array<NamedColor, 8> kNamedColors{{
    {"black", Color(0, 0, 0, 1)},
    {"blue", Color(0, 0, 1, 1)},
    {"green", Color(0, 1, 0, 1)},
    {"orange", Color(1, 128.f / 255.f, 0, 1)},
    {"purple", Color(160.f / 255.f, 32.f / 255.f, 240.f / 255.f, 1)},
    {"red", Color(1, 0, 0, 1)},
    {"white", Color(1, 1, 1, 1)},
    {"yellow", Color(1, 1, 0, 1)},
}};

}  // namespace

bool RichText::TryParseColor(std::string_view value, Color& out) {
    if (value.empty()) {
        return false;
    }
    if (value.front() != '#') {
        std::string name = Lower(value);
        for (const auto& n : kNamedColors) {
            if (name == n.name) {
                out = n.color;
                return true;
            }
        }
        return false;
    }
    // `out` is written only after every check has passed, so a refused value leaves the caller's
    // colour alone.
    std::string_view hex = value.substr(1);
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) {
        return false;
    }
    std::array<int, 8> digits{};
    for (std::size_t k = 0; k < hex.size(); ++k) {
        digits[k] = HexDigit(hex[k]);
        if (digits[k] < 0) {
            return false;
        }
    }
    // Alpha starts at 1 and stays so for the forms with 3 or 6 digits.
    std::array<float, 4> ch{1, 1, 1, 1};
    if (hex.size() <= 4) {
        for (std::size_t k = 0; k < hex.size(); ++k) {
            // Times 17 doubles the digit, as d * 16 + d: #f80 reads as #ff8800, and its 8 becomes
            // 136 / 255.
            ch[k] = static_cast<float>(digits[k] * 17) / 255.f;
        }
    } else {
        for (std::size_t k = 0; k < hex.size() / 2; ++k) {
            ch[k] = static_cast<float>(digits[2 * k] * 16 + digits[2 * k + 1]) / 255.f;
        }
    }
    out = Color(ch[0], ch[1], ch[2], ch[3]);
    return true;
}

std::vector<RichTextRun> RichText::Parse(std::string_view text, float baseSize) {
    return Parser(baseSize).Run(text);
}

std::string RichText::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<') {
            // A tag can begin only at '<', so wrapping that one character is enough and '>' may
            // stay bare. "a<b" becomes "a<noparse><</noparse>b", which parses back to "a<b".
            out += "<noparse><</noparse>";
        } else {
            out += c;
        }
    }
    return out;
}

std::string RichText::StripTags(std::string_view text) {
    std::string out;
    // The base size is of no account here because only text and breaks are copied out.
    for (const auto& run : Parse(text, 0)) {
        if (run.kind == RichTextRun::Kind::Text) {
            out += run.text;
        } else if (run.kind == RichTextRun::Kind::LineBreak) {
            out += '\n';
        }
    }
    return out;
}

}  // namespace Tovu::Engine
