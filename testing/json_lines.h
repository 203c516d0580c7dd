// A small JSON reader for the tests that read a run's trace: objects, arrays, strings, numbers,
// true, false and null, as a trace holds them. A line that is no JSON fails the test that reads it.
#pragma once

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace rasterlab {

// The kind tells which field holds the value; the others keep their defaults.
struct Json {
    enum class Kind { Null, Flag, Number, Text, List, Object } kind = Kind::Null;
    bool flag = false;
    double number = 0;
    std::string text;
    std::vector<Json> list;
    std::map<std::string, Json> object;

    bool Has(const std::string& key) const { return object.count(key) != 0; }
    // A member that must be there; a missing one is a test failure, not a crash.
    const Json& operator[](const std::string& key) const {
        // Any other kind of value has an empty map, so asking it for a member throws too. Unlike
        // the map's own operator[], this adds nothing.
        const auto at = object.find(key);
        if (at == object.end()) throw std::runtime_error("no member " + key);
        return at->second;
    }
    // Drops the fraction toward zero: 2.9 gives 2. Whole numbers are exact in a double up to 2 to
    // the power 53.
    long long Whole() const { return static_cast<long long>(number); }
};

// Reads by recursive descent: Value picks the reader by the first character, and List and Object
// call Value again for what they hold. The position at_ only moves forward.
class JsonReader {
public:
    explicit JsonReader(const std::string& text) : text_(text) {}

    // The one value the text holds, blanks around it allowed.
    Json Whole() {
        Json v = Value();
        Blanks();
        if (at_ != text_.size()) Fail("text after the value");
        return v;
    }

private:
    [[noreturn]] void Fail(const std::string& why) const {
        throw std::runtime_error(why + " at " + std::to_string(at_) + " of: " + text_);
    }
    // A newline is not a blank here: ReadJsonLines has already split the text at newlines. The
    // '\r' of a CRLF line end is skipped.
    void Blanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r')) ++at_;
    }
    // Blanks are passed over even when c is not there; c itself is consumed only on a match.
    bool Take(char c) {
        Blanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    void Expect(char c) {
        if (!Take(c)) Fail(std::string("expected ") + c);
    }
    // Does not look at what follows the word: in "nullx" the x is left over, and the caller's next
    // check fails on it.
    bool Word(const std::string& w) {
        if (text_.compare(at_, w.size(), w) != 0) return false;
        at_ += w.size();
        return true;
    }
    Json Value() {
        Blanks();
        // Starts as Null, so the branch for null has nothing to set.
        Json v;
        if (at_ >= text_.size()) Fail("no value");
        const char c = text_[at_];
        // The opening character is only looked at here; Object, List and String each consume it
        // themselves.
        if (c == '{') return Object();
        if (c == '[') return List();
        if (c == '"') {
            v.kind = Json::Kind::Text;
            v.text = String();
        } else if (Word("true") || Word("false")) {
            v.kind = Json::Kind::Flag;
            // Both words end in 'e', so the letter before it decides: 'u' in true, 's' in false.
            v.flag = text_[at_ - 1] == 'e' && text_[at_ - 2] == 'u';
        } else if (Word("null")) {
        } else {
            v.kind = Json::Kind::Number;
            v.number = Number();
        }
        return v;
    }
    double Number() {
        const size_t start = at_;
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        while (at_ < text_.size() && std::string("0123456789.eE+-").find(text_[at_]) != std::string::npos) ++at_;
        // The loop gathers any run of number characters and strtod judges it: for "1-2" it stops
        // at the '-', so *end is not the terminator and the text is refused.
        const std::string digits = text_.substr(start, at_ - start);
        char* end = nullptr;
        const double n = std::strtod(digits.c_str(), &end);
        if (digits.empty() || digits == "-" || *end != '\0') Fail("not a number");
        return n;
    }
    std::string String() {
        Expect('"');
        std::string s;
        while (at_ < text_.size() && text_[at_] != '"') {
            char c = text_[at_++];
            // Where char is signed, UTF-8 bytes from 0x80 up are negative; without the cast they
            // would count as control characters.
            if (uint8_t(c) < 0x20) Fail("a control character in a string");
            if (c == '\\') {
                if (at_ >= text_.size()) Fail("an escape at the end");
                c = text_[at_++];
                if (c == 'u') {
                    if (at_ + 4 > text_.size()) Fail("a short \\u escape");
                    const unsigned code = unsigned(std::stoul(text_.substr(at_, 4), nullptr, 16));
                    at_ += 4;
                    if (code >= 0x80) Fail("\\u escape above 7F: not used by a trace");
                    c = char(code);
                } else if (c == 'n') {
                    c = '\n';
                } else if (c == 't') {
                    c = '\t';
                } else if (c != '"' && c != '\\' && c != '/') {
                    Fail("an unknown escape");
                }
            }
            // An escaped quote, backslash or slash arrives here unchanged, standing for itself.
            s += c;
        }
        // The loop also stops at the end of the text, and then an unclosed string fails here.
        Expect('"');
        return s;
    }
    Json List() {
        Json v;
        v.kind = Json::Kind::List;
        Expect('[');
        // The empty list is handled first, because Value needs something to read. For the same
        // reason "[1,]" fails: after the comma Value finds only ']'.
        if (Take(']')) return v;
        do v.list.push_back(Value());
        while (Take(','));
        Expect(']');
        return v;
    }
    Json Object() {
        Json v;
        v.kind = Json::Kind::Object;
        Expect('{');
        if (Take('}')) return v;
        do {
            Blanks();
            const std::string key = String();
            Expect(':');
            // emplace leaves an existing member as it was and returns false, so a repeated key
            // fails instead of being dropped silently.
            if (!v.object.emplace(key, Value()).second) Fail("a member twice: " + key);
        } while (Take(','));
        Expect('}');
        return v;
    }

    // Not a copy: the text must outlive the reader, as it does within ParseJson.
    const std::string& text_;
    size_t at_ = 0;
};

inline Json ParseJson(const std::string& text) { return JsonReader(text).Whole(); }

// Every line of a JSON Lines file, each one object; the test fails at the first that is not.
inline std::vector<Json> ReadJsonLines(const std::string& path) {
    std::vector<Json> lines;
    std::ifstream in(path, std::ios::binary);
    // ASSERT_TRUE cannot be used in a function that returns a value. With no file the loop does
    // not run and the result is empty.
    EXPECT_TRUE(in) << "no file " << path;
    for (std::string line; std::getline(in, line);) {
        try {
            lines.push_back(ParseJson(line));
        } catch (const std::exception& e) {
            ADD_FAILURE() << path << " line " << lines.size() + 1 << ": " << e.what();
            return lines;
        }
        // A value of another kind is reported but stays in the list, and reading goes on.
        EXPECT_EQ(lines.back().kind, Json::Kind::Object) << path << " line " << lines.size();
    }
    return lines;
}

}  // namespace rasterlab
