/*
 * Hands rotate2d's Info and Program to the shared runner, whose result is the exit code.
 */
#include "boundary/run/program.h"
#include "rotate2d/program.h"

int main(int argc, char** argv) { return pc::RunProgram(rotate2d::Info, argc, argv, &rotate2d::Program); }
