#include "boundary/frontends/template.h"

#include <ostream>

#include "boundary/pc/runtime.h"
#include "boundary/pc/stop.h"
#include "boundary/pc/text.h"

namespace pc {
namespace {

class Template final : public Frontend {
public:
    Template(std::ostream& transcript, std::ostream& notices) : transcript_(transcript), notices_(notices) {}

    // May open what the run shows on, now that the machine is in place (the window opens here).
    void Starting() override {}

    // Must return at most one key event, and for Look::Wait only with one: it blocks until one
    // comes (without spinning), or ends the program with ProgramExit when none ever can. A
    // Poll that finds nothing returns at once; a program that polls in a loop never ends when
    // no key can come, so that ends it here too. Peek must never end the program. Every look
    // is where a stop signal ends the run.
    std::optional<KeyEvent> LookAtKeyboard(Look why, const Screen&) override {
        ExitIfStopped();
        if (why == Look::Wait) NoKeys("waits for a key");
        if (why == Look::Poll) NoKeys("polls for a key");
        return std::nullopt;
    }

    // Must move Now() on by ms. A display that shows the run as it goes sleeps that long and
    // shows what is new meanwhile.
    void PassTime(uint32_t ms, const Screen&) override {
        ExitIfStopped();
        now_ += ms;
    }

    // Must show the screen and pace the program to the display, about 70 frames a second of
    // program time. The viewer that calls it reads only held keys: with none to give, it
    // would show frames forever.
    void Frame(const Screen&) override {
        ExitIfStopped();
        NoKeys("shows frames");
    }

    // May show what is new when it is due; must end the run on a stop signal, since a program
    // that draws without looking reaches no other member.
    void Drawing(const Screen&) override { ExitIfStopped(); }

    // The screen is final: a window keeps showing it until closed, headless writes its last
    // snapshot. Throwing ProgramExit here changes the run's exit code (a file it could not write).
    void Ending(const Screen&, int) override {}

    // False makes the graphics start-up fail as without a display; this screen is in memory.
    bool GraphicsAvailable() const override { return true; }

    // Must only grow, by what PassTime and Frame let pass.
    uint64_t Now() const override { return now_; }

    // Must show each piece as it comes, whole lines or not; it is code page 866.
    void Transcript(const std::string& cp866) override { transcript_ << ToUtf8(cp866) << std::flush; }

    // Must show the line to the user apart from the emulated console.
    void Notice(const std::string& utf8) override { notices_ << utf8 << "\n" << std::flush; }

private:
    [[noreturn]] void NoKeys(const std::string& what) {
        Notice("template: no keys come while the program " + what + " (exit code " + std::to_string(NoKeysExit) + ")");
        throw ProgramExit{NoKeysExit};
    }

    void ExitIfStopped() {
        if (StopSignal() == 0) return;
        Notice("template: " + StopNotice());
        throw ProgramExit{255};
    }

    std::ostream& transcript_;
    std::ostream& notices_;
    uint64_t now_ = 0;  // program time, milliseconds
};

}  // namespace

std::unique_ptr<Frontend> MakeTemplate(std::ostream& transcript, std::ostream& notices) {
    return std::make_unique<Template>(transcript, notices);
}

}  // namespace pc
