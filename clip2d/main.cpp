// clip2d: clipping of segments by a typed window with four-character region codes.
#include "boundary/run/program.h"
#include "clip2d/program.h"

int main(int argc, char** argv) { return pc::RunProgram(clip2d::Info, argc, argv, &clip2d::Program); }
