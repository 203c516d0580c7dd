/*
 * Hands scale2d's Info and Program to the shared runner, whose result is the exit code.
 */
#include "boundary/run/program.h"
#include "scale2d/program.h"

int main(int argc, char** argv) { return pc::RunProgram(scale2d::Info, argc, argv, &scale2d::Program); }
