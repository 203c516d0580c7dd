// clip3d: a segment clipped by a box in space, shown from inside or from outside.
#include "boundary/run/program.h"
#include "clip3d/program.h"

int main(int argc, char** argv) { return pc::RunProgram(clip3d::Info, argc, argv, &clip3d::Program); }
