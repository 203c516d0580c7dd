/*
 * Hands the fill to the shared runner and exits with its result.
 */
#include "boundary/run/program.h"
#include "seedfill/program.h"

int main(int argc, char** argv) { return pc::RunProgram(seedfill::Info, argc, argv, &seedfill::Program); }
