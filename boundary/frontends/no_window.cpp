// A build without the window: the runner is told why there is none and goes headless.
#include "boundary/frontends/window_module.h"

namespace pc {

std::unique_ptr<Frontend> LoadWindow(const std::string&, std::string& whyNot, int64_t) {
    whyNot = "this build has no window (configured with RASTERLAB_WINDOW=OFF)";
    return nullptr;
}

}  // namespace pc
