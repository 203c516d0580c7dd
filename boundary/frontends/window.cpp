#include "boundary/frontends/window.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>

#include <SDL_syswm.h>

#include "boundary/formats/snapshot.h"
#include "boundary/frontends/slow_motion.h"
#include "boundary/frontends/step_notes.h"
#include "boundary/frontends/window_keys.h"
#include "boundary/frontends/window_magnifier.h"
#include "boundary/frontends/window_module.h"
#include "boundary/frontends/window_pacing.h"
#include "boundary/frontends/window_picture.h"
#include "boundary/frontends/window_scaler.h"
#include "boundary/pc/machine.h"
#include "boundary/pc/note.h"
#include "boundary/pc/stop.h"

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
// The text cursor blinks as the VGA's does: 8 frames of its 70 Hz on, 8 off.
constexpr microseconds CursorBlinkHalf{8 * 1'000'000 / 70};
// A wait wakes this often at least, whatever it waits for: text that an input method hands
// over comes without waking it, nor does a stop signal that another thread took.
constexpr milliseconds LongestSleep{100};

// The exit code of a program whose graphics did not start; no run-time error has that number.
constexpr int GraphicsFailed = 1;

// The key that saves a screenshot: no program reads it.
constexpr SDL_Scancode ScreenshotKey = SDL_SCANCODE_F12;
// With Alt, the keys of the teaching view: the magnifier, the inspector, restarting the run and
// slow motion's.
constexpr SDL_Scancode MagnifierKey = SDL_SCANCODE_M;
constexpr SDL_Scancode InspectorKey = SDL_SCANCODE_I;
constexpr SDL_Scancode RestartKey = SDL_SCANCODE_R;
// What the title says when slow motion is turned on after the program has drawn.
constexpr const char* RestartOffer = "Alt+R restarts from the first pixel";

std::optional<slow::ViewKey> SlowMotionKey(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_S: return slow::ViewKey::SlowMotion;
        case SDL_SCANCODE_UP: return slow::ViewKey::Faster;
        case SDL_SCANCODE_DOWN: return slow::ViewKey::Slower;
        case SDL_SCANCODE_P: return slow::ViewKey::Pause;
        case SDL_SCANCODE_N: return slow::ViewKey::NextStep;
        default: return std::nullopt;
    }
}

// The X connection under a window on X11 (socket -1 elsewhere), and whether Xlib holds events
// it has already read from the socket, which a sleep on the socket would not see.
struct X11Connection {
    int socket = -1;
    Display* display = nullptr;
    ::Window window = 0;
};

X11Connection X11ConnectionOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return {ConnectionNumber(info.info.x11.display), info.info.x11.display, info.info.x11.window};
}

bool EventsAlreadyRead(const X11Connection& x) { return x.display && QLength(x.display) > 0; }

// The end of the window's X connection, or of the window on it, from outside the program: the
// X server ended, the window's client was killed (xkill), another client destroyed the window.
// Xlib's own handlers print their messages and exit with 1, closing no file. A window destroyed
// makes requests about it fail, which is harmless: its handler returns and the window ends the
// run at its next look, as a closed window does. A broken connection is not: what Xlib returns
// after it is garbage that SDL would take for events. So while the program runs, the loss of
// the window's connection ends it there with a ProgramExit, its files closed; SDL is called no
// more. At any other time, and for the second connection SDL keeps of its own, the run ends at
// once.
struct XWindowEnd {
    std::string name;            // the program's
    Display* display = nullptr;  // the window's connection
    ::Window window = 0;         // the window on the server
    std::string what;            // what happened to them; empty while they last
    bool said = false;
    bool programRuns = false;  // a ProgramExit is caught: from Starting to the window's end
};

XWindowEnd xEnd;  // where Xlib's handlers, plain functions, find it
XErrorHandler sdlXErrorHandler = nullptr;
bool inXErrorHandler = false;

constexpr const char* ConnectionLost = "the connection to the display was lost";

void SayXWindowEnded() {
    if (std::exchange(xEnd.said, true)) return;
    std::fprintf(stderr, "%s: %s (exit code 255)\n", xEnd.name.c_str(), xEnd.what.c_str());
    std::fflush(stderr);
}

int OnXConnectionBroken(Display* display) {
    if (display == xEnd.display) return 0;  // its exit handler follows, and returns
    xEnd.what = ConnectionLost;
    SayXWindowEnded();
    _exit(255);
}

void OnWindowConnectionLost(Display*, void*) {
    xEnd.what = ConnectionLost;
    SayXWindowEnded();
    if (xEnd.programRuns) throw ProgramExit{255};
    _exit(255);
}

// A request about the window once it is gone fails; any other error goes on to SDL's handler.
// SDL started again after an earlier window chains to this one in turn: the chain is followed
// once round only.
int OnXError(Display* display, XErrorEvent* e) {
    const bool gone = e->error_code == BadWindow || e->error_code == BadDrawable;
    if (display == xEnd.display && e->resourceid == xEnd.window && gone) {
        if (xEnd.what.empty()) xEnd.what = "the window was destroyed";
        return 0;
    }
    if (!sdlXErrorHandler || std::exchange(inXErrorHandler, true)) return 0;
    const int answer = sdlXErrorHandler(display, e);
    inXErrorHandler = false;
    return answer;
}

// From the start of SDL's video on X11: until the window is there, a broken connection ends the
// run at once.
void WatchXConnections(const std::string& name) {
    xEnd = XWindowEnd{};
    xEnd.name = name;
    XSetIOErrorHandler(OnXConnectionBroken);
}

void WatchWindow(const X11Connection& x) {
    if (!x.display) return;
    xEnd.display = x.display;
    xEnd.window = x.window;
    XSetIOErrorExitHandler(x.display, OnWindowConnectionLost, nullptr);
    if (const XErrorHandler previous = XSetErrorHandler(OnXError); previous != OnXError) sdlXErrorHandler = previous;
}

// What waits for the program's next look: a key event, or a screenshot the user asked for,
// taken at that look so that it shows what the program had done before the key came. While
// slow motion holds the program, a screenshot is taken at once: it shows what the window does.
struct Pending {
    bool screenshot = false;
    KeyEvent key{};
};

// The SDL window and the video subsystem opened for it, closed together.
class OpenWindow {
public:
    explicit OpenWindow(SDL_Window* window) : window_(window) {}
    // SDL waits for the X server to take the window down, for ever when the connection or the
    // window is gone: the end of the process takes it down then. A loss while it goes ends the
    // run at once.
    ~OpenWindow() {
        if (!xEnd.what.empty()) return;
        xEnd.display = nullptr;
        xEnd.programRuns = false;
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    OpenWindow(const OpenWindow&) = delete;
    OpenWindow& operator=(const OpenWindow&) = delete;
    SDL_Window* Get() const { return window_; }

private:
    SDL_Window* window_;
};

// What a wait waits for besides its time: a key event (or screenshot) for the program, or a key
// of the teaching view.
enum class Wake { AtTime, OnKeyEvent, OnViewKey };

// What the window shows of the screen: its state when presented last.
struct Shown {
    bool any = false;  // whether anything has been presented yet
    uint64_t changes = 0;
    Mode mode = Mode::Text80x25;
    bool cursor = false;
};

class Window final : public Frontend, private ScreenWatch {
public:
    Window(std::string name, SDL_Window* window, int64_t slowSpeed)
        : name_(std::move(name)), window_(window), picture_(window), x11_(X11ConnectionOf(window)),
          start_(Clock::now()) {
        if (slowSpeed > 0) {
            slow_.Toggle();
            slow_.SetSpeed(slowSpeed);
        }
        UpdateRefreshRate();
        lastPresent_ = lastPump_ = start_;
        idle_.PassEnded(start_);
        picture_.Clear();
    }
    ~Window() override { StopListening(&inspector_); }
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
                    idle_.Looked(false);
                    return p.key;
                }
                Screenshot(s);
            }
            if (why != Look::Wait) {
                idle_.Looked(why == Look::Poll);
                return std::nullopt;
            }
            WaitUntil(Clock::time_point::max(), s, Wake::OnKeyEvent);
            ExitIfClosed();
        }
    }

    void PassTime(uint32_t ms, const Screen& s) override {
        const Clock::time_point now = Clock::now();
        // A program that only polls for a key sleeps until a key comes instead of waking every
        // millisecond.
        if (idle_.PassBegins(now, ms, s.changes)) WaitUntil(now + LongestSleep, s, Wake::OnKeyEvent);
        else WaitUntil(now + milliseconds(ms), s, Wake::AtTime);
        ExitIfClosed();
        idle_.PassEnded(Clock::now());
    }

    // One viewer step has ended: it is shown when the display is due for a picture, and the next
    // step begins on time. The steps keep to real time, counted from the first one.
    void Frame(const Screen& s) override {
        Pump();
        ExitIfClosed();
        PresentIfDue(s);
        WaitUntil(steps_.Begin(Clock::now()), s, Wake::AtTime);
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
    // the run with 255. Graphics that did not start are said on stderr too, as a run-time
    // error's report is.
    void Ending(const Screen& s, int exitCode) override {
        if (Ended()) return;
        Present(s);
        const bool awaits = exitCode != 0 && exitCode != 255;
        // Keys typed before the end are dropped before it is said, so that a key sent by whoever
        // read the line counts.
        if (awaits) DropKeysTypedSoFar();
        if (exitCode == GraphicsFailed) Notice(name_ + ": the graphics start-up failed (exit code 1)");
        if (awaits) AwaitDismissal(s);
    }

    void Starting() override {
        xEnd.programRuns = true;
        WatchWhileSlow();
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
    // Closing the window, Ctrl+Break, a stop signal or the display's connection lost end the
    // program at once, with 255.
    bool Ended() const { return closed_ || !xEnd.what.empty() || StopSignal() != 0; }
    void ExitIfClosed() {
        ExitIfStopped();
        if (closed_) throw ProgramExit{255};
        if (restart_) Restart();
    }

    // Alt+R: the program starts again from its first line on a fresh machine, in this window;
    // the view stays as it is (slow motion, its speed, the magnifier). Keys typed for the run
    // that ends reach no program.
    [[noreturn]] void Restart() {
        restart_ = false;
        restartOffered_ = false;
        std::erase_if(pending_, [](const Pending& p) { return !p.screenshot; });
        start_ = Clock::now();
        idle_ = {};
        idle_.PassEnded(start_);
        steps_ = {};
        inspector_.Reset();
        shown_ = {};
        windowChanged_ = true;
        throw RestartRun{};
    }
    void ExitIfStopped() {
        if (!xEnd.what.empty()) {
            SayXWindowEnded();
            throw ProgramExit{255};
        }
        if (StopSignal() == 0) return;
        Notice(name_ + ": " + StopNotice());
        throw ProgramExit{255};
    }

    void DropKeysTypedSoFar() {
        Pump();
        std::erase_if(pending_, [](const Pending& p) { return !p.screenshot; });
    }
    void AwaitDismissal(const Screen& s) {
        while (!closed_) {
            WaitUntil(Clock::time_point::max(), s, Wake::OnKeyEvent);
            ExitIfStopped();
            if (restart_) Restart();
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
                if (e.window.event == SDL_WINDOWEVENT_LEAVE) pointer_.reset();
                windowChanged_ = true;
                break;
            case SDL_MOUSEMOTION:
                pointer_ = lens::Point{e.motion.x, e.motion.y};
                windowChanged_ = windowChanged_ || magnifier_;
                break;
            case SDL_KEYDOWN: KeyDown(e.key); break;
            case SDL_KEYUP: KeyUp(e.key); break;
            case SDL_TEXTINPUT: Queue(PressEvents(SDL_SCANCODE_UNKNOWN, 0, e.text.text)); break;
            default: break;
        }
    }

    // The text a key press types comes as the event right after the press; the two make one
    // key event, so that the keystroke arrives with its key-down.
    std::string TextOfPress() {
        SDL_Event next;
        if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 || next.type != SDL_TEXTINPUT)
            return {};
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
        return next.text.text;
    }

    void KeyDown(const SDL_KeyboardEvent& e) {
        const SDL_Scancode sc = e.keysym.scancode;
        if (sc == SDL_SCANCODE_PAUSE && (e.keysym.mod & KMOD_CTRL)) {  // Ctrl+Break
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
        if ((e.keysym.mod & KMOD_ALT) && ViewKey(sc, e.repeat)) {
            TakenByWindow(sc);
            return;
        }
        if (sc == ScreenshotKey) {
            if (!e.repeat) pending_.push_back({true, {}});
            viewKeyPressed_ = true;
            TakenByWindow(sc);
            return;
        }
        Queue(PressEvents(sc, e.keysym.mod, TextOfPress()));
    }

    // The teaching view's keys, with Alt: whether sc is one. Those that switch something
    // ignore the key's repeats.
    bool ViewKey(SDL_Scancode sc, bool repeat) {
        if (sc == MagnifierKey) {
            if (!repeat) magnifier_ = !magnifier_;
        } else if (sc == InspectorKey) {
            if (!repeat) inspecting_ = !inspecting_;
        } else if (sc == RestartKey) {
            restart_ = restart_ || !repeat;
        } else if (const std::optional<slow::ViewKey> k = SlowMotionKey(sc)) {
            const bool wasOn = slow_.On();
            if (!repeat || slow::Repeats(*k)) slow_.Press(*k);
            if (slow_.On() && !wasOn) restartOffered_ = HasDrawn(TheScreen());
            if (!slow_.On()) restartOffered_ = false;
        } else {
            return false;
        }
        WatchWhileSlow();
        viewKeyPressed_ = true;
        windowChanged_ = true;
        return true;
    }

    void Queue(const std::vector<KeyEvent>& events) {
        for (const KeyEvent& ev : events) pending_.push_back({false, ev});
    }

    void KeyUp(const SDL_KeyboardEvent& e) {
        const SDL_Scancode sc = e.keysym.scancode;
        if (takenByWindow_.erase(sc) > 0) return;
        if (const std::optional<KeyEvent> ev = ReleaseEvent(sc)) pending_.push_back({false, *ev});
    }

    // The window's own keys reach no program, their release neither, nor what they type.
    void TakenByWindow(SDL_Scancode sc) {
        takenByWindow_.insert(sc);
        SDL_Event next;
        if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && next.type == SDL_TEXTINPUT)
            SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    }

    void ToggleFullscreen() {
        const bool full = (SDL_GetWindowFlags(window_.Get()) & SDL_WINDOW_FULLSCREEN) != 0;
        SDL_SetWindowFullscreen(window_.Get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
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
        bool pictureSaved = true;
        for (const UnwrittenFile& file : WriteSnapshot(base, s)) {
            const bool picture = file.path.ends_with(".png");
            pictureSaved = pictureSaved && !picture;
            Notice(picture ? "cannot save the screenshot " + where + ".png"
                           : "cannot save the screenshot's text " + where + ".txt");
        }
        if (pictureSaved) Notice("screenshot saved: " + where + ".png");
    }

    // --- Time -------------------------------------------------------------------------------

    void UpdateRefreshRate() {
        SDL_DisplayMode mode{};
        int rate = UnknownRefreshRate;
        const int display = SDL_GetWindowDisplayIndex(window_.Get());
        if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
            rate = mode.refresh_rate;
        rate = std::min(rate, MostPresentsPerSecond);
        period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(1'000'000'000 / rate));
    }

    // Sleeps until `until` or what wake names comes, taking the window's events and keeping the
    // picture up to date meanwhile. Returns early when the program is to end.
    void WaitUntil(Clock::time_point until, const Screen& s, Wake wake) {
        for (;;) {
            PresentIfDue(s);
            if (wake == Wake::OnKeyEvent && !pending_.empty()) return;
            if ((wake == Wake::OnViewKey && viewKeyPressed_) || Ended() || restart_) return;
            const Clock::time_point now = Clock::now();
            if (now >= until) return;
            const Clock::time_point next = std::min({until, NextPresent(s, now), now + LongestSleep});
            if (next - now >= milliseconds(1)) SleepUntil(next);
            else if (next > now) std::this_thread::sleep_until(next);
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
            Pump();  // the rest of what came with it
            return;
        }
        if (Pump() > 0 || EventsAlreadyRead(x11_)) return;
        pollfd socket{x11_.socket, POLLIN, 0};
        poll(&socket, 1, ms);  // a signal ends it early
        Pump();
    }

    // --- Presentation -----------------------------------------------------------------------

    bool CursorShown() const { return ((Clock::now() - start_) / CursorBlinkHalf) % 2 == 0; }

    // Whether the window shows less than the screen holds.
    bool Stale(const Screen& s) const {
        if (!shown_.any || windowChanged_ || s.changes != shown_.changes || s.mode != shown_.mode) return true;
        return s.mode == Mode::Text80x25 && CursorShown() != shown_.cursor;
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
        Image picture = Render(s, cursor);
        const std::optional<band::View> view = ViewShown() ? std::optional(InspectorView()) : std::nullopt;
        const std::optional<lens::Placed> lens = LensOver(picture);
        const bool painted = picture_.Paint(std::move(picture), windowChanged_, lens ? &*lens : nullptr,
                                            view ? &*view : nullptr);
        shown_ = {true, s.changes, s.mode, cursor};
        windowChanged_ = !painted;  // what could not be painted now is painted whole next time
        lastPresent_ = Clock::now();
    }

    // The magnifier's lens over the picture by the pointer, with its readout in the title too;
    // none while the pointer is off the picture.
    std::optional<lens::Placed> LensOver(const Image& picture) {
        SDL_Surface* surface = magnifier_ && pointer_ ? SDL_GetWindowSurface(window_.Get()) : nullptr;
        if (!surface) {
            SetTitle({});
            return std::nullopt;
        }
        int w = 0, h = 0;
        SDL_GetWindowSize(window_.Get(), &w, &h);
        const lens::Point at{pointer_->x * surface->w / std::max(1, w), pointer_->y * surface->h / std::max(1, h)};
        const std::optional<lens::Point> pixel = lens::PicturePixelAt(
            picture, band::PictureRoom(surface->w, surface->h, ViewShown()), at);
        if (!pixel) {
            SetTitle({});
            return std::nullopt;
        }
        SetTitle(lens::Text(*lens::ReadoutAt(picture, pixel->x, pixel->y)));
        return lens::Placed{lens::Draw(picture, *pixel, LastStepPixel()), lens::Place(surface->w, surface->h, at)};
    }

    // --- The inspector -----------------------------------------------------------------------

    // The band and the outline show while slow motion or the inspector is on.
    bool ViewShown() const { return slow_.On() || inspecting_; }

    std::optional<lens::Point> LastStepPixel() const {
        if (!ViewShown() || !inspector_.LastStepWasPixel()) return std::nullopt;
        return lens::Point{inspector_.LastPixel()->x, inspector_.LastPixel()->y};
    }

    band::View InspectorView() const { return {inspector_.Lines(), inspector_.CurrentLine(), LastStepPixel()}; }

    // What the title says of the inspector while it is on: the last step and the note in force.
    std::string TitleNote() const {
        if (!inspecting_) return {};
        const std::string note = inspector_.Current();
        return inspector_.LastStepLine() + "  " + (note.empty() ? "no note in force" : note);
    }

    // Whether the program has drawn in a graphics mode: slow motion turned on then comes too
    // late for what is on the screen.
    static bool HasDrawn(const Screen& s) { return s.mode != Mode::Text80x25 && s.changes > 0; }

    // The program's name, the state of slow motion, the offer of a restart and the magnifier's
    // readout.
    void SetTitle(const std::string& readout) {
        std::string title = name_;
        for (const std::string& part :
             {slow_.State(), std::string(restartOffered_ ? RestartOffer : ""), TitleNote(), readout})
            if (!part.empty()) title += "  " + part;
        if (title == title_) return;
        SDL_SetWindowTitle(window_.Get(), title.c_str());
        title_ = title;
    }

    // --- Slow motion -------------------------------------------------------------------------

    // The window watches the screen and hears the notes while slow motion or the inspector is
    // on, and only then.
    void WatchWhileSlow() { inspect::WatchRun(*this, inspector_, ViewShown()); }

    // Each pixel written and each other step holds the program until slow motion lets it go;
    // holds too short to sleep add up until one is not.
    void PixelWritten(const Screen& s, int x, int y, uint8_t was) override {
        inspector_.PixelWritten(s, x, y, was);
        HoldStep(s);
    }
    void Stepped(const Screen& s, Change) override {
        inspector_.Stepped();
        HoldStep(s);
    }
    void Waiting(const Screen&, uint32_t) override {}

    void HoldStep(const Screen& s) {
        Clock::time_point until = slow_.Step(Clock::now());
        while (until - Clock::now() >= milliseconds(1)) {
            viewKeyPressed_ = false;
            WaitUntil(until, s, Wake::OnViewKey);
            ExitIfClosed();
            TakeScreenshots(s);
            if (viewKeyPressed_) until = slow_.Again(Clock::now());
        }
    }

    // The screenshots asked for since the program last looked; its key events stay queued.
    void TakeScreenshots(const Screen& s) {
        const size_t asked = size_t(
            std::count_if(pending_.begin(), pending_.end(), [](const Pending& p) { return p.screenshot; }));
        std::erase_if(pending_, [](const Pending& p) { return p.screenshot; });
        for (size_t i = 0; i < asked; ++i) Screenshot(s);
    }

    std::string name_;
    std::string title_ = name_;
    OpenWindow window_;
    WindowPicture picture_;
    X11Connection x11_;

    std::deque<Pending> pending_;
    std::set<SDL_Scancode> takenByWindow_;
    bool closed_ = false;
    int screenshots_ = 0;

    pacing::IdlePolling idle_;

    Clock::time_point start_;
    Clock::duration period_{};  // one display refresh
    Clock::time_point lastPresent_;
    Clock::time_point lastPump_;
    pacing::ViewerSteps steps_;

    Shown shown_;
    bool windowChanged_ = false;  // resized, exposed, fullscreen: present again
    bool magnifier_ = false;
    bool inspecting_ = false;  // Alt+I
    inspect::Inspector inspector_;
    slow::SlowMotion slow_;
    bool restart_ = false;                // Alt+R pressed: the run starts again at the next look
    bool restartOffered_ = false;         // the title offers it
    bool viewKeyPressed_ = false;         // since a step's hold began
    std::optional<lens::Point> pointer_;  // in window coordinates, while over the window
};

std::string Setting(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

struct VideoDrivers {
    std::string drivers;  // as SDL_VIDEODRIVER takes them, a list by commas
    std::string where;    // the settings that named them, for a message
};

// The video drivers that show a window, for the displays the environment names, in SDL's own
// order: left to itself SDL would go on to one that draws nowhere (offscreen) and wait unseen.
VideoDrivers WindowDrivers() {
    VideoDrivers v;
    const std::pair<const char*, const char*> displays[] = {{"DISPLAY", "x11"}, {"WAYLAND_DISPLAY", "wayland"}};
    for (const auto& [setting, driver] : displays) {
        const std::string value = Setting(setting);
        if (value.empty()) continue;
        v.drivers += (v.drivers.empty() ? "" : ",") + std::string(driver);
        v.where += (v.where.empty() ? "" : " nor ") + std::string(setting) + "=" + value;
    }
    return v;
}

// Why SDL's video did not start, in the user's terms.
std::string VideoFailure(const std::string& userDriver, const VideoDrivers& chosen) {
    if (!userDriver.empty())
        return "the video driver SDL_VIDEODRIVER=" + userDriver + " did not start (" + SDL_GetError() + ")";
    if (chosen.drivers.empty()) return NoDisplayNamed();
    return "cannot open a window on " + chosen.where + " (" + SDL_GetError() + ")";
}

}  // namespace

std::unique_ptr<Frontend> MakeWindow(const std::string& title, std::string& whyNot, int64_t slowSpeed) {
    // A driver the user sets in SDL_VIDEODRIVER is taken as it is.
    const std::string userDriver = Setting("SDL_VIDEODRIVER");
    const VideoDrivers chosen = WindowDrivers();
    if (userDriver.empty() && chosen.drivers.empty()) {
        whyNot = VideoFailure(userDriver, chosen);
        return nullptr;
    }
    if (userDriver.empty()) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, chosen.drivers.c_str(), SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The runner catches the stop signals; SDL is not to turn them into a quit of its own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot = VideoFailure(userDriver, chosen);
        return nullptr;
    }
    const bool x11 = std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
    if (x11) WatchXConnections(title);
    // The picture is scaled on the CPU into the window's memory: on X11 that memory is shared
    // with the X server, with no GL driver loaded for it.
    if (x11) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Twice the 640x480 picture where the desktop has room for it, or more on a large one.
    SDL_Rect desk{0, 0, 640, 480};
    SDL_GetDisplayUsableBounds(0, &desk);
    const int scale = std::max(1, std::min((desk.w - 32) / 640, (desk.h - 64) / 480));
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * scale,
                                          480 * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        whyNot = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    WatchWindow(X11ConnectionOf(window));
    SDL_SetWindowMinimumSize(window, 320, 240);
    if (!SDL_GetWindowSurface(window)) {
        whyNot = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::make_unique<Window>(title, window, slowSpeed);
}

}  // namespace pc
