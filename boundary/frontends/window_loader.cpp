// Loads the window's module from where the build puts it beside the program: found through the
// program's own file, never through a path from the environment.
#include <climits>
#include <dlfcn.h>
#include <unistd.h>

#include "boundary/frontends/window_module.h"

namespace pc {

namespace {

// The folder of this program's executable, with its last slash; empty when unknown.
std::string ProgramFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
    if (n <= 0 || size_t(n) >= sizeof path) return "";
    const std::string exe(path, size_t(n));
    return exe.substr(0, exe.rfind('/') + 1);
}

}  // namespace

std::unique_ptr<Frontend> LoadWindow(const std::string& title, std::string& whyNot, int64_t slowSpeed) {
    whyNot = NoDisplayNamed();
    if (!whyNot.empty()) return nullptr;
    const std::string folder = ProgramFolder();
    if (folder.empty()) {
        whyNot = "the window cannot be loaded: where this program is cannot be read from /proc/self/exe";
        return nullptr;
    }
    const std::string module = folder + RASTERLAB_WINDOW_MODULE;
    // Kept loaded to the end: the window's code runs until the program exits.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        whyNot = std::string("the window cannot be loaded (") + dlerror() + ")";
        return nullptr;
    }
    auto* open = reinterpret_cast<OpenWindowEntry*>(dlsym(handle, OpenWindowName));
    if (!open) {
        whyNot = "the window cannot be loaded: " + module + " has no " + OpenWindowName;
        return nullptr;
    }
    return std::unique_ptr<Frontend>(open(title, whyNot, slowSpeed));
}

}  // namespace pc
