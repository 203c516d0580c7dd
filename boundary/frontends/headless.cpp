#include "boundary/frontends/headless.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <ostream>
#include <string_view>

#include "boundary/formats/snapshot.h"
#include "boundary/pc/keystroke.h"
#include "boundary/pc/machine.h"
#include "boundary/pc/stop.h"
#include "boundary/pc/text.h"
#include "boundary/pc/utf8.h"

namespace pc {
namespace {

// A frame of the viewer at the display rate of 70 a second, in microseconds.
constexpr uint64_t FrameMicros = 14286;
// A poll that waits on frames the program never shows gives up after this much program time.
constexpr uint64_t FramelessPatienceMicros = 10'000'000;
// The most program time a script's waits and frames may ask for: a day, in 1/70,000 s, whole
// in milliseconds and in frames of 1/70 s.
constexpr uint64_t MostProgramTime = 24ull * 3600 * 70'000;
constexpr uint64_t TimeOfMs = 70, TimeOfFrame = 1000;
// A count of milliseconds or frames more than a day's worth whichever it counts.
constexpr uint64_t PastADay = 1'000'000'000'000;
// A script saved with a byte-order mark starts with it.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

struct Item {
    enum Kind { Key, Wait, Frames, Snap } kind = Key;
    KeyEvent key{};
    uint64_t amount = 0;  // milliseconds or frames
    std::string name;     // snapshot name
};

// A key a script names: the PC key and the character it types, if any.
struct NamedKey {
    PcKey key;
    std::optional<uint8_t> character = std::nullopt;
};

const std::map<std::string, NamedKey>& KeyNames() {
    static const std::map<std::string, NamedKey> names = [] {
        std::map<std::string, NamedKey> n{
            {"Enter", {{scan::Enter}}},
            {"Esc", {{scan::Esc}}},
            {"Space", {{scan::Space}, ' '}},
            {"Tab", {{scan::Tab}}},
            {"Backspace", {{scan::Backspace}}},
            {"Up", {{scan::Up, true}}},
            {"Down", {{scan::Down, true}}},
            {"Left", {{scan::Left, true}}},
            {"Right", {{scan::Right, true}}},
            {"Home", {{scan::Home, true}}},
            {"End", {{scan::End, true}}},
            {"PgUp", {{scan::PgUp, true}}},
            {"PgDn", {{scan::PgDn, true}}},
            {"Ins", {{scan::Ins, true}}},
            {"Del", {{scan::Del, true}}},
            {"F11", {{scan::F11}}},
            {"F12", {{scan::F12}}},
        };
        // std::string first: GCC 12 takes a literal + a temporary for an overlapping copy (-Wrestrict).
        for (int i = 0; i < 10; ++i) n[std::string("F") + std::to_string(i + 1)] = {{uint8_t(scan::F1 + i)}};
        for (int i = 0; i < 26; ++i) n[std::string(1, char('A' + i))] = {{scan::Letters[i]}, uint8_t('a' + i)};
        return n;
    }();
    return names;
}

// The script's items, read from its text one character or token at a time: a run holds the
// text and hardly more.
class ScriptReader {
public:
    explicit ScriptReader(std::string_view text) : text_(text), at_(text.starts_with(ByteOrderMark) ? 3 : 0) {}

    // The next item, not taken; nullptr once the script is used up.
    const Item* Peek() {
        if (ahead_.empty()) ReadNext();
        return ahead_.empty() ? nullptr : &ahead_.front();
    }
    void Pop() { ahead_.pop_front(); }

    [[noreturn]] void Fail(const std::string& why) const {
        const size_t line = 1 + size_t(std::count(text_.begin(), text_.begin() + long(at_), '\n'));
        throw ScriptError{"line " + std::to_string(line) + ": " + why};
    }

private:
    void ReadNext() {
        if (at_ >= text_.size()) return;
        const char c = text_[at_];
        if (c == '{') {
            if (at_ + 1 < text_.size() && text_[at_ + 1] == '{') {
                Type('{');
                at_ += 2;
            } else {
                Token();
            }
        } else if (c == '\n' || c == '\r') {
            // A line break is the Enter key, pressed and released as {Enter} is.
            Press(KeyNames().at("Enter"), true);
            Press(KeyNames().at("Enter"), false);
            at_ += (c == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ? 2u : 1u;
        } else {
            Character();
        }
    }

    void Press(const NamedKey& k, bool down) {
        Item item;
        const int32_t keystroke = down ? KeystrokeOf({k.key.scan, false, false, k.character}) : -1;
        item.key = KeyEvent{down, k.key.scan, k.key.extended, keystroke};
        ahead_.push_back(item);
    }

    // A typed character is one event: its keystroke, the character alone (programs read a
    // scan code only after a character 0). It holds no key down, so it leaves the key-state
    // table alone.
    void Type(uint8_t cp866) {
        Item item;
        item.key = KeyEvent{true, 0, false, KeystrokeOf({0, false, false, cp866})};
        ahead_.push_back(item);
    }

    void Character() {
        size_t next = at_;
        const std::optional<char32_t> c = NextCodePoint(text_, next);
        if (!c) Fail("a byte that is not UTF-8: " + Printable(text_.substr(at_, 1)));
        const std::optional<uint8_t> cp866 = Cp866Of(*c);
        if (!cp866) Fail("a character outside code page 866: " + Printable(text_.substr(at_, next - at_)));
        Type(*cp866);
        at_ = next;
    }

    // A count of milliseconds or frames. Any count of more digits than a day's worth has is
    // taken as that many: it is refused with the rest of what passes a day.
    uint64_t Number(const std::string& word, const std::string& arg) const {
        if (!std::all_of(arg.begin(), arg.end(), ::isdigit))
            Fail("{" + word + "} needs a whole number, not '" + Printable(arg) + "'");
        const size_t first = std::min(arg.find_first_not_of('0'), arg.size());
        if (arg.size() - first > 12) return PastADay;
        return arg.empty() ? 0 : std::stoull(arg);
    }

    void Control(Item::Kind kind, uint64_t amount, const std::string& name = "") {
        Item item;
        item.kind = kind;
        item.amount = amount;
        item.name = name;
        ahead_.push_back(item);
    }

    // A snapshot name stays a plain file name inside the snapshot folder.
    void Snap(const std::string& name) {
        const bool plain = name.size() <= 64 && name[0] != '.' && std::all_of(name.begin(), name.end(), [](char c) {
                               return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
                           });
        if (!plain) Fail("{snap NAME} needs a plain name (letters, digits, _ - .), not '" + Printable(name) + "'");
        Control(Item::Snap, 0, name);
    }

    void Key(const std::string& body, const std::string& name, std::optional<bool> down) {
        const auto k = KeyNames().find(name);
        if (k == KeyNames().end()) Fail("unknown key {" + Printable(body) + "}");
        if (down) {
            Press(k->second, *down);
        } else {
            Press(k->second, true);
            Press(k->second, false);
        }
    }

    void Token() {
        const size_t close = text_.find('}', at_);
        if (close == std::string::npos) Fail("a '{' without its '}' (type a brace as {{)");
        const std::string body(text_.substr(at_ + 1, close - at_ - 1));
        const size_t space = body.find(' ');
        const std::string word = body.substr(0, space);
        const std::string arg = space == std::string::npos ? "" : body.substr(space + 1);
        const auto needs = ArgumentsNeeded().find(word);
        if (needs != ArgumentsNeeded().end() && arg.empty())
            Fail("{" + word + "} needs " + needs->second.what + ", as in " + needs->second.form);
        if (word == "down" || word == "up") Key(body, arg, word == "down");
        else if (word == "wait") Control(Item::Wait, Number(word, arg));
        else if (word == "frames") Control(Item::Frames, Number(word, arg));
        else if (word == "snap") Snap(arg);
        else if (space == std::string::npos) Key(body, word, std::nullopt);
        else Fail("unknown token {" + Printable(body) + "}");
        at_ = close + 1;
    }

    struct Needed {
        const char* what;
        const char* form;
    };
    static const std::map<std::string, Needed>& ArgumentsNeeded() {
        static const std::map<std::string, Needed> needed{
            {"wait", {"a number of milliseconds", "{wait MS}"}},
            {"frames", {"a number of frames", "{frames N}"}},
            {"snap", {"a name", "{snap NAME}"}},
            {"down", {"a key name", "{down NAME}"}},
            {"up", {"a key name", "{up NAME}"}},
        };
        return needed;
    }

    std::string_view text_;
    size_t at_ = 0;
    std::deque<Item> ahead_;  // the items of the last character or token read: at most two
};

// What a whole script holds, read once before the run; a script that cannot be read is refused
// here, with its line.
struct ScriptSummary {
    bool snaps = false;
};

ScriptSummary CheckScript(std::string_view text) {
    ScriptSummary summary;
    uint64_t programTime = 0;  // what the waits and frames ask for
    ScriptReader reader(text);
    for (uint32_t items = 1; const Item* item = reader.Peek(); ++items) {
        // A long script takes a while to read through; a stop signal need not wait for it.
        if (items % 65536 == 0 && StopSignal() != 0) throw ProgramExit{255};
        if (item->kind == Item::Wait) programTime += item->amount * TimeOfMs;
        if (item->kind == Item::Frames) programTime += item->amount * TimeOfFrame;
        if (item->kind == Item::Snap) summary.snaps = true;
        if (programTime > MostProgramTime)
            reader.Fail("the waits and frames add up to more than 24 hours of program time");
        reader.Pop();
    }
    return summary;
}

class Headless final : public Frontend {
public:
    Headless(HeadlessOptions options, const ScriptSummary& summary)
        : options_(std::move(options)), script_(options_.script) {
        if (summary.snaps && options_.snapshotDir.empty() && !options_.snapped)
            Notice("headless: RASTERLAB_SNAPSHOTS is not set, so the script's {snap NAME} pictures are not saved");
    }

    std::optional<KeyEvent> LookAtKeyboard(Look why, const Screen& s) override {
        ExitIfStopped();
        for (;;) {
            TakeDueItems(s);
            const Item* next = script_.Peek();
            if (next && next->kind == Item::Key) {
                const KeyEvent ev = next->key;
                script_.Pop();
                markTime_ = now_;
                markFrames_ = frames_;
                return ev;
            }
            // What is left is a wait or frames not yet due, or nothing.
            if (why != Look::Wait) {
                if (why == Look::Poll) {
                    if (!next) UsedUp("polls for a key");
                    if (next->kind == Item::Frames && now_ - lastFrameTime_ > FramelessPatienceMicros)
                        UsedUp("polls for a key, and the script waits for frames that are not shown");
                }
                return std::nullopt;
            }
            if (!next) UsedUp("waits for a key");
            if (next->kind == Item::Frames) UsedUp("waits for a key, and the script waits for frames");
            now_ = markTime_ + next->amount * 1000;  // the read waits until the wait falls due
        }
    }

    void PassTime(uint32_t ms, const Screen&) override {
        ExitIfStopped();
        now_ += uint64_t(ms) * 1000;
        SettleWaits();
    }

    void Frame(const Screen&) override {
        ExitIfStopped();
        ++frames_;
        now_ += FrameMicros;
        lastFrameTime_ = now_;
        SettleWaits();
        // The viewer only reads held keys; once the script is used up for a whole frame, it
        // has nothing more to give.
        if (!script_.Peek()) {
            if (++framesUsedUp_ >= 2) UsedUp("goes on showing frames");
        }
    }

    void Drawing(const Screen&) override { ExitIfStopped(); }

    void Ending(const Screen& s, int exitCode) override {
        if (stopped_) return;  // a stopped run ends at once
        // Snapshots still in the script show the final screen, up to a key the program never
        // took (a release it never saw, as a line break's last, changes nothing).
        while (const Item* item = script_.Peek()) {
            if (item->kind == Item::Key && item->key.down) break;
            if (item->kind == Item::Snap) TakeSnap(item->name, s);
            script_.Pop();
        }
        WriteSnapshot("end", s);
        if (lostSnapshots_ > 0) {
            Notice("headless: " + std::to_string(lostSnapshots_) +
                   (lostSnapshots_ == 1 ? " snapshot file" : " snapshot files") +
                   " could not be written, so the run ends with exit code 64 instead of " + std::to_string(exitCode));
            throw ProgramExit{64};
        }
        if (transcriptLost_) throw ProgramExit{LostTranscriptExit};
    }

    bool GraphicsAvailable() const override { return options_.graphics; }
    uint64_t Now() const override { return now_ / 1000; }

    // A transcript that cannot be written is said once; the run goes on to its end, its files
    // whole, and its exit code says so.
    void Transcript(const std::string& cp866) override {
        if (!options_.transcript || transcriptLost_) return;
        errno = 0;
        *options_.transcript << ToUtf8(cp866) << std::flush;
        if (*options_.transcript) return;
        const int why = errno;
        ExitIfStopped();  // a stop signal that broke off the write loses nothing more
        transcriptLost_ = true;
        Notice(std::string("headless: cannot write the transcript on standard output") +
               (why != 0 ? std::string(": ") + std::strerror(why) : "") + "; the run goes on and ends with exit code " +
               std::to_string(LostTranscriptExit));
    }

    void Notice(const std::string& utf8) override {
        if (options_.notices) *options_.notices << utf8 << "\n" << std::flush;
    }

private:
    // Waits and frames at the head of the script that have fallen due: each is the mark of what
    // follows it, the moment it fell due.
    void SettleWaits() {
        while (const Item* item = script_.Peek()) {
            if (item->kind == Item::Wait && now_ >= markTime_ + item->amount * 1000) {
                markTime_ += item->amount * 1000;
                markFrames_ = frames_;
            } else if (item->kind == Item::Frames && frames_ >= markFrames_ + item->amount) {
                markFrames_ += item->amount;
                markTime_ = now_;
            } else {
                return;
            }
            script_.Pop();
        }
    }

    // At a look: the waits due and the snaps after them, up to a key event or what is not yet due.
    void TakeDueItems(const Screen& s) {
        for (SettleWaits(); script_.Peek() && script_.Peek()->kind == Item::Snap; SettleWaits()) {
            TakeSnap(script_.Peek()->name, s);
            script_.Pop();
        }
    }

    void TakeSnap(const std::string& name, const Screen& s) {
        ExitIfStopped();  // a long run of snaps is no shelter from a stop
        if (options_.snapped) options_.snapped(name, s);
        WriteSnapshot(name, s);
    }

    void WriteSnapshot(const std::string& name, const Screen& s) {
        if (options_.snapshotDir.empty()) return;
        for (const UnwrittenFile& lost : pc::WriteSnapshot(options_.snapshotDir + "/" + name, s)) Lost(lost);
    }

    // A snapshot that could not be written: said at once, and the run's exit code says so at the end.
    void Lost(const UnwrittenFile& file) {
        ++lostSnapshots_;
        Notice("headless: cannot write the snapshot " + file.path +
               (file.error != 0 ? std::string(": ") + std::strerror(file.error) : ""));
    }

    void ExitIfStopped() {
        if (StopSignal() == 0) return;
        stopped_ = true;
        Notice("headless: " + StopNotice());
        throw ProgramExit{255};
    }

    [[noreturn]] void UsedUp(const std::string& what) {
        Notice("headless: the script has nothing more to give while the program " + what + " (exit code 124)");
        throw ProgramExit{124};
    }

    HeadlessOptions options_;
    ScriptReader script_;  // reads options_.script
    uint64_t now_ = 0;     // program time, microseconds
    uint64_t frames_ = 0;
    uint64_t lastFrameTime_ = 0;
    // The mark that waits and frames count from: the look that applied the last key event, or
    // the moment the last wait or frames fell due.
    uint64_t markTime_ = 0;
    uint64_t markFrames_ = 0;
    int framesUsedUp_ = 0;
    int lostSnapshots_ = 0;
    bool transcriptLost_ = false;
    bool stopped_ = false;
};

}  // namespace

std::unique_ptr<Frontend> MakeHeadless(HeadlessOptions options) {
    const ScriptSummary summary = CheckScript(options.script);
    return std::make_unique<Headless>(std::move(options), summary);
}

}  // namespace pc
