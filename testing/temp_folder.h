// A fresh folder for a test, under the system's temporary folder, gone with all it holds when the
// test ends; and InTempFolder, the fixture of every test that needs one.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace rasterlab {

// Named by mkdtemp, so that tests running at the same time never share one.
class TempFolder {
public:
    TempFolder() {
        std::string name = (fs::temp_directory_path() / "rasterlab-test-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder " + name);
        path_ = name;
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

}  // namespace rasterlab

// A test with a fresh folder of its own, dir. EnterDir makes it the current folder; the one
// before is current again when the test ends, before the folder goes.
struct InTempFolder : testing::Test {
    rasterlab::TempFolder folder;
    const fs::path dir = folder.Path();

    void EnterDir() {
        home_ = fs::current_path();
        fs::current_path(dir);
    }
    ~InTempFolder() override {
        std::error_code ignored;
        if (!home_.empty()) fs::current_path(home_, ignored);
    }

private:
    fs::path home_;
};
