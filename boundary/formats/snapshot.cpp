#include "boundary/formats/snapshot.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "boundary/formats/png.h"
#include "boundary/pc/beside.h"

namespace pc {
namespace {

bool WriteLines(const std::string& path, const Screen& s) {
    std::ofstream txt(path, std::ios::binary);
    for (const std::string& line : TextLines(s)) txt << line << "\n";
    txt.close();
    return bool(txt);
}

}  // namespace

// Each file is written beside its name and renamed into place when whole: whoever waits for it
// (a script, a test, a viewer) never reads half a picture, and a failed write leaves none. The
// rename replaces whatever is under the name, which is never opened.
std::vector<UnwrittenFile> WriteSnapshot(const std::string& base, const Screen& s) {
    std::vector<UnwrittenFile> unwritten;
    const auto write = [&unwritten](const std::string& path, auto&& writer) {
        std::string beside;
        const int fd = CreateBeside(path, beside);
        if (fd < 0) {
            unwritten.push_back({path, errno});
            return;
        }
        close(fd);
        errno = 0;
        if (writer(beside) && std::rename(beside.c_str(), path.c_str()) == 0) return;
        const int why = errno;  // taken before anything else can change it
        std::remove(beside.c_str());
        unwritten.push_back({path, why});
    };
    write(base + ".png", [&s](const std::string& path) { return WritePng(path, Render(s)); });
    if (s.mode == Mode::Text80x25) write(base + ".txt", [&s](const std::string& path) { return WriteLines(path, s); });
    else std::remove((base + ".txt").c_str());  // the text of an earlier text screen would belie the picture
    return unwritten;
}

}  // namespace pc
