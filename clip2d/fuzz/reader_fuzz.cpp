// Any bytes as the contents of "data.txt": the reader and the clipping must take them whole.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "boundary/frontends/headless.h"
#include "boundary/pc/machine.h"
#include "clip2d/clipping.h"
#include "clip2d/reader.h"

namespace {

// The reader takes "data.txt" from the current directory: the run works in a fresh directory
// of its own, which goes with what it holds when the run ends.
class WorkDir {
public:
    WorkDir() {
        std::string name = (std::filesystem::temp_directory_path() / "clip2d_reader_fuzz_XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make a directory " + name);
        path_ = name;
        std::filesystem::current_path(path_);
    }
    ~WorkDir() {
        std::error_code ignored;
        std::filesystem::current_path(path_.parent_path(), ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

private:
    std::filesystem::path path_;
};

void StartOnce() {
    static const WorkDir dir;
    static const bool started = [] {
        pc::StartMachine(pc::MakeHeadless({"", "", nullptr, nullptr}));
        return true;
    }();
    (void)started;
}

bool Fits16(int32_t v) { return v == static_cast<int16_t>(v); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartOnce();
    std::ofstream("data.txt", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));

    clip2d::SegmentTable segments = clip2d::ReadSegments();

    // No more segments than lines, every number in 16 bits, nothing worked out yet.
    size_t lineEnds = 0;
    for (size_t i = 0; i < size; ++i) lineEnds += data[i] == '\n' || data[i] == '\r';
    if (segments.size() > lineEnds + 1) std::abort();
    for (const clip2d::SegmentRecord& s : segments) {
        if (!Fits16(s.X1) || !Fits16(s.Y1) || !Fits16(s.X2) || !Fits16(s.Y2)) std::abort();
        if (!s.StartCode.empty() || clip2d::HitCount(s) != 0) std::abort();
    }

    // Whatever the file holds, clipping it by a window ends with crossings on the window's border.
    const clip2d::Window window{size > 0 ? int16_t(data[0] % 200) : int16_t(0), 10, 639, 479};
    clip2d::ClipSegments(segments, window);
    clip2d::ClassifySegments(segments);
    for (const clip2d::SegmentRecord& s : segments) {
        if (s.Visibility > clip2d::WhollyInside) std::abort();
        for (const clip2d::Piece& p : clip2d::VisibleParts(s))
            if (!Fits16(p.x1) || !Fits16(p.y1) || !Fits16(p.x2) || !Fits16(p.y2)) std::abort();
        if (clip2d::HitCount(s) > 0) {
            const bool onBorder = window.XMin <= s.Hit1X && s.Hit1X <= window.XMax && window.YMin <= s.Hit1Y &&
                                  s.Hit1Y <= window.YMax;
            if (!onBorder) std::abort();
        }
    }
    return 0;
}
