#include "boundary/frontends/web.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <unistd.h>
#include <vector>

#include "boundary/formats/png_encode.h"
#include "boundary/frontends/headless.h"
#include "boundary/frontends/picture_rules.h"
#include "boundary/frontends/slow_motion.h"
#include "boundary/frontends/step_notes.h"
#include "boundary/frontends/web_keys.h"
#include "boundary/frontends/window_magnifier.h"
#include "boundary/frontends/window_pacing.h"
#include "boundary/frontends/window_scaler.h"
#include "boundary/pc/fonts.h"
#include "boundary/pc/machine.h"
#include "boundary/pc/note.h"
#include "boundary/pc/text.h"
#include "boundary/run/help.h"
#include "boundary/run/program.h"

namespace pc {
namespace {

// --- The page's side (web/page.js) ----------------------------------------------------------

// The page's JavaScript below is not C++: clang-format would break its === and object literals.
// clang-format off
EM_JS(void, PageProgram, (const char* name, const char* help), {
    Module.rasterlabPage.program(UTF8ToString(name), UTF8ToString(help));
});
// A run begins in folder; the page puts its files there and answers with the script to run
// (a malloc'd string of *length bytes, which may hold NULs) or 0 for the keyboard.
EM_JS(char*, PageRunStarts, (const char* folder, int32_t* length), {
    var script = Module.rasterlabPage.runStarts(UTF8ToString(folder));
    if (script === null) return 0;
    HEAP32[length >> 2] = lengthBytesUTF8(script);
    return allocateUTF8(script);
});
EM_JS(void, PageShow, (const uint8_t* rgba, int width, int height, int firstRow, int rows), {
    var begin = rgba + firstRow * width * 4;
    Module.rasterlabPage.show(HEAPU8.subarray(begin, begin + rows * width * 4), width, height, firstRow, rows);
});
// The text cursor at a cell in a colour, or none (column < 0); the page blinks it.
EM_JS(void, PageCursor, (int column, int row, int red, int green, int blue), {
    Module.rasterlabPage.cursor(column, row, red, green, blue);
});
// "running", "waiting" or "ended", told again and again: the page marks each change.
EM_JS(void, PageState, (const char* state), { Module.rasterlabPage.setState(UTF8ToString(state)); });
EM_JS(void, PageTranscript, (const char* utf8), { Module.rasterlabPage.transcript(UTF8ToString(utf8)); });
EM_JS(void, PageNotice, (const char* utf8), { Module.rasterlabPage.notice(UTF8ToString(utf8)); });
EM_JS(void, PageSnap, (const char* name), { Module.rasterlabPage.snap(UTF8ToString(name)); });
EM_JS(void, PageFilesMayHaveChanged, (), { Module.rasterlabPage.filesMayHaveChanged(); });
EM_JS(void, PageEnded, (int code), { Module.rasterlabPage.ended(code); });
EM_JS(void, PageWake, (), { Module.rasterlabPage.wake(); });
// Slow motion's state for the page's controls: the words to show, on, paused, the speed, and
// whether a restart would show what was drawn before it came on.
EM_JS(void, PageSlowMotion, (const char* words, int on, int paused, double speed, int restartShows), {
    Module.rasterlabPage.slowMotion(UTF8ToString(words), on !== 0, paused !== 0, speed, restartShows !== 0);
});
// The speed that slow motion starts at, from the page's address (?slow=), or 0 for none.
EM_JS(int, PageSlowStart, (), { return Module.rasterlabPage.slowStart(); });
// The view keys that the page's buttons press, as web_view_key takes them.
EM_JS(void, PageViewKeys, (int slowMotion, int pause, int nextStep), {
    Module.rasterlabPage.viewKeys({slowMotion, pause, nextStep});
});
// The answers of web_screen, web_picture_png and web_lens, copied out of the module's memory.
EM_JS(void, AnswerPicture, (int width, int height, const uint8_t* pixels, int colours, const uint8_t* rgb), {
    var palette = [];
    for (var k = 0; k < colours; ++k) palette.push(Array.from(HEAPU8.subarray(rgb + 3 * k, rgb + 3 * k + 3)));
    Module.rasterlabPage.answer({width, height, pixels: HEAPU8.slice(pixels, pixels + width * height), palette});
});
EM_JS(void, AnswerBytes, (const uint8_t* bytes, int size), {
    Module.rasterlabPage.answer(HEAPU8.slice(bytes, bytes + size));
});
EM_JS(void, AnswerLens, (const uint8_t* rgba, int width, int height, const char* readout, int gap), {
    var picture = new ImageData(new Uint8ClampedArray(HEAPU8.slice(rgba, rgba + width * height * 4)), width, height);
    Module.rasterlabPage.answer({picture, readout: UTF8ToString(readout), gap});
});
// The inspector's answer to web_inspector: its lines (one a line), which is the note in force
// (-1: none), the pixel of the last step (x < 0: none) and whether slow motion is paused.
EM_JS(void, AnswerInspector, (const char* lines, int current, int x, int y, int paused), {
    Module.rasterlabPage.answer({lines: UTF8ToString(lines).split('\n'), current, pixel: x < 0 ? null : {x, y},
                                 paused: paused !== 0});
});
// clang-format on
// Gives the page the thread for ms milliseconds, or until wake() when ms < 0; a key event
// or a restart wakes it early.
EM_ASYNC_JS(void, PageSleep, (double ms), { await Module.rasterlabPage.sleep(ms); });

// --- Time -----------------------------------------------------------------------------------

double Clock() { return emscripten_get_now(); }

// The viewer's 70 steps a second.
constexpr double StepMs = 1000.0 / 70;
// How long a program may keep the thread without the page getting it back.
constexpr double LongestBusyMs = 30;
// How often a scripted run, its time virtual, shows the screen at most: the display's rate.
constexpr double DisplayFrameMs = 1000.0 / 60;
// How long a program that draws without waiting goes without the canvas showing its progress.
constexpr double LongestUnshownMs = 250;
// The time an empty poll for a key passes: no place to show the screen, which may be between an
// erase and the drawing again.
constexpr uint32_t PollMs = 1;
// A sleep that only a key event or a restart ends.
constexpr double UntilWoken = -1;

// --- The page's keyboard --------------------------------------------------------------------

// Key events from the canvas, waiting for the program's looks, and the keys held down.
struct Keyboard {
    bool listening = false;  // a run reads the keyboard
    std::deque<KeyEvent> pending;
    std::map<uint8_t, bool> held;  // scan code -> extended

    void Take(const KeyEvent& ev) {
        if (!listening) return;
        if (ev.down && ev.scan != 0) held[ev.scan] = ev.extended;
        if (!ev.down) held.erase(ev.scan);
        pending.push_back(ev);
        PageWake();
    }
    // The page lost the keyboard: whatever was held is let go.
    void ReleaseAll() {
        const std::map<uint8_t, bool> was = std::move(held);
        held.clear();
        for (const auto& [scan, extended] : was) Take(KeyEvent{false, scan, extended, -1});
    }
    void Reset(bool listen) {
        listening = listen;
        pending.clear();
        held.clear();
    }
};

Keyboard keyboard;

BrowserKey Browser(const EmscriptenKeyboardEvent& e) {
    return {e.code, e.key, e.shiftKey != 0, e.ctrlKey != 0, e.altKey != 0, e.metaKey != 0};
}

// The browser keeps its own shortcuts (with Ctrl, Alt or Meta, and F11, F12); every other key
// the program gets is the program's alone.
bool KeptFromBrowser(const EmscriptenKeyboardEvent& e) {
    const std::string_view code = e.code;
    return keyboard.listening && !e.ctrlKey && !e.altKey && !e.metaKey && code != "F11" && code != "F12";
}

void ViewKeyPressed(ViewKey k);

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void*) {
    if (const std::optional<ViewKey> view = ViewKeyOf(Browser(*e))) {
        if (!e->repeat || slow::Repeats(*view)) ViewKeyPressed(*view);
        return EM_TRUE;
    }
    const std::optional<KeyEvent> ev = PressOf(Browser(*e));
    if (!ev) return EM_FALSE;
    keyboard.Take(*ev);
    return KeptFromBrowser(*e);
}

EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* e, void*) {
    const std::optional<KeyEvent> ev = ReleaseOf(e->code);
    if (!ev) return EM_FALSE;
    if (keyboard.held.count(ev->scan)) keyboard.Take(*ev);
    return KeptFromBrowser(*e);
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
    keyboard.ReleaseAll();
    return EM_FALSE;
}

constexpr const char* CanvasSelector = "#screen";

void ListenToKeyboard() {
    emscripten_set_keydown_callback(CanvasSelector, nullptr, true, OnKeyDown);
    emscripten_set_keyup_callback(CanvasSelector, nullptr, true, OnKeyUp);
    emscripten_set_blur_callback(CanvasSelector, nullptr, true, OnBlur);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, OnBlur);
}

// --- The run's hold on the thread -----------------------------------------------------------

bool restartAsked = false;

// The restart ends the program as closing a window does.
constexpr int Restarted = 255;

void EndIfRestarted() {
    if (restartAsked) throw ProgramExit{Restarted};
}

// --- The canvas -----------------------------------------------------------------------------

// What the canvas shows: only rows that changed are painted again. The text cursor is the
// page's to blink, over the picture. The screen is shown where the program has it whole (at
// its waits, delays and frames, and at each step of slow motion), never in the middle of an
// erase and draw again; the page paints the latest at its own frame rate.
class Canvas {
public:
    void Show(const Screen& s) {
        shownAt_ = Clock();
        ShowCursor(s);
        if (shownOnce_ && s.changes == changes_) return;
        Image img = Render(s);
        const bool whole = !shownOnce_ || img.width != shown_.width || img.height != shown_.height ||
                           !SamePalette(img.palette, shown_.palette);
        const size_t width = size_t(img.width);
        int first = img.height, last = -1;
        rgba_.resize(img.index.size() * 4);
        for (int y = 0; y < img.height; ++y) {
            const uint8_t* row = img.index.data() + size_t(y) * width;
            if (!whole && std::equal(row, row + width, shown_.index.data() + size_t(y) * width)) continue;
            uint8_t* out = rgba_.data() + size_t(y) * width * 4;
            for (size_t x = 0; x < width; ++x, out += 4) {
                const Rgb8 c = img.palette[row[x]];
                out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = 255;
            }
            first = std::min(first, y);
            last = y;
        }
        if (last >= first) PageShow(rgba_.data(), img.width, img.height, first, last - first + 1);
        shown_ = std::move(img);
        shownOnce_ = true;
        changes_ = s.changes;
    }

    // Shows the screen if the last showing is at least a display frame old.
    void ShowAtDisplayRate(const Screen& s) {
        if (Clock() - shownAt_ >= DisplayFrameMs) Show(s);
    }
    // A program busy drawing: shown only when it has gone long without.
    void ShowIfLongUnshown(const Screen& s) {
        if (Clock() - shownAt_ >= LongestUnshownMs) Show(s);
    }

    // A keyboard run shows the cursor in text mode, as the adapter does; a scripted one does not.
    void Start(bool withCursor) {
        shownOnce_ = false;
        withCursor_ = withCursor;
    }
    void End() {
        withCursor_ = false;
        PutCursor({-1, 0, {}});
    }

private:
    struct CursorAt {
        int column, row;
        Rgb8 colour;
        bool operator==(const CursorAt& o) const {
            return column == o.column && row == o.row && colour.r == o.colour.r && colour.g == o.colour.g &&
                   colour.b == o.colour.b;
        }
    };

    void ShowCursor(const Screen& s) {
        if (!withCursor_ || s.mode != Mode::Text80x25) return PutCursor({-1, 0, {}});
        const uint8_t colour = s.At(s.cursorColumn, s.cursorRow).attr & 0x0F;
        PutCursor({s.cursorColumn, s.cursorRow, EgaColour(DefaultEgaPalette[colour])});
    }
    void PutCursor(const CursorAt& at) {
        if (at == cursor_) return;
        cursor_ = at;
        PageCursor(at.column, at.row, at.colour.r, at.colour.g, at.colour.b);
    }

    Image shown_;
    std::vector<uint8_t> rgba_;
    bool shownOnce_ = false;
    double shownAt_ = 0;  // when Show was last asked
    uint64_t changes_ = 0;
    bool withCursor_ = false;
    CursorAt cursor_{-1, 0, {}};
};

Canvas canvas;

// --- Slow motion ----------------------------------------------------------------------------

// While slow motion is on the page watches the screen: each pixel written and each other step
// holds the program until its time comes, the canvas showing it. Holds under a millisecond are
// not slept; they add up until one is not. While slow motion or the page's inspector is on, the
// steps and the notes go to the inspector too. Off, nothing watches and nobody hears the notes.
// The choice outlives a run.
class SlowView final : public ScreenWatch {
public:
    // Slow motion on from the run's first pixel, at a speed the page was asked for.
    void StartAt(int64_t stepsPerSecond) {
        slow_.SetSpeed(stepsPerSecond);
        if (!slow_.On()) slow_.Toggle();
        Tell();
    }

    // A run begins: what it draws is watched from its first change.
    void RunStarts() {
        changesAtStart_ = TheScreen().changes;
        inspector_.Reset();
        restartShows_ = false;
        WatchWhileOn();
        Tell();
    }

    // A view key, from the keyboard or the page's buttons.
    void Take(ViewKey k) {
        const bool wasOn = slow_.On();
        slow_.Press(k);
        // Turned on after the run drew: only a restart shows that drawing slowly.
        if (!wasOn && slow_.On()) restartShows_ = TheScreen().changes != changesAtStart_;
        if (!slow_.On()) restartShows_ = false;
        Changed();
    }
    // The page's speed slider.
    void SetSpeed(int64_t stepsPerSecond) {
        slow_.SetSpeed(stepsPerSecond);
        Changed();
    }

    // The page's Inspector button and its Alt+I.
    void Inspect(bool on) {
        inspecting_ = on;
        Changed();
    }

    // The machine of a new run is watched as the last one was.
    void WatchWhileOn() { inspect::WatchRun(*this, inspector_, slow_.On() || inspecting_); }

    // What the inspector shows, for the page's panel.
    void Answer() const {
        std::string lines;
        for (const std::string& line : inspector_.Lines()) lines += (lines.empty() ? "" : "\n") + line;
        const int current = inspector_.CurrentLine();
        const bool pixel = inspector_.LastStepWasPixel();
        AnswerInspector(lines.c_str(), current, pixel ? inspector_.LastPixel()->x : -1,
                        pixel ? inspector_.LastPixel()->y : -1, slow_.Paused());
    }

    void Tell() const {
        PageSlowMotion(slow_.State().c_str(), slow_.On(), slow_.Paused(), double(slow_.Speed()), restartShows_);
    }

    void PixelWritten(const Screen& s, int x, int y, uint8_t was) override {
        inspector_.PixelWritten(s, x, y, was);
        Hold(s);
    }
    void Stepped(const Screen& s, Change) override {
        inspector_.Stepped();
        Hold(s);
    }
    void Waiting(const Screen&, uint32_t) override {}

private:
    // The user changed something: a hold asks again when it ends.
    void Changed() {
        WatchWhileOn();
        Tell();
        changed_ = true;
        PageWake();
    }

    void Hold(const Screen& s) {
        slow::Clock::time_point until = slow_.Step(slow::Clock::now());
        for (auto now = slow::Clock::now(); until - now >= std::chrono::milliseconds(1); now = slow::Clock::now()) {
            changed_ = false;
            canvas.Show(s);
            const bool forever = until == slow::Clock::time_point::max();
            PageSleep(forever ? UntilWoken : std::chrono::duration<double, std::milli>(until - now).count());
            EndIfRestarted();
            if (changed_) until = slow_.Again(slow::Clock::now());
        }
    }

    slow::SlowMotion slow_;
    bool inspecting_ = false;
    inspect::Inspector inspector_;
    bool changed_ = false;         // the user changed something since the hold last slept
    uint64_t changesAtStart_ = 0;  // the screen's changes as the run began
    bool restartShows_ = false;    // slow motion came on after the run had drawn
};

SlowView slowView;

void ViewKeyPressed(ViewKey k) { slowView.Take(k); }

// Hands the thread to the page now and then while a program works without waiting, so that
// the page paints and takes its events.
class Breather {
public:
    void IfDue(const Screen& s) {
        if (Clock() - lastBreath_ < LongestBusyMs) return;
        canvas.ShowIfLongUnshown(s);
        Sleep(0);
    }
    void Sleep(double ms) {
        PageSleep(ms);
        lastBreath_ = Clock();
        EndIfRestarted();
    }
    // Sleeps until then, whatever key events come meanwhile (they wait for their look).
    void SleepUntil(double then) {
        for (double now = Clock(); now < then; now = Clock()) Sleep(then - now);
    }

private:
    double lastBreath_ = Clock();
};

// --- The keyboard run -----------------------------------------------------------------------

class KeyboardPage final : public Frontend {
public:
    KeyboardPage() : start_(Clock()), nextStep_(start_) {}

    std::optional<KeyEvent> LookAtKeyboard(Look why, const Screen& s) override {
        EndIfRestarted();
        if (why == Look::Wait) {
            while (keyboard.pending.empty()) Idle(s);
        } else {
            breather_.IfDue(s);
        }
        idle_.Looked(why == Look::Poll && keyboard.pending.empty());
        if (keyboard.pending.empty()) return std::nullopt;
        const KeyEvent ev = keyboard.pending.front();
        keyboard.pending.pop_front();
        PageState("running");
        return ev;
    }

    void PassTime(uint32_t ms, const Screen& s) override {
        // A program that only polls for a key (an empty poll, then 1 ms, again and again, with
        // nothing drawn) can do nothing else until a key comes: it sleeps until then.
        if (idle_.PassBegins(pacing::Clock::now(), ms, s.changes)) {
            if (keyboard.pending.empty()) Idle(s);
        } else {
            PageState("running");
            if (ms > PollMs) {
                canvas.Show(s);
                PageFilesMayHaveChanged();
            } else {
                canvas.ShowIfLongUnshown(s);
            }
            breather_.SleepUntil(Clock() + ms);
        }
        idle_.PassEnded(pacing::Clock::now());
    }

    // One step of the viewer, 70 a second; the canvas shows each as it comes.
    void Frame(const Screen& s) override {
        EndIfRestarted();
        PageState("running");
        canvas.Show(s);
        const double now = Clock();
        if (nextStep_ + StepMs < now) nextStep_ = now;  // fell behind: pace afresh from here
        if (nextStep_ > now) breather_.SleepUntil(nextStep_);
        else breather_.IfDue(s);
        nextStep_ += StepMs;
    }

    void Drawing(const Screen& s) override {
        EndIfRestarted();
        breather_.IfDue(s);
    }

    void Ending(const Screen& s, int) override { canvas.Show(s); }
    bool GraphicsAvailable() const override { return true; }
    uint64_t Now() const override { return uint64_t(Clock() - start_); }
    void Transcript(const std::string& cp866) override { PageTranscript(ToUtf8(cp866).c_str()); }
    void Notice(const std::string& utf8) override { PageNotice(utf8.c_str()); }

private:
    // Waits for a key event with the picture up to date.
    void Idle(const Screen& s) {
        canvas.Show(s);
        PageState("waiting");
        PageFilesMayHaveChanged();
        breather_.Sleep(UntilWoken);
    }

    double start_;
    double nextStep_;
    Breather breather_;
    pacing::IdlePolling idle_;
};

// --- The scripted run -----------------------------------------------------------------------

// Lines for the page, as a stream: the headless transcript and notices.
class PageLines final : public std::streambuf {
public:
    explicit PageLines(void (*to)(const char*)) : to_(to) {}

private:
    int overflow(int c) override {
        if (c != traits_type::eof()) text_ += char(c);
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        text_.append(s, size_t(n));
        return n;
    }
    int sync() override {
        if (!text_.empty()) to_(text_.c_str());
        text_.clear();
        return 0;
    }

    void (*to_)(const char*);
    std::string text_;
};

// A headless run, as headless runs it: keys from the script, program time virtual. The page
// gets the thread back now and then and sees each snapshot as it is taken.
class ScriptedPage final : public Frontend {
public:
    explicit ScriptedPage(std::unique_ptr<Frontend> headless) : headless_(std::move(headless)) {}

    // At a wait, a delay or a frame the screen is whole, as it would be shown.
    std::optional<KeyEvent> LookAtKeyboard(Look why, const Screen& s) override {
        if (why == Look::Wait) canvas.ShowAtDisplayRate(s);
        breather_.IfDue(s);
        return headless_->LookAtKeyboard(why, s);
    }
    void PassTime(uint32_t ms, const Screen& s) override {
        if (ms > PollMs) canvas.ShowAtDisplayRate(s);
        breather_.IfDue(s);
        headless_->PassTime(ms, s);
    }
    void Frame(const Screen& s) override {
        canvas.ShowAtDisplayRate(s);
        breather_.IfDue(s);
        headless_->Frame(s);
    }
    void Drawing(const Screen& s) override { breather_.IfDue(s); }
    void Ending(const Screen& s, int exitCode) override {
        headless_->Ending(s, exitCode);
        canvas.Show(s);
    }
    bool GraphicsAvailable() const override { return headless_->GraphicsAvailable(); }
    uint64_t Now() const override { return headless_->Now(); }
    void Transcript(const std::string& cp866) override { headless_->Transcript(cp866); }
    void Notice(const std::string& utf8) override { headless_->Notice(utf8); }

private:
    std::unique_ptr<Frontend> headless_;
    Breather breather_;
};

PageLines transcriptLines(PageTranscript), noticeLines(PageNotice);
std::ostream transcriptStream(&transcriptLines), noticeStream(&noticeLines);

std::unique_ptr<Frontend> MakeScriptedPage(std::string script) {
    HeadlessOptions options;
    options.script = std::move(script);
    options.transcript = &transcriptStream;
    options.notices = &noticeStream;
    options.snapped = [](const std::string& name, const Screen&) { PageSnap(name.c_str()); };
    return std::make_unique<ScriptedPage>(MakeHeadless(std::move(options)));
}

// --- Runs -----------------------------------------------------------------------------------

// Each run in a fresh folder of its own; the one before goes.
std::string RunFolder(int run) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    if (run > 1) fs::remove_all("/runs/" + std::to_string(run - 1), ignored);
    const std::string folder = "/runs/" + std::to_string(run);
    fs::create_directories(folder, ignored);
    chdir(folder.c_str());
    return folder;
}

// The page's choice for the run: a script, or the keyboard.
std::unique_ptr<Frontend> MakeFrontend(const std::string& folder) {
    int32_t length = 0;
    char* script = PageRunStarts(folder.c_str(), &length);
    keyboard.Reset(script == nullptr);
    canvas.Start(script == nullptr);
    if (!script) return std::make_unique<KeyboardPage>();
    std::string text(script, size_t(length));
    std::free(script);
    return MakeScriptedPage(std::move(text));
}

int RunOnce(const std::string& folder, void (*body)()) {
    std::unique_ptr<Frontend> frontend;
    try {
        frontend = MakeFrontend(folder);
    } catch (const ScriptError& e) {
        PageNotice(("script: " + e.message).c_str());
        return 64;
    }
    StartMachine(std::move(frontend));
    slowView.RunStarts();
    PageState("running");
    int code;
    try {
        code = RunBody(body);
    } catch (const FontMissing& e) {
        PageNotice(e.what.c_str());
        code = 1;
    }
    transcriptStream.flush();
    noticeStream.flush();
    return code;
}

}  // namespace

int RunProgram(const ProgramInfo& info, int, char**, void (*body)()) {
    // The whole --help: the page shows its text and reads the meaning of an exit code from it.
    std::ostringstream help;
    PrintHelp(info, help);
    PageProgram(info.name, help.str().c_str());
    PageViewKeys(int(ViewKey::SlowMotion), int(ViewKey::Pause), int(ViewKey::NextStep));
    if (const int speed = PageSlowStart(); speed > 0) slowView.StartAt(speed);
    else slowView.Tell();
    ListenToKeyboard();
    for (int run = 1;; ++run) {
        const int code = RunOnce(RunFolder(run), body);
        keyboard.Reset(false);
        canvas.End();
        if (!restartAsked) {
            PageFilesMayHaveChanged();
            PageEnded(code);
            PageState("ended");
            while (!restartAsked) PageSleep(-1);
        }
        restartAsked = false;
    }
}

}  // namespace pc

extern "C" {

EMSCRIPTEN_KEEPALIVE void web_restart() {
    pc::restartAsked = true;
    pc::PageWake();
}

// The page's buttons of slow motion, each a view key as PageViewKeys gave it, and its slider.
EMSCRIPTEN_KEEPALIVE void web_view_key(int key) {
    if (key >= 0 && key <= int(pc::ViewKey::NextStep)) pc::slowView.Take(pc::ViewKey(key));
}

EMSCRIPTEN_KEEPALIVE void web_slow_speed(double stepsPerSecond) { pc::slowView.SetSpeed(int64_t(stepsPerSecond)); }

// The page's Inspector on or off, and what it shows.
EMSCRIPTEN_KEEPALIVE void web_inspect(int on) { pc::slowView.Inspect(on != 0); }
EMSCRIPTEN_KEEPALIVE void web_inspector() { pc::slowView.Answer(); }

EMSCRIPTEN_KEEPALIVE void web_screen() {
    const pc::Image picture = pc::Render(pc::TheScreen());
    std::vector<uint8_t> palette;
    for (const pc::Rgb8& c : picture.palette) palette.insert(palette.end(), {c.r, c.g, c.b});
    pc::AnswerPicture(picture.width, picture.height, picture.index.data(), int(picture.palette.size()), palette.data());
}

EMSCRIPTEN_KEEPALIVE void web_picture_png() {
    const std::vector<uint8_t> png = pc::EncodePng(pc::Render(pc::TheScreen()));
    pc::AnswerBytes(png.data(), int(png.size()));
}

// The page shows the lens's grid as a picture and its readout as text of its own.
EMSCRIPTEN_KEEPALIVE void web_lens(int x, int y) {
    namespace lens = pc::lens;
    const pc::Image picture = pc::Render(pc::TheScreen());
    const lens::Picture drawn = lens::Draw(picture, {x, y});
    std::vector<uint8_t> rgba;
    rgba.reserve(size_t(lens::Width) * lens::GridHeight * 4);
    for (auto c = drawn.rgb.begin(); c != drawn.rgb.begin() + ptrdiff_t(lens::Width) * lens::GridHeight; ++c)
        rgba.insert(rgba.end(), {uint8_t(*c >> 16), uint8_t(*c >> 8), uint8_t(*c), 255});
    const std::optional<lens::Readout> r = lens::ReadoutAt(picture, x, y);
    const std::string readout = r ? lens::WhereLine(*r) + "\n" + lens::ColourLine(*r) : "";
    pc::AnswerLens(rgba.data(), lens::Width, lens::GridHeight, readout.c_str(), lens::Gap);
}

// The canvas's size in device pixels for the room the page leaves it, as the window fills its own.
EMSCRIPTEN_KEEPALIVE int web_fill_width(double wide, double high) { return pc::FillingSize(wide, high).w; }
EMSCRIPTEN_KEEPALIVE int web_fill_height(double wide, double high) { return pc::FillingSize(wide, high).h; }

}  // extern "C"
