#include "window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "../machine.h"
#include "../png.h"
#include "../stop.h"
#include "../text.h"
#include "window_scaler.h"

namespace pc {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// The fastest the emulated adapter refreshes (the 256-colour mode's 70 Hz): the window presents
// no more often than that, nor more often than the display refreshes. A display that does not
// tell its rate is taken to run at 60 Hz.
constexpr int MostPresentsPerSecond = 70;
constexpr int UnknownRefreshRate = 60;
// The viewer's steps: 70 a second of real time on every display. After a stall longer than this
// (a busy machine, a dragged window) they are counted afresh rather than caught up at once.
constexpr int64_t StepsPerSecond = 70;
constexpr milliseconds MostStepLag{250};
// The text cursor blinks as the VGA's does: 8 frames of its 70 Hz on, 8 off.
constexpr microseconds CursorBlinkHalf{8 * 1'000'000 / 70};
// A wait wakes this often at least, whatever it waits for: text that an input method hands
// over comes without waking it, nor does a stop signal that another thread took.
constexpr milliseconds LongestSleep{100};
// Empty polls in a row, each followed at once by the next, that show a program doing nothing
// but polling.
constexpr int IdlePollsBeforeSleeping = 16;

// The key that saves a screenshot: no program reads it.
constexpr SDL_Scancode ScreenshotKey = SDL_SCANCODE_F12;

struct PcKey {
    uint8_t scan = 0;        // set-1 scan code, 0 when the PC keyboard has no such key
    bool extended = false;   // a grey key, sent after E0h
};

// The PC keyboard's key in the place of an SDL key. The keypad and the separate cursor block
// give the same scan codes; the grey ones are extended.
PcKey PcKeyOf(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return {scan::Letters[sc - SDL_SCANCODE_A]};
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) return {uint8_t(0x02 + (sc - SDL_SCANCODE_1))};
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return {uint8_t(scan::F1 + (sc - SDL_SCANCODE_F1))};
    switch (sc) {
        case SDL_SCANCODE_RETURN: return {scan::Enter};
        case SDL_SCANCODE_ESCAPE: return {scan::Esc};
        case SDL_SCANCODE_BACKSPACE: return {scan::Backspace};
        case SDL_SCANCODE_TAB: return {scan::Tab};
        case SDL_SCANCODE_SPACE: return {scan::Space};
        case SDL_SCANCODE_MINUS: return {0x0C};
        case SDL_SCANCODE_EQUALS: return {0x0D};
        case SDL_SCANCODE_LEFTBRACKET: return {0x1A};
        case SDL_SCANCODE_RIGHTBRACKET: return {0x1B};
        case SDL_SCANCODE_BACKSLASH: return {0x2B};
        case SDL_SCANCODE_NONUSHASH: return {0x2B};
        case SDL_SCANCODE_SEMICOLON: return {0x27};
        case SDL_SCANCODE_APOSTROPHE: return {0x28};
        case SDL_SCANCODE_GRAVE: return {0x29};
        case SDL_SCANCODE_COMMA: return {0x33};
        case SDL_SCANCODE_PERIOD: return {0x34};
        case SDL_SCANCODE_SLASH: return {0x35};
        case SDL_SCANCODE_NONUSBACKSLASH: return {0x56};
        case SDL_SCANCODE_CAPSLOCK: return {0x3A};
        case SDL_SCANCODE_F11: return {scan::F11};
        case SDL_SCANCODE_F12: return {scan::F12};
        case SDL_SCANCODE_PRINTSCREEN: return {0x37, true};
        case SDL_SCANCODE_SCROLLLOCK: return {0x46};
        case SDL_SCANCODE_NUMLOCKCLEAR: return {0x45};
        case SDL_SCANCODE_LCTRL: return {0x1D};
        case SDL_SCANCODE_RCTRL: return {0x1D, true};
        case SDL_SCANCODE_LSHIFT: return {0x2A};
        case SDL_SCANCODE_RSHIFT: return {0x36};
        case SDL_SCANCODE_LALT: return {0x38};
        case SDL_SCANCODE_RALT: return {0x38, true};
        case SDL_SCANCODE_LGUI: return {0x5B, true};
        case SDL_SCANCODE_RGUI: return {0x5C, true};
        case SDL_SCANCODE_APPLICATION: return {0x5D, true};
        case SDL_SCANCODE_INSERT: return {scan::Ins, true};
        case SDL_SCANCODE_DELETE: return {scan::Del, true};
        case SDL_SCANCODE_HOME: return {scan::Home, true};
        case SDL_SCANCODE_END: return {scan::End, true};
        case SDL_SCANCODE_PAGEUP: return {scan::PgUp, true};
        case SDL_SCANCODE_PAGEDOWN: return {scan::PgDn, true};
        case SDL_SCANCODE_UP: return {scan::Up, true};
        case SDL_SCANCODE_DOWN: return {scan::Down, true};
        case SDL_SCANCODE_LEFT: return {scan::Left, true};
        case SDL_SCANCODE_RIGHT: return {scan::Right, true};
        case SDL_SCANCODE_KP_7: return {scan::Home};
        case SDL_SCANCODE_KP_8: return {scan::Up};
        case SDL_SCANCODE_KP_9: return {scan::PgUp};
        case SDL_SCANCODE_KP_4: return {scan::Left};
        case SDL_SCANCODE_KP_5: return {0x4C};
        case SDL_SCANCODE_KP_6: return {scan::Right};
        case SDL_SCANCODE_KP_1: return {scan::End};
        case SDL_SCANCODE_KP_2: return {scan::Down};
        case SDL_SCANCODE_KP_3: return {scan::PgDn};
        case SDL_SCANCODE_KP_0: return {scan::Ins};
        case SDL_SCANCODE_KP_PERIOD: return {scan::Del};
        case SDL_SCANCODE_KP_MINUS: return {0x4A};
        case SDL_SCANCODE_KP_PLUS: return {0x4E};
        case SDL_SCANCODE_KP_MULTIPLY: return {0x37};
        case SDL_SCANCODE_KP_DIVIDE: return {0x35, true};
        case SDL_SCANCODE_KP_ENTER: return {scan::Enter, true};
        default: return {};
    }
}

// The keystroke of a key that types no character: the control keys, Ctrl with a letter, and
// the keys with two-part codes (character 0, then the code). -1 when the key gives none.
int32_t KeystrokeOfKey(SDL_Scancode sc, PcKey k, uint16_t mod) {
    switch (sc) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return (scan::Enter << 8) | 0x0D;
        case SDL_SCANCODE_ESCAPE: return (scan::Esc << 8) | 0x1B;
        case SDL_SCANCODE_BACKSPACE: return (scan::Backspace << 8) | 0x08;
        case SDL_SCANCODE_TAB: return (mod & KMOD_SHIFT) ? scan::Tab << 8 : (scan::Tab << 8) | 0x09;
        case SDL_SCANCODE_F11: return 0x85 << 8;
        case SDL_SCANCODE_F12: return 0x86 << 8;
        case SDL_SCANCODE_KP_5: return -1;
        default: break;
    }
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return k.scan << 8;
    // The cursor and editing keys, grey or on the keypad without Num Lock.
    if (k.scan >= scan::Home && k.scan <= scan::Del && k.scan != 0x4A && k.scan != 0x4E) return k.scan << 8;
    if ((mod & KMOD_CTRL) && sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return (k.scan << 8) | (1 + (sc - SDL_SCANCODE_A));
    return -1;
}

// The code page 866 bytes of UTF-8 text; characters the code page lacks cannot be typed.
std::vector<uint8_t> Cp866Characters(const char* utf8) {
    std::vector<uint8_t> out;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        char32_t cp = *p;
        int more = 0;
        if (cp >= 0xF0) cp &= 0x07, more = 3;
        else if (cp >= 0xE0) cp &= 0x0F, more = 2;
        else if (cp >= 0xC0) cp &= 0x1F, more = 1;
        ++p;
        for (; more > 0 && (*p & 0xC0) == 0x80; --more, ++p) cp = (cp << 6) | (*p & 0x3F);
        if (more > 0) continue;   // a broken sequence types nothing
        if (std::optional<uint8_t> c = Cp866Of(cp)) out.push_back(*c);
    }
    return out;
}

// The X connection under a window on X11 (socket -1 elsewhere), and whether Xlib holds events
// it has already read from the socket, which a sleep on the socket would not see.
struct X11Connection {
    int socket = -1;
    Display* display = nullptr;
};

X11Connection X11ConnectionOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return {ConnectionNumber(info.info.x11.display), info.info.x11.display};
}

bool EventsAlreadyRead(const X11Connection& x) { return x.display && QLength(x.display) > 0; }

// What waits for the program's next look: a key event, or a screenshot the user asked for,
// taken at that look so that it shows what the program had done before the key came.
struct Pending {
    bool screenshot = false;
    KeyEvent key{};
};

class Window final : public Frontend {
public:
    Window(std::string name, SDL_Window* window)
        : name_(std::move(name)), window_(window), x11_(X11ConnectionOf(window)), start_(Clock::now()) {
        UpdateRefreshRate();
        lastPresent_ = lastPump_ = lastPassEnd_ = start_;
        if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
            SDL_UpdateWindowSurface(window_);
        }
    }

    ~Window() override {
        SDL_FreeSurface(staging_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    std::optional<KeyEvent> LookAtKeyboard(Look why, const Screen& s) override {
        if (why == Look::Wait) Pump();
        else PumpIfDue();
        ExitIfClosed();
        if (why == Look::Poll) PresentIfDue(s);
        for (;;) {
            while (!pending_.empty()) {
                const Pending p = pending_.front();
                pending_.pop_front();
                if (!p.screenshot) {
                    lastLookFoundNothing_ = false;
                    return p.key;
                }
                Screenshot(s);
            }
            if (why != Look::Wait) {
                lastLookFoundNothing_ = why == Look::Poll;
                return std::nullopt;
            }
            WaitUntil(Clock::time_point::max(), s, true);
            ExitIfClosed();
        }
    }

    void PassTime(uint32_t ms, const Screen& s) override {
        const Clock::time_point now = Clock::now();
        // A program that only polls for a key (an empty poll, then 1 ms, again and again,
        // with nothing drawn) sleeps until a key comes instead of waking every millisecond.
        const bool onlyPolling = lastLookFoundNothing_ && ms <= 1 && s.changes == changesAtLastPass_ &&
                                 now - lastPassEnd_ < microseconds(500);
        idlePolls_ = onlyPolling ? idlePolls_ + 1 : 0;
        changesAtLastPass_ = s.changes;
        lastLookFoundNothing_ = false;
        if (idlePolls_ >= IdlePollsBeforeSleeping) WaitUntil(now + LongestSleep, s, true);
        else WaitUntil(now + milliseconds(ms), s, false);
        ExitIfClosed();
        lastPassEnd_ = Clock::now();
    }

    // One viewer step has ended: it is shown when the display is due for a picture, and the next
    // step begins on time. The steps keep to real time, counted from the first one.
    void Frame(const Screen& s) override {
        Pump();
        ExitIfClosed();
        PresentIfDue(s);
        if (steps_ == 0 || Clock::now() > StepTime(steps_) + MostStepLag) {
            firstStep_ = Clock::now();
            steps_ = 0;
        }
        ++steps_;
        WaitUntil(StepTime(steps_), s, false);
        ExitIfClosed();
    }

    void Drawing(const Screen& s) override {
        const Clock::time_point now = Clock::now();
        if (now < lastPresent_ + period_ && now < lastPump_ + period_) return;
        Pump();
        ExitIfClosed();
        PresentIfDue(s);
    }

    // A program that ends with an error leaves its report on the screen, as the machine would,
    // and the window keeps it until the user has read it: a keystroke, closing the window or
    // Ctrl+Break end the wait, and the exit code stays the program's. A stop signal still ends
    // the run with 255.
    void Ending(const Screen& s, int exitCode) override {
        if (Ended()) return;
        Present(s);
        if (exitCode != 0 && exitCode != 255) AwaitDismissal(s);
    }

    bool GraphicsAvailable() const override { return true; }

    uint64_t Now() const override {
        return uint64_t(std::chrono::duration_cast<milliseconds>(Clock::now() - start_).count());
    }

    // The window shows the console; its transcript goes nowhere.
    void Transcript(const std::string&) override {}

    void Notice(const std::string& utf8) override {
        std::fprintf(stderr, "%s\n", utf8.c_str());
        std::fflush(stderr);
    }

private:
    // Closing the window, Ctrl+Break or a stop signal end the program at once, with 255.
    bool Ended() const { return closed_ || StopSignal() != 0; }
    void ExitIfClosed() {
        ExitIfStopped();
        if (closed_) throw ProgramExit{255};
    }
    void ExitIfStopped() {
        if (StopSignal() == 0) return;
        Notice(name_ + ": " + StopNotice());
        throw ProgramExit{255};
    }

    // Keys typed before the end do not count.
    void AwaitDismissal(const Screen& s) {
        Pump();
        std::erase_if(pending_, [](const Pending& p) { return !p.screenshot; });
        while (!closed_) {
            WaitUntil(Clock::time_point::max(), s, true);
            ExitIfStopped();
            for (; !pending_.empty(); pending_.pop_front()) {
                const Pending p = pending_.front();
                if (p.screenshot) Screenshot(s);
                else if (p.key.down && p.key.keystroke >= 0) return;
            }
        }
    }

    // --- Events -------------------------------------------------------------------------

    // Takes what the window has been sent; returns how many events that was.
    int Pump() {
        SDL_Event e;
        int taken = 0;
        for (; SDL_PollEvent(&e); ++taken) Take(e);
        lastPump_ = Clock::now();
        return taken;
    }

    // Looks at the keyboard between frames are frequent: the system is asked at most once a
    // millisecond.
    void PumpIfDue() {
        if (Clock::now() >= lastPump_ + milliseconds(1)) Pump();
    }

    void Take(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT: closed_ = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
                else if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) UpdateRefreshRate();
                windowChanged_ = true;
                break;
            case SDL_KEYDOWN: KeyDown(e.key); break;
            case SDL_KEYUP: KeyUp(e.key); break;
            case SDL_TEXTINPUT: Typed(e.text.text, PcKey{}); break;
            default: break;
        }
    }

    // The text a key press types comes as the event right after the press; the two make one
    // key event, so that the keystroke arrives with its key-down.
    std::vector<uint8_t> TextOfPress() {
        SDL_Event next;
        if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 ||
            next.type != SDL_TEXTINPUT)
            return {};
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
        return Cp866Characters(next.text.text);
    }

    void KeyDown(const SDL_KeyboardEvent& e) {
        const SDL_Scancode sc = e.keysym.scancode;
        if (sc == SDL_SCANCODE_PAUSE && (e.keysym.mod & KMOD_CTRL)) {   // Ctrl+Break
            closed_ = true;
            TakenByWindow(sc);
            return;
        }
        const bool enter = sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER;
        if (enter && (e.keysym.mod & KMOD_ALT)) {
            if (!e.repeat) ToggleFullscreen();
            TakenByWindow(sc);
            return;
        }
        if (sc == ScreenshotKey) {
            if (!e.repeat) pending_.push_back({true, {}});
            TakenByWindow(sc);
            return;
        }
        const PcKey k = PcKeyOf(sc);
        const std::vector<uint8_t> text = TextOfPress();
        if (!text.empty()) {
            Typed(text, k);
            return;
        }
        const int32_t keystroke = KeystrokeOfKey(sc, k, e.keysym.mod);
        if (k.scan != 0 || keystroke >= 0) pending_.push_back({false, {true, k.scan, k.extended, keystroke}});
    }

    void Typed(const char* utf8, PcKey k) { Typed(Cp866Characters(utf8), k); }

    // Typed characters: the first one is the press of key k; more (from an input method)
    // follow as keystrokes of no key.
    void Typed(const std::vector<uint8_t>& text, PcKey k) {
        for (size_t i = 0; i < text.size(); ++i) {
            const KeyEvent ev = i == 0 ? KeyEvent{true, k.scan, k.extended, (k.scan << 8) | text[i]}
                                       : KeyEvent{true, 0, false, text[i]};
            if (ev.scan != 0 || ev.keystroke >= 0) pending_.push_back({false, ev});
        }
    }

    void KeyUp(const SDL_KeyboardEvent& e) {
        const SDL_Scancode sc = e.keysym.scancode;
        if (takenByWindow_.erase(sc) > 0) return;
        const PcKey k = PcKeyOf(sc);
        if (k.scan != 0) pending_.push_back({false, {false, k.scan, k.extended, -1}});
    }

    // The window's own keys reach no program, their release neither, nor what they type.
    void TakenByWindow(SDL_Scancode sc) {
        takenByWindow_.insert(sc);
        SDL_Event next;
        if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
            next.type == SDL_TEXTINPUT)
            SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    }

    void ToggleFullscreen() {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        windowChanged_ = true;
    }

    // Saved in the current directory as rasterlab-<program>-<n>.png, the first n not taken, in
    // the form of the headless snapshots (text mode: the lines as a .txt beside it).
    void Screenshot(const Screen& s) {
        namespace fs = std::filesystem;
        std::string base;
        std::error_code error;
        do {
            base = "rasterlab-" + name_ + "-" + std::to_string(++screenshots_);
        } while (fs::exists(base + ".png", error) || fs::exists(base + ".txt", error));
        const std::string where = (fs::current_path(error) / base).string();
        if (!WritePng(base + ".png", Render(s))) {
            Notice("cannot save the screenshot " + where + ".png");
            return;
        }
        if (s.mode == Mode::Text80x25) {
            std::ofstream txt(base + ".txt", std::ios::binary);
            for (const std::string& line : TextLines(s)) txt << line << "\n";
            if (!txt) Notice("cannot save the screenshot's text " + where + ".txt");
        }
        Notice("screenshot saved: " + where + ".png");
    }

    // --- Time -------------------------------------------------------------------------------

    void UpdateRefreshRate() {
        SDL_DisplayMode mode{};
        int rate = UnknownRefreshRate;
        const int display = SDL_GetWindowDisplayIndex(window_);
        if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
            rate = mode.refresh_rate;
        rate = std::min(rate, MostPresentsPerSecond);
        period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(1'000'000'000 / rate));
    }

    Clock::time_point StepTime(int64_t step) const {
        return firstStep_ + std::chrono::duration_cast<Clock::duration>(
                                std::chrono::nanoseconds(step * 1'000'000'000 / StepsPerSecond));
    }

    // Sleeps until `until` (or, with forEvent, until a key event or screenshot waits),
    // taking the window's events and keeping the picture up to date meanwhile. Returns early
    // when the program is to end.
    void WaitUntil(Clock::time_point until, const Screen& s, bool forEvent) {
        for (;;) {
            PresentIfDue(s);
            if ((forEvent && !pending_.empty()) || Ended()) return;
            const Clock::time_point now = Clock::now();
            if (now >= until) return;
            const Clock::time_point wake = std::min({until, NextPresent(s, now), now + LongestSleep});
            if (wake - now >= milliseconds(1)) SleepUntil(wake);
            else if (wake > now) std::this_thread::sleep_until(wake);
        }
    }

    // Sleeps until wake or until the window is sent something, and takes it. On X11 the sleep is
    // on the connection's socket: SDL's own wait would, when an event comes, post the window a
    // wake-up message through a second connection, and should the window be gone by the time
    // the server delivers it, the X error ends the process.
    void SleepUntil(Clock::time_point wake) {
        const int ms = int(std::chrono::duration_cast<milliseconds>(wake - Clock::now()).count());
        if (x11_.socket < 0) {
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, ms)) Take(e);
            Pump();   // the rest of what came with it
            return;
        }
        if (Pump() > 0 || EventsAlreadyRead(x11_)) return;
        pollfd socket{x11_.socket, POLLIN, 0};
        poll(&socket, 1, ms);   // a signal ends it early
        Pump();
    }

    // --- Presentation -----------------------------------------------------------------------

    bool CursorShown() const {
        return ((Clock::now() - start_) / CursorBlinkHalf) % 2 == 0;
    }

    // Whether the window shows less than the screen holds.
    bool Stale(const Screen& s) const {
        if (!shown_ || windowChanged_ || s.changes != shownChanges_ || s.mode != shownMode_) return true;
        return s.mode == Mode::Text80x25 && CursorShown() != shownCursor_;
    }

    // When the picture must next be presented: presents keep one refresh apart.
    Clock::time_point NextPresent(const Screen& s, Clock::time_point now) const {
        if (Stale(s)) return std::max(now, lastPresent_ + period_);
        if (s.mode == Mode::Text80x25) {
            const auto sinceStart = now - start_;
            return start_ + (sinceStart / CursorBlinkHalf + 1) * CursorBlinkHalf;
        }
        return Clock::time_point::max();
    }

    void PresentIfDue(const Screen& s) {
        if (Stale(s) && Clock::now() >= lastPresent_ + period_) Present(s);
    }

    void Present(const Screen& s) {
        const bool cursor = s.mode == Mode::Text80x25 && CursorShown();
        Image img = Render(s, cursor);
        const bool painted = Paint(img);
        shown_ = true;
        windowChanged_ = !painted;   // what could not be painted now is painted whole next time
        shownChanges_ = s.changes;
        shownMode_ = s.mode;
        shownCursor_ = cursor;
        if (painted) shownImage_ = std::move(img);
        lastPresent_ = Clock::now();
    }

    // Puts the picture on the window; false when the window has no memory to show it in now.
    bool Paint(const Image& img) {
        SDL_Surface* window = SDL_GetWindowSurface(window_);
        if (!window || img.width <= 0 || img.height <= 0 || img.index.size() != size_t(img.width) * size_t(img.height))
            return false;
        // The scaling writes 32-bit pixels; a window of another depth gets them converted.
        SDL_Surface* target = window;
        if (window->format->BytesPerPixel != 4) {
            if (!staging_ || staging_->w != window->w || staging_->h != window->h) {
                SDL_FreeSurface(staging_);
                staging_ = SDL_CreateRGBSurfaceWithFormat(0, window->w, window->h, 32, SDL_PIXELFORMAT_XRGB8888);
                windowChanged_ = true;
            }
            if (!staging_) return false;
            target = staging_;
        }
        const bool whole = windowChanged_ || window->w != paintedWidth_ || window->h != paintedHeight_ ||
                           img.width != shownImage_.width || img.height != shownImage_.height ||
                           !SamePalette(img.palette, shownImage_.palette);
        std::optional<SDL_Rect> changed = Scale(img, *target, whole);
        if (!changed) return false;
        if (target != window) SDL_BlitSurface(target, &*changed, window, &*changed);
        if (whole) SDL_UpdateWindowSurface(window_);
        else if (changed->h > 0) SDL_UpdateWindowSurfaceRects(window_, &*changed, 1);
        paintedWidth_ = window->w;
        paintedHeight_ = window->h;
        return true;
    }

    static bool SamePalette(const std::vector<Rgb8>& a, const std::vector<Rgb8>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](Rgb8 x, Rgb8 y) { return x.r == y.r && x.g == y.g && x.b == y.b; });
    }

    // Scales the picture into a 32-bit surface of the window's size, black around it. Unless
    // whole, only the rows that differ from the picture shown last. Returns the area written.
    std::optional<SDL_Rect> Scale(const Image& img, SDL_Surface& surface, bool whole) const {
        if (whole) SDL_FillRect(&surface, nullptr, SDL_MapRGB(surface.format, 0, 0, 0));
        if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) return std::nullopt;
        uint32_t colours[256] = {};
        for (size_t i = 0; i < img.palette.size() && i < 256; ++i)
            colours[i] = SDL_MapRGB(surface.format, img.palette[i].r, img.palette[i].g, img.palette[i].b);
        const PixelRect rows = ScalePicture(img, whole ? nullptr : &shownImage_, colours,
                                            {static_cast<uint8_t*>(surface.pixels), surface.pitch},
                                            PictureRect(surface.w, surface.h, img.width));
        if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
        if (whole) return SDL_Rect{0, 0, surface.w, surface.h};
        return SDL_Rect{rows.x, rows.y, rows.w, rows.h};
    }

    std::string name_;
    SDL_Window* window_;
    X11Connection x11_;
    SDL_Surface* staging_ = nullptr;   // 32-bit pixels for a window of another depth

    std::deque<Pending> pending_;
    std::set<SDL_Scancode> takenByWindow_;
    bool closed_ = false;
    int screenshots_ = 0;

    bool lastLookFoundNothing_ = false;   // the last look was a poll that found no key
    uint64_t changesAtLastPass_ = 0;
    Clock::time_point lastPassEnd_;
    int idlePolls_ = 0;

    Clock::time_point start_;
    Clock::duration period_{};        // one display refresh
    Clock::time_point lastPresent_;
    Clock::time_point lastPump_;
    Clock::time_point firstStep_;     // when the viewer's steps began to be counted
    int64_t steps_ = 0;               // and how many have begun since

    bool shown_ = false;              // something of the screen has been presented
    bool windowChanged_ = false;      // resized, exposed, fullscreen: present again
    uint64_t shownChanges_ = 0;
    Mode shownMode_ = Mode::Text80x25;
    bool shownCursor_ = false;
    Image shownImage_;                // the picture as last presented
    int paintedWidth_ = 0;            // the window's size then
    int paintedHeight_ = 0;
};

bool HasDisplay() {
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        if (v && *v) return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<Frontend> MakeWindow(const std::string& title, std::string& whyNot) {
    // Without a desktop SDL would reach for the console's framebuffer; a window needs one.
    if (!HasDisplay()) {
        whyNot = "no display to open a window on (DISPLAY is not set)";
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The runner catches the stop signals; SDL is not to turn them into a quit of its own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot = SDL_GetError();
        return nullptr;
    }
    // The picture is scaled on the CPU into the window's memory: on X11 that memory is shared
    // with the X server, with no GL driver loaded for it.
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Twice the 640x480 picture where the desktop has room for it, or more on a large one.
    SDL_Rect desk{0, 0, 640, 480};
    SDL_GetDisplayUsableBounds(0, &desk);
    const int scale = std::max(1, std::min((desk.w - 32) / 640, (desk.h - 64) / 480));
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          640 * scale, 480 * scale,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        whyNot = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, 320, 240);
    if (!SDL_GetWindowSurface(window)) {
        whyNot = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::make_unique<Window>(title, window);
}

}  // namespace pc
