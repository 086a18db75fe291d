/*
 * Builds components from layout text in two phases: the text is first parsed completely into a
 * tree, and only then are components created. Tokenizer turns characters into words, numbers,
 * texts and symbols and tracks line numbers. Parser turns tokens into LayoutObject nodes holding
 * LayoutValue properties. Builder creates each child through the class registry, owned by the
 * root, parents controls to the enclosing object, and hands properties to SetProperty with a
 * LayoutReader. The LayoutReader converts values and collects AfterLoad actions, and Finish runs
 * those actions before it ends loading and calls Loaded. Picture drawings registered by name are
 * attached to bitmaps as they are read.
 */
#include "layout.h"

#include "forms.h"

#include <cctype>
#include <map>
#include <memory>

namespace {

// A function-local static, so it is created on first use; std::less<> lets find take the name
// without building a std::string key.
std::map<std::string, TPictureDrawing, std::less<>>& pictureDrawings() {
    static std::map<std::string, TPictureDrawing, std::less<>> drawings;
    return drawings;
}

} // namespace

namespace {

// line is the line where the token starts, after any skipped blanks; number is set only for Number
// tokens.
struct Token {
    enum Kind { End, Word, Number, Text, Symbol };
    Kind kind = End;
    std::string text;
    long long number = 0;
    int line = 1;
};

class Tokenizer {
public:
    explicit Tokenizer(std::string_view text) : FText(text) {}

    // The first character decides the kind. Words may contain dots, so Font.Style is one word. A
    // digit or '-' starts a number, a quote or '#' starts a text, and any other character is a
    // one-character symbol.
    Token Next() {
        SkipBlanks();
        Token t;
        t.line = FLine;
        if (FPos >= FText.size()) return t;
        const char c = FText[FPos];
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            t.kind = Token::Word;
            while (FPos < FText.size() && (std::isalnum(static_cast<unsigned char>(FText[FPos])) ||
                                           FText[FPos] == '_' || FText[FPos] == '.'))
                t.text += FText[FPos++];
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
            t.kind = Token::Number;
            t.text = ReadNumber();
            // ReadNumber allows at most 12 characters, so stoll cannot overflow here.
            t.number = std::stoll(t.text);
        } else if (c == '\'' || c == '#') {
            t.kind = Token::Text;
            t.text = ReadText();
        } else {
            t.kind = Token::Symbol;
            t.text = std::string(1, c);
            ++FPos;
        }
        return t;
    }

    [[noreturn]] void Fail(const std::string& what) const {
        throw ELayoutError("line " + std::to_string(FLine) + ": " + what);
    }

private:
    // Newlines are counted here so each token reports its own line; a "//" comment stops before
    // its newline, which the next pass counts.
    void SkipBlanks() {
        while (FPos < FText.size()) {
            if (FText[FPos] == '\n') {
                ++FLine;
                ++FPos;
            } else if (std::isspace(static_cast<unsigned char>(FText[FPos]))) {
                ++FPos;
            } else if (FText.substr(FPos, 2) == "//") {
                while (FPos < FText.size() && FText[FPos] != '\n')
                    ++FPos;
            } else {
                break;
            }
        }
    }

    std::string ReadNumber() {
        std::string digits;
        if (FText[FPos] == '-') digits += FText[FPos++];
        while (FPos < FText.size() && std::isdigit(static_cast<unsigned char>(FText[FPos])))
            digits += FText[FPos++];
        // The limit counts a leading '-', so a lone minus fails and so does a 13-character number.
        // LayoutReader::Integer checks the range later.
        if (digits.empty() || digits == "-" || digits.size() > 12) Fail("bad number");
        return digits;
    }

    // Quoted pieces and #NNN character codes that touch make one text; "+" joins pieces across
    // blanks and lines.
    std::string ReadText() {
        std::string text;
        for (;;) {
            // Inside quotes, '' stands for one quote, so 'it''s' reads as it's; reaching a newline
            // or the end of the text fails.
            if (FPos < FText.size() && FText[FPos] == '\'') {
                ++FPos;
                for (;;) {
                    if (FPos >= FText.size() || FText[FPos] == '\n') Fail("unterminated text");
                    if (FText[FPos] == '\'') {
                        // A lone quote ends the piece; it is left at FPos and skipped after the
                        // loop.
                        if (FText.substr(FPos, 2) != "''") break;
                        ++FPos;
                    }
                    text += FText[FPos++];
                }
                ++FPos;
            } else if (FPos < FText.size() && FText[FPos] == '#') {
                // One to three digits with a value from 0 to 255 give one byte, so #178 appends
                // byte 178; a fourth digit fails at once.
                ++FPos;
                int code = 0;
                int digits = 0;
                while (FPos < FText.size() &&
                       std::isdigit(static_cast<unsigned char>(FText[FPos]))) {
                    code = code * 10 + (FText[FPos++] - '0');
                    if (++digits > 3) Fail("bad character code");
                }
                if (digits == 0 || code > 255) Fail("bad character code");
                text += static_cast<char>(code);
            } else {
                // Looks past blanks for '+'. If there is none, the position and line are put back
                // so Next skips those blanks once and counts their newlines once.
                std::size_t save = FPos;
                int saveLine = FLine;
                SkipBlanks();
                if (FPos < FText.size() && FText[FPos] == '+') {
                    ++FPos;
                    SkipBlanks();
                    // After '+', another quoted piece or #code must follow; continue reads it into
                    // the same text.
                    if (FPos < FText.size() && (FText[FPos] == '\'' || FText[FPos] == '#'))
                        continue;
                    Fail("text expected after +");
                }
                FPos = save;
                FLine = saveLine;
                return text;
            }
        }
    }

    std::string_view FText;
    std::size_t FPos = 0;
    int FLine = 1;
};

// line is the line of the object keyword; properties keep their text order, which is the order
// Apply uses.
struct LayoutObject {
    std::string name;
    std::string className;
    int line = 0;
    std::vector<std::pair<std::string, LayoutValue>> properties;
    std::vector<std::unique_ptr<LayoutObject>> children;
};

class Parser {
public:
    // Reads the first token at once, so FToken always holds the next unconsumed token.
    explicit Parser(std::string_view text) : FTokens(text) { Advance(); }

    std::unique_ptr<LayoutObject> ParseLayout() {
        auto root = ParseObject();
        // Only the end of the text may follow the root object's end.
        if (FToken.kind != Token::End) FTokens.Fail("text after the last end");
        return root;
    }

private:
    void Advance() { FToken = FTokens.Next(); }

    std::string ExpectWord() {
        if (FToken.kind != Token::Word) FTokens.Fail("a name is expected");
        std::string word = FToken.text;
        Advance();
        return word;
    }

    void ExpectSymbol(char symbol) {
        if (FToken.kind != Token::Symbol || FToken.text[0] != symbol)
            FTokens.Fail(std::string("'") + symbol + "' is expected");
        Advance();
    }

    bool AtSymbol(char symbol) const {
        return FToken.kind == Token::Symbol && FToken.text[0] == symbol;
    }

    // After "object Name: Class", properties and nested objects may mix in any order until "end";
    // nesting is handled by recursion.
    std::unique_ptr<LayoutObject> ParseObject() {
        if (FToken.kind != Token::Word || FToken.text != "object") FTokens.Fail("object expected");
        auto object = std::make_unique<LayoutObject>();
        object->line = FToken.line;
        Advance();
        object->name = ExpectWord();
        ExpectSymbol(':');
        object->className = ExpectWord();
        for (;;) {
            if (FToken.kind == Token::End) FTokens.Fail("end of " + object->name + " missing");
            if (FToken.kind == Token::Word && FToken.text == "end") {
                Advance();
                return object;
            }
            if (FToken.kind == Token::Word && FToken.text == "object") {
                object->children.push_back(ParseObject());
                continue;
            }
            // Property names are single Word tokens, so dotted paths arrive as one name.
            std::string name = ExpectWord();
            ExpectSymbol('=');
            object->properties.emplace_back(std::move(name), ParseValue());
        }
    }

    // The value records the line of its first token for later errors; negative numbers are already
    // Number tokens.
    LayoutValue ParseValue() {
        LayoutValue value;
        value.line = FToken.line;
        switch (FToken.kind) {
        case Token::Number:
            value.kind = LayoutValue::Integer;
            value.integer = FToken.number;
            Advance();
            return value;
        case Token::Word:
            value.kind = LayoutValue::Identifier;
            value.text = FToken.text;
            Advance();
            return value;
        case Token::Text:
            value.kind = LayoutValue::String;
            value.text = FToken.text;
            Advance();
            return value;
        default:
            break;
        }
        // A set is comma-separated words, and [] gives an empty set. For example, [fsBold,
        // fsItalic] gives items fsBold and fsItalic; a trailing comma fails in ExpectWord.
        if (AtSymbol('[')) {
            value.kind = LayoutValue::Set;
            Advance();
            while (!AtSymbol(']')) {
                if (!value.items.empty()) ExpectSymbol(',');
                value.items.push_back(ExpectWord());
            }
            Advance();
            return value;
        }
        // A list is texts with no separators, so a comma fails; reaching the end of the text also
        // fails, because End is not a Text token.
        if (AtSymbol('(')) {
            value.kind = LayoutValue::List;
            Advance();
            while (!AtSymbol(')')) {
                if (FToken.kind != Token::Text) FTokens.Fail("a text is expected in the list");
                value.items.push_back(FToken.text);
                Advance();
            }
            Advance();
            return value;
        }
        // Fail never returns, so no value is needed after it.
        FTokens.Fail("a value is expected");
    }

    Tokenizer FTokens;
    Token FToken;
};

// Every component created here is owned by root, however deeply its object is nested.
struct Builder {
    TComponent& root;
    LayoutReader& reader;

    // SetProperty returning false means the class has no such property, and the error names the
    // line of the value.
    void Apply(TComponent& component, const LayoutObject& object) {
        for (const auto& [name, value] : object.properties)
            if (!component.SetProperty(name, value, reader))
                reader.Fail(value, object.className + " has no property " + name);
    }

    void Build(const LayoutObject& object, TComponent& enclosing) {
        for (const auto& child : object.children) {
            // A value made only to carry the child's line into error messages.
            LayoutValue where{LayoutValue::Identifier, 0, child->className, {}, child->line};
            const TComponentClass* cls = FindClass(child->className);
            if (!cls) reader.Fail(where, "unknown class " + child->className);
            // Duplicates are rejected before the component is created, by asking root for the
            // name.
            if (root.FindComponent(child->name))
                reader.Fail(where, "a second component named " + child->name);
            TComponent* component = cls->Create(&root);
            component->SetName(child->name);
            // Only controls get a parent, and the enclosing component must be a TWinControl. Other
            // components are just owned by root and may sit inside any object.
            if (auto* control = dynamic_cast<TControl*>(component)) {
                auto* parent = dynamic_cast<TWinControl*>(&enclosing);
                if (!parent) reader.Fail(where, object.name + " cannot hold controls");
                control->SetParent(parent);
            }
            // The component is marked loading before its properties are applied, and its own
            // children are built only after that.
            reader.BeginLoading(*component);
            Apply(*component, *child);
            Build(*child, *component);
        }
    }
};

} // namespace

void LoadLayout(TComponent& root, std::string_view text, const LayoutResources& resources,
                const LayoutHandlers& handlers) {
    // The whole text is parsed before anything is created, so a syntax error throws before root is
    // touched.
    const auto layout = Parser(text).ParseLayout();
    LayoutReader reader(root, resources, handlers);
    Builder builder{root, reader};
    // A form's layout names the form; a component's own layout only describes its class.
    if (dynamic_cast<TForm*>(&root)) root.SetName(layout->name);
    // Root begins loading first, so Finish calls its Loaded before any child's.
    reader.BeginLoading(root);
    builder.Apply(root, *layout);
    builder.Build(*layout, root);
    // Runs after every object exists, so AfterLoad actions can look components up by name.
    reader.Finish();
}

void LayoutReader::BeginLoading(TComponent& component) {
    component.FLoading = true;
    FLoading.push_back(&component);
}

// Deferred actions run while every component is still marked loading. All flags are then cleared
// before any Loaded, so each Loaded sees the whole layout finished; Loaded runs in creation order,
// root first, then depth-first.
void LayoutReader::Finish() {
    for (auto& f : FDeferred)
        f();
    for (TComponent* c : FLoading)
        c->FLoading = false;
    for (TComponent* c : FLoading)
        c->Loaded();
}

void LayoutReader::Fail(const LayoutValue& value, const std::string& what) const {
    throw ELayoutError("line " + std::to_string(value.line) + ": " + what);
}

const std::string& LayoutReader::Word(const LayoutValue& value, LayoutValue::Kind kind) const {
    if (value.kind != kind)
        Fail(value, kind == LayoutValue::Identifier ? "a name is expected" : "a text is expected");
    return value.text;
}

int LayoutReader::Integer(const LayoutValue& value) const {
    if (value.kind != LayoutValue::Integer) Fail(value, "a number is expected");
    // The ±100000 range keeps the long long within int for the cast below.
    if (value.integer < -100000 || value.integer > 100000) Fail(value, "number out of range");
    return static_cast<int>(value.integer);
}

bool LayoutReader::Boolean(const LayoutValue& value) const {
    const std::string& word = Word(value, LayoutValue::Identifier);
    // Only the exact words True and False are accepted; case matters.
    if (word == "True") return true;
    if (word == "False") return false;
    Fail(value, "True or False is expected");
}

std::string LayoutReader::String(const LayoutValue& value) const {
    return Word(value, LayoutValue::String);
}

std::vector<std::string> LayoutReader::Strings(const LayoutValue& value) const {
    if (value.kind != LayoutValue::List) Fail(value, "a list of texts is expected");
    return value.items;
}

TColor LayoutReader::Color(const LayoutValue& value) const {
    // A number is taken as a raw 0x00BBGGRR value, so 255 is red; a name goes through
    // IdentToColor.
    if (value.kind == LayoutValue::Integer) return static_cast<TColor>(value.integer);
    TColor color = clBlack;
    if (!IdentToColor(Word(value, LayoutValue::Identifier), color))
        Fail(value, "unknown colour " + value.text);
    return color;
}

TBitmap LayoutReader::Bitmap(const LayoutValue& value) const {
    const std::string& name = Word(value, LayoutValue::String);
    // A missing resource callback is treated like a missing resource and fails the same way.
    std::span<const unsigned char> data =
        FResources ? FResources(name) : std::span<const unsigned char>();
    if (data.empty()) Fail(value, "no picture named " + name);
    TBitmap bitmap;
    try {
        bitmap = TBitmap::FromBmp(data);
    } catch (const Exception& e) {
        // The decoder's message is rethrown with the value's line and the picture's name.
        Fail(value, name + ": " + e.Message());
    }
    const auto& drawings = pictureDrawings();
    // The drawing attached is whichever one is registered under that name when this value is read.
    if (auto found = drawings.find(name); found != drawings.end()) bitmap.SetDrawing(found->second);
    return bitmap;
}

void RegisterPictureDrawing(const std::string& name, TPictureDrawing drawing) {
    // Replaces any earlier drawing of the same name; bitmaps already read keep the one they had.
    pictureDrawings()[name] = std::move(drawing);
}

TComponent* LayoutReader::Component(const LayoutValue& value) const {
    const std::string& name = Word(value, LayoutValue::Identifier);
    // Looks the name up among root's components, so names of later objects resolve only after
    // Build has created them; AfterLoad defers the call until then.
    TComponent* component = FRoot.FindComponent(name);
    if (!component) Fail(value, "no component named " + name);
    return component;
}
