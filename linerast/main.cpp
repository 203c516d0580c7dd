/*
 * Hands the program's body, help and exit codes to the shared runner.
 */
#include "boundary/run/program.h"
#include "linerast/program.h"

int main(int argc, char** argv) { return pc::RunProgram(linerast::Info, argc, argv, &linerast::Program); }
