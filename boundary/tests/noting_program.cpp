// A program of the tests' own whose drawing makes notes: after a key, six pixels, each after a
// note of its own, then the last one set again; then the notes end and it waits for a key. The inspector's
// tests run it in the window and read what the view shows against its trace.
#include <cstdint>

#include "boundary/pc/console.h"
#include "boundary/pc/graph.h"
#include "boundary/pc/note.h"
#include "boundary/run/program.h"

namespace {

constexpr int16_t Pixels = 6;

void Body() {
    pc::StartGraphicsOrExit();
    pc::ReadKey();
    for (int16_t i = 1; i <= Pixels; ++i) {
        pc::MakeNote("Test step", {{"i", i}, {"x", i * 10}, {"y", i * 5}, {"half", i / 2.0}, {"even", i % 2 == 0}});
        pc::PutPixel(int16_t(i * 10), int16_t(i * 5), 15);
    }
    pc::MakeNote("Test again", {{"x", Pixels * 10}, {"y", Pixels * 5}});
    pc::PutPixel(Pixels * 10, Pixels * 5, 15);
    pc::EndNotes();
    pc::ReadKey();
    pc::CloseGraph();
}

constexpr pc::ProgramInfo Info{"noting", "noting: a test program whose drawing makes notes", {}, true};

}  // namespace

int main(int argc, char** argv) { return pc::RunProgram(Info, argc, argv, &Body); }
