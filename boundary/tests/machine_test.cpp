// Starting a machine: every room of the emulated PC as a program finds it at its start, whatever
// the run before it left half done.
#include "boundary/pc/machine.h"

#include <gtest/gtest.h>
#include <sstream>

#include "boundary/frontends/headless.h"
#include "boundary/pc/console.h"
#include "boundary/pc/graph.h"
#include "boundary/pc/keyboard.h"
#include "boundary/pc/runtime.h"
#include "boundary/pc/vga.h"

namespace {

std::ostringstream transcript, notices;
int hookCalls = 0;

void Start(const std::string& script) { pc::StartMachine(pc::MakeHeadless({script, "", &transcript, &notices, true})); }

// A run that stops in the middle of everything: a colour set, the second part of a key and two
// keystrokes waiting, a key hook in place, a graphics result not taken, the DAC's write index
// inside a register, an input/output result pending with checking off.
void LeaveEveryRoomHalfDone() {
    Start("{Left}ab");
    pc::TextColor(14);
    ASSERT_EQ(pc::ReadKey(), 0);
    pc::LookAtKeyboard(pc::Look::Peek);
    pc::LookAtKeyboard(pc::Look::Peek);
    ASSERT_TRUE(pc::KeystrokeWaiting());
    pc::SetKeyHook([](const pc::KeyEvent&) { ++hookCalls; });
    int16_t driver = 5, mode = 0;
    pc::InitGraph(driver, mode, "");
    pc::PortOut(pc::DacWriteIndex, 7);
    pc::PortOut(pc::DacData, 1);
    pc::SetIoChecking(false);
    pc::SetIoError(pc::rte::FileNotFound);
}

TEST(Machine, AFreshOneKeepsNothingOfTheRunBefore) {
    LeaveEveryRoomHalfDone();
    hookCalls = 0;
    Start("c");

    EXPECT_EQ(pc::ReadKey(), 'c');  // not the rest of Left, nor a or b
    EXPECT_FALSE(pc::KeystrokeWaiting());
    EXPECT_EQ(hookCalls, 0);
    EXPECT_EQ(pc::GraphResult(), pc::grOk);

    for (const uint8_t value : {10, 20, 30}) pc::PortOut(pc::DacData, value);
    const pc::Rgb6 first = pc::TheScreen().dac[0];
    EXPECT_EQ(int(first.r), 10);
    EXPECT_EQ(int(first.g), 20);
    EXPECT_EQ(int(first.b), 30);

    pc::Write("x");
    EXPECT_EQ(pc::TheScreen().At(0, 0).attr, 0x07);

    EXPECT_EQ(pc::IOResult(), 0);
    EXPECT_EQ(pc::RunBody([] {
                  pc::SetIoError(pc::rte::AccessDenied);
                  pc::CheckIo();  // checking is on again
              }),
              pc::rte::AccessDenied);
}

}  // namespace
