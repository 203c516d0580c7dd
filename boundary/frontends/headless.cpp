#include "headless.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <ostream>
#include <vector>

#include "../machine.h"
#include "../png.h"
#include "../text.h"

namespace pc {
namespace {

// A frame of the viewer at the display rate of 70 a second, in microseconds.
constexpr uint64_t FrameMicros = 14286;
// A poll that waits on frames the program never shows gives up after this much program time.
constexpr uint64_t FramelessPatienceMicros = 10'000'000;

struct Item {
    enum Kind { Key, Wait, Frames, Snap } kind = Key;
    KeyEvent key{};
    uint64_t amount = 0;     // milliseconds or frames
    std::string name;        // snapshot name
};

struct NamedKey {
    uint8_t scan;
    bool extended;
    int32_t keystroke;
};

const std::map<std::string, NamedKey>& KeyNames() {
    static const std::map<std::string, NamedKey> names = [] {
        std::map<std::string, NamedKey> n{
            {"Enter", {scan::Enter, false, 0x1C0D}}, {"Esc", {scan::Esc, false, 0x011B}},
            {"Space", {scan::Space, false, 0x3920}}, {"Tab", {scan::Tab, false, 0x0F09}},
            {"Backspace", {scan::Backspace, false, 0x0E08}},
            {"Up", {scan::Up, true, scan::Up << 8}}, {"Down", {scan::Down, true, scan::Down << 8}},
            {"Left", {scan::Left, true, scan::Left << 8}}, {"Right", {scan::Right, true, scan::Right << 8}},
            {"Home", {scan::Home, true, scan::Home << 8}}, {"End", {scan::End, true, scan::End << 8}},
            {"PgUp", {scan::PgUp, true, scan::PgUp << 8}}, {"PgDn", {scan::PgDn, true, scan::PgDn << 8}},
            {"Ins", {scan::Ins, true, scan::Ins << 8}}, {"Del", {scan::Del, true, scan::Del << 8}},
            {"F11", {scan::F11, false, 0x85 << 8}}, {"F12", {scan::F12, false, 0x86 << 8}},
        };
        for (int i = 0; i < 10; ++i)
            n["F" + std::to_string(i + 1)] = {uint8_t(scan::F1 + i), false, (scan::F1 + i) << 8};
        for (int i = 0; i < 26; ++i)
            n[std::string(1, char('A' + i))] = {scan::Letters[i], false, (scan::Letters[i] << 8) | ('a' + i)};
        return n;
    }();
    return names;
}

// The key a typed character comes from on a US keyboard, 0 when it has none.
uint8_t ScanOfCharacter(uint8_t c) {
    static const std::string rows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
    static const std::string shifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "|ZXCVBNM<>?"};
    static const uint8_t firstScan[] = {0x02, 0x10, 0x1E, 0x2B};
    if (c == ' ') return scan::Space;
    if (c == 13) return scan::Enter;
    if (c == 9) return scan::Tab;
    for (int r = 0; r < 4; ++r) {
        size_t at = rows[r].find(char(c));
        if (at == std::string::npos) at = shifted[r].find(char(c));
        if (at != std::string::npos) return uint8_t(firstScan[r] + at);
    }
    return 0;
}

class Script {
public:
    explicit Script(const std::string& text) : text_(text) {}

    std::vector<Item> Parse() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '{') {
                if (at_ + 1 < text_.size() && text_[at_ + 1] == '{') {
                    Type('{');
                    at_ += 2;
                } else {
                    Token();
                }
            } else if (c == '\n') {
                Type(13);
                ++at_;
            } else if (c == '\r') {
                Type(13);
                at_ += (at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ? 2 : 1;
            } else {
                Character();
            }
        }
        return std::move(items_);
    }

private:
    [[noreturn]] void Fail(const std::string& why) const {
        const size_t line = 1 + size_t(std::count(text_.begin(), text_.begin() + long(at_), '\n'));
        throw ScriptError{"line " + std::to_string(line) + ": " + why};
    }

    void Press(const NamedKey& k, bool down) {
        Item item;
        item.key = KeyEvent{down, k.scan, k.extended, down ? k.keystroke : -1};
        items_.push_back(item);
    }

    // A typed character is one event: its keystroke, with its key's scan code in the high
    // byte. It holds no key down, so it leaves the key-state table alone.
    void Type(uint8_t cp866) {
        Item item;
        item.key = KeyEvent{true, 0, false, (ScanOfCharacter(cp866) << 8) | cp866};
        items_.push_back(item);
    }

    void Character() {
        // One UTF-8 sequence.
        size_t length = 1;
        const unsigned char lead = static_cast<unsigned char>(text_[at_]);
        if (lead >= 0xF0) length = 4;
        else if (lead >= 0xE0) length = 3;
        else if (lead >= 0xC0) length = 2;
        const std::string utf8 = text_.substr(at_, length);
        const std::string cp = ToCp866(utf8);
        if (cp.size() != 1 || (cp[0] == '?' && utf8 != "?")) Fail("a character outside code page 866: " + utf8);
        Type(uint8_t(cp[0]));
        at_ += length;
    }

    static uint64_t Number(const std::string& word, const std::string& what, const Script& s) {
        if (word.empty() || word.size() > 9 || !std::all_of(word.begin(), word.end(), ::isdigit))
            s.Fail("{" + what + "} needs a whole number, not '" + word + "'");
        return std::stoull(word);
    }

    void Token() {
        const size_t close = text_.find('}', at_);
        if (close == std::string::npos) Fail("a '{' without its '}' (type a brace as {{)");
        const std::string body = text_.substr(at_ + 1, close - at_ - 1);
        const size_t space = body.find(' ');
        const std::string word = body.substr(0, space);
        const std::string arg = space == std::string::npos ? "" : body.substr(space + 1);
        const auto& names = KeyNames();
        if (space == std::string::npos) {
            const auto k = names.find(word);
            if (k == names.end()) Fail("unknown key {" + body + "}");
            Press(k->second, true);
            Press(k->second, false);
        } else if (word == "down" || word == "up") {
            const auto k = names.find(arg);
            if (k == names.end()) Fail("unknown key {" + body + "}");
            Press(k->second, word == "down");
        } else if (word == "wait") {
            Item item;
            item.kind = Item::Wait;
            item.amount = Number(arg, "wait", *this);
            items_.push_back(item);
        } else if (word == "frames") {
            Item item;
            item.kind = Item::Frames;
            item.amount = Number(arg, "frames", *this);
            items_.push_back(item);
        } else if (word == "snap") {
            // A snapshot name stays a plain file name inside the snapshot folder.
            const bool plain = !arg.empty() && arg.size() <= 64 && arg[0] != '.' &&
                               std::all_of(arg.begin(), arg.end(), [](char c) {
                                   return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
                               });
            if (!plain) Fail("{snap NAME} needs a plain name (letters, digits, _ - .), not '" + arg + "'");
            Item item;
            item.kind = Item::Snap;
            item.name = arg;
            items_.push_back(item);
        } else {
            Fail("unknown token {" + body + "}");
        }
        at_ = close + 1;
    }

    const std::string& text_;
    size_t at_ = 0;
    std::vector<Item> items_;
};

class Headless final : public Frontend {
public:
    explicit Headless(HeadlessOptions options)
        : options_(std::move(options)), items_(Script(options_.script).Parse()) {}

    std::optional<KeyEvent> LookAtKeyboard(Look why, const Screen& s) override {
        ++look_;
        for (;;) {
            TakeControlItems(s);
            if (next_ < items_.size() && Due()) {
                // Only a key event can stand here: the control items before it are taken.
                const KeyEvent ev = items_[next_++].key;
                baseTime_ = now_;
                baseFrames_ = frames_;
                eventLook_ = look_;
                return ev;
            }
            if (why != Look::Wait) {
                if (why == Look::Poll) {
                    if (next_ >= items_.size()) UsedUp("polls for a key");
                    if (frames_ < dueFrames_ && now_ - lastFrameTime_ > FramelessPatienceMicros)
                        UsedUp("polls for a key, and the script waits for frames that are not shown");
                }
                return std::nullopt;
            }
            if (next_ >= items_.size()) UsedUp("waits for a key");
            if (frames_ < dueFrames_) UsedUp("waits for a key, and the script waits for frames");
            now_ = std::max(now_, dueTime_);
        }
    }

    void PassTime(uint32_t ms, const Screen&) override { now_ += uint64_t(ms) * 1000; }

    void Frame(const Screen&) override {
        ++frames_;
        now_ += FrameMicros;
        lastFrameTime_ = now_;
        // The viewer only reads held keys; once the script is used up for a whole frame, it
        // has nothing more to give.
        if (next_ >= items_.size()) {
            if (++framesUsedUp_ >= 2) UsedUp("goes on showing frames");
        }
    }

    void Drawing(const Screen&) override {}

    void Ending(const Screen& s, int) override {
        // Snapshots still in the script show the final screen.
        while (next_ < items_.size() && items_[next_].kind != Item::Key) {
            if (items_[next_].kind == Item::Snap) Snap(items_[next_].name, s);
            ++next_;
        }
        if (!options_.snapshotDir.empty()) Snap("end", s);
    }

    bool GraphicsAvailable() const override { return options_.graphics; }
    uint64_t Now() const override { return now_ / 1000; }

    void Transcript(const std::string& cp866) override {
        if (options_.transcript) *options_.transcript << ToUtf8(cp866) << std::flush;
    }

    void Notice(const std::string& utf8) override {
        if (options_.notices) *options_.notices << utf8 << "\n" << std::flush;
    }

private:
    bool Due() const { return now_ >= dueTime_ && frames_ >= dueFrames_; }

    // Waits and frames set when what follows is due; a snap is taken once it is due and the
    // event before it has been applied at an earlier look.
    void TakeControlItems(const Screen& s) {
        while (next_ < items_.size()) {
            const Item& item = items_[next_];
            if (item.kind == Item::Wait) {
                dueTime_ = std::max(dueTime_, baseTime_ + item.amount * 1000);
            } else if (item.kind == Item::Frames) {
                dueFrames_ = std::max(dueFrames_, baseFrames_ + item.amount);
            } else if (item.kind == Item::Snap && Due() && look_ > eventLook_) {
                Snap(item.name, s);
            } else {
                return;
            }
            ++next_;
        }
    }

    void Snap(const std::string& name, const Screen& s) {
        if (options_.snapshotDir.empty()) return;
        const std::string base = options_.snapshotDir + "/" + name;
        if (!WritePng(base + ".png", Render(s))) Notice("cannot write the snapshot " + base + ".png");
        if (s.mode == Mode::Text80x25) {
            std::ofstream txt(base + ".txt", std::ios::binary);
            for (const std::string& line : TextLines(s)) txt << line << "\n";
            if (!txt) Notice("cannot write the snapshot " + base + ".txt");
        }
    }

    [[noreturn]] void UsedUp(const std::string& what) {
        Notice("headless: the script has nothing more to give while the program " + what + " (exit code 124)");
        throw ProgramExit{124};
    }

    HeadlessOptions options_;
    std::vector<Item> items_;
    size_t next_ = 0;
    uint64_t now_ = 0;             // program time, microseconds
    uint64_t frames_ = 0;
    uint64_t lastFrameTime_ = 0;
    uint64_t baseTime_ = 0;        // at the look that applied the last key event
    uint64_t baseFrames_ = 0;
    uint64_t dueTime_ = 0;
    uint64_t dueFrames_ = 0;
    uint64_t look_ = 0;
    uint64_t eventLook_ = 0;       // the look that applied the last key event
    int framesUsedUp_ = 0;
};

}  // namespace

std::unique_ptr<Frontend> MakeHeadless(HeadlessOptions options) {
    return std::make_unique<Headless>(std::move(options));
}

}  // namespace pc
