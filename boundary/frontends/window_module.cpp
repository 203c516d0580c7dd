// The module's one entry: the program finds it by name once the module is loaded.
#include "boundary/frontends/window_module.h"

#include <type_traits>

#include "boundary/frontends/window.h"

extern "C" pc::Frontend* RasterlabOpenWindow(const std::string& title, std::string& whyNot, int64_t slowSpeed) {
    return pc::MakeWindow(title, whyNot, slowSpeed).release();
}

// The entry has the type the loader calls it by.
static_assert(std::is_same_v<decltype(RasterlabOpenWindow), pc::OpenWindowEntry>);
