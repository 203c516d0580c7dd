/*
 * Turns each line of "data.txt" into one segment: the line is cut at spaces, up to four tokens are
 * converted, and the record joins the table until the file ends or the limit is reached.
 */
#include "clip2d/reader.h"

#include <string>

#include "boundary/pc/files.h"
#include "boundary/pc/fixed_width.h"
#include "boundary/pc/text.h"

namespace clip2d {

std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const size_t begin = i;
        while (i < line.size() && line[i] != ' ') ++i;
        // Trailing spaces leave an empty run at the end of the line, which is not a token. The
        // views point into the caller's line and last only as long as it does.
        if (i > begin) tokens.push_back(line.substr(begin, i - begin));
    }
    return tokens;
}

int16_t FieldValue(std::string_view token) {
    const int32_t value = pc::ParseInt32(token).value_or(0);
    // 70000 becomes 4464.
    return pc::Wrap16(value);
}

SegmentRecord SegmentFromLine(std::string_view line) {
    SegmentRecord s;
    int32_t* const fields[] = {&s.X1, &s.Y1, &s.X2, &s.Y2};
    const std::vector<std::string_view> tokens = Tokens(line);
    for (size_t i = 0; i < tokens.size() && i < std::size(fields); ++i) *fields[i] = FieldValue(tokens[i]);
    return s;
}

SegmentTable ReadSegments() {
    SegmentTable segments;
    segments.reserve(MaxSegments);
    pc::TextFile file;
    file.Assign("data.txt");
    file.Reset();
    std::string line;
    while (!file.Eof() && segments.size() < size_t(MaxFileSegments)) {
        file.ReadLn(line);
        segments.push_back(SegmentFromLine(line));
    }
    file.Close();
    return segments;
}

}  // namespace clip2d
