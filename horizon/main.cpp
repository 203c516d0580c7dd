/*
 * Hands the show to the runner, whose result becomes the exit code.
 */
#include "boundary/run/program.h"
#include "horizon/program.h"

int main(int argc, char** argv) { return pc::RunProgram(horizon::Info, argc, argv, &horizon::Program); }
