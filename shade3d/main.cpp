/*
 * Runs the viewer through the common runner and returns its exit code.
 */
#include "boundary/run/program.h"
#include "shade3d/program.h"

int main(int argc, char** argv) { return pc::RunProgram(shade3d::Info, argc, argv, &shade3d::Program); }
