/*
 * Hands the circle program and its description to the shared runner.
 */
#include "boundary/run/program.h"
#include "circrast/program.h"

int main(int argc, char** argv) { return pc::RunProgram(circrast::Info, argc, argv, &circrast::Program); }
