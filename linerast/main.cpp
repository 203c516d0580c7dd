#include "boundary/machine.h"
#include "program.h"

int main(int argc, char** argv) {
    return pc::RunProgram({"linerast", linerast::Help}, argc, argv, &linerast::Program);
}
