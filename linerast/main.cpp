#include "boundary/run/program.h"
#include "linerast/program.h"

namespace {

constexpr pc::ExitReason Exits[] = {
    {1, "the graphics start-up failed, after the five values: nothing is drawn or written"},
    {3, "path not found: a step table cannot be made (the current directory is gone)"},
    {5, "access denied: a step table cannot be made (no permission, or a directory of its name)"},
    {101, "disk write error: a step table does not fit on the disk"},
    {106, "invalid numeric format: a typed value is no whole number"},
};

}  // namespace

int main(int argc, char** argv) {
    return pc::RunProgram({"linerast", linerast::Help, Exits, true}, argc, argv, &linerast::Program);
}
