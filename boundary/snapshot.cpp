/*
 * Saves a screen as a PNG picture and, in the 80x25 text mode, as a text file too. Each file that
 * fails is returned with its errno, and one failure does not stop the other file.
 */
#include "boundary/snapshot.h"

#include <cerrno>
#include <fstream>

#include "boundary/png.h"

namespace pc {
namespace {

bool WriteLines(const std::string& path, const Screen& s) {
    std::ofstream txt(path, std::ios::binary);
    for (const std::string& line : TextLines(s)) txt << line << "\n";
    // Closing flushes the buffer, so a failure that shows only now still counts.
    txt.close();
    return bool(txt);
}

}  // namespace

std::vector<UnwrittenFile> WriteSnapshot(const std::string& base, const Screen& s) {
    std::vector<UnwrittenFile> unwritten;
    const auto write = [&unwritten](const std::string& path, auto&& writer) {
        errno = 0;
        if (writer(path)) return;
        const int why = errno;   // taken before anything else can change it
        unwritten.push_back({path, why});
    };
    write(base + ".png", [&s](const std::string& path) { return WritePng(path, Render(s)); });
    if (s.mode == Mode::Text80x25) write(base + ".txt", [&s](const std::string& path) { return WriteLines(path, s); });
    return unwritten;
}

}  // namespace pc
