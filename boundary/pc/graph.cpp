#include "boundary/pc/graph.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "boundary/pc/console.h"
#include "boundary/pc/fonts.h"
#include "boundary/pc/machine.h"
#include "boundary/pc/screen.h"

namespace pc {

namespace {

GraphicsDevice& Device() { return TheMachine().graphics; }

// Line patterns, the top bit first: which steps of a line are set.
constexpr uint16_t Solid = 0xFFFF;
constexpr uint16_t Patterns[4] = {Solid, 0xCCCC, 0xFC78, 0xF8F8};  // solid, dotted, centre, dashed
constexpr uint16_t UserBitLn = 4;

bool Up(const Machine& m) { return deviceScreen == &m.screen && DeviceUp(); }
bool Up() { return Up(TheMachine()); }

// Every drawing operation needs the device up; otherwise the program ends as the device ends it.
[[noreturn, gnu::cold, gnu::noinline]] void NotInitialized() {
    WriteLn("Graphics error: graphics not initialized (use InitGraph)");
    Halt(1);
}

Screen& Canvas(Machine& m) {
    if (!Up(m)) [[unlikely]]
        NotInitialized();
    return m.screen;
}
Screen& Canvas() { return Canvas(TheMachine()); }

[[gnu::always_inline]] inline void Plot(Screen& s, int64_t x, int64_t y, uint8_t colour) {
    if (x >= 0 && y >= 0 && x < s.width && y < s.height) s.SetPixel(int(x), int(y), colour);
}

// A solid row with no watch to tell: the walk's pixels (from x1 to x2, both on the screen) in
// one fill, the same change count as pixel by pixel.
void FillRow(Screen& s, int64_t x1, int64_t x2, int64_t y, uint8_t colour) {
    if (y < 0 || y >= s.height) return;
    const int64_t left = std::min(x1, x2), count = std::abs(x2 - x1) + 1;
    std::memset(&s.pixels[size_t(y) * size_t(s.width) + size_t(left)], colour, size_t(count));
    s.changes += uint64_t(count);
}

// Bresenham's line from (x1, y1) to (x2, y2), both ends included. Step i along the major axis
// sets the minor axis to i * minor / major rounded to the nearest integer, a half rounding
// towards the start when the major coordinate grows and towards the end when it falls, so a
// line is the same set of pixels drawn from either end. Only the steps whose major coordinate
// is on the screen are walked, starting from the exact error term, so a line far off the
// screen costs no more than one across it and sets the same pixels as if nothing were clipped.
// The pattern starts afresh at the first end.
void DrawLine(Screen& s, int x1, int y1, int x2, int y2, uint8_t colour, uint16_t pattern) {
    const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
    const int64_t majorFrom = xMajor ? x1 : y1, majorTo = xMajor ? x2 : y2;
    const int64_t minorFrom = xMajor ? y1 : x1, minorTo = xMajor ? y2 : x2;
    const int64_t major = std::abs(majorTo - majorFrom), minor = std::abs(minorTo - minorFrom);
    const int64_t majorStep = majorTo >= majorFrom ? 1 : -1, minorStep = minorTo >= minorFrom ? 1 : -1;
    const int64_t majorLimit = xMajor ? s.width : s.height, minorLimit = xMajor ? s.height : s.width;
    auto set = [&](int64_t along, int64_t across) {
        if (across < 0 || across >= minorLimit) return;
        if (xMajor) s.SetPixel(int(along), int(across), colour);
        else s.SetPixel(int(across), int(along), colour);
    };
    if (major == 0) {
        if (pattern & 0x8000) Plot(s, x1, y1, colour);
        return;
    }
    // The steps whose major coordinate lies on the screen.
    const int64_t first = majorStep > 0 ? std::max<int64_t>(0, -majorFrom)
                                        : std::max<int64_t>(0, majorFrom - (majorLimit - 1));
    const int64_t last = majorStep > 0 ? std::min(major, majorLimit - 1 - majorFrom) : std::min(major, majorFrom);
    if (first > last) return;
    if (minor == 0 && xMajor && pattern == Solid && !s.watch) {
        FillRow(s, majorFrom + majorStep * first, majorFrom + majorStep * last, minorFrom, colour);
        return;
    }
    // minor offset at step i = (2 i minor + bias) div (2 major), remainder kept in error.
    const int64_t twiceMajor = 2 * major, twiceMinor = 2 * minor;
    const int64_t bias = majorStep > 0 ? major - 1 : major;
    int64_t offset = (first * twiceMinor + bias) / twiceMajor;
    int64_t error = (first * twiceMinor + bias) % twiceMajor;
    for (int64_t i = first; i <= last; ++i) {
        if (pattern & (0x8000 >> (i & 15))) set(majorFrom + majorStep * i, minorFrom + minorStep * offset);
        error += twiceMinor;
        if (error >= twiceMajor) {
            error -= twiceMajor;
            ++offset;
        }
    }
}

void DrawStyledLine(Screen& s, int x1, int y1, int x2, int y2) {
    const GraphicsDevice& d = Device();
    DrawLine(s, x1, y1, x2, y2, d.colour, d.linePattern);
}

// One octant of the midpoint circle, from (0, r) to the diagonal: x grows by one each step and
// y falls by at most one, so the whole circle is 8-connected.
std::vector<std::pair<int, int>> CircleOctant(int r) {
    std::vector<std::pair<int, int>> points;
    int64_t x = 0, y = r, d = 1 - int64_t(r);
    while (x <= y) {
        points.emplace_back(int(x), int(y));
        if (d < 0) {
            d += 2 * x + 3;
        } else {
            d += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }
    return points;
}

// The pixels of the whole circle as offsets (x right, y up), counter-clockwise from three
// o'clock, each pixel once.
std::vector<std::pair<int, int>> CircleRing(int r) {
    const std::vector<std::pair<int, int>> oct = CircleOctant(r);
    std::vector<std::pair<int, int>> ring;
    auto add = [&](int x, int y) {
        if (ring.empty() || ring.back() != std::pair{x, y}) ring.emplace_back(x, y);
    };
    const int n = int(oct.size());
    for (int k = 0; k < n; ++k) add(oct[size_t(k)].second, oct[size_t(k)].first);
    for (int k = n - 1; k >= 0; --k) add(oct[size_t(k)].first, oct[size_t(k)].second);
    for (int k = 0; k < n; ++k) add(-oct[size_t(k)].first, oct[size_t(k)].second);
    for (int k = n - 1; k >= 0; --k) add(-oct[size_t(k)].second, oct[size_t(k)].first);
    for (int k = 0; k < n; ++k) add(-oct[size_t(k)].second, -oct[size_t(k)].first);
    for (int k = n - 1; k >= 0; --k) add(-oct[size_t(k)].first, -oct[size_t(k)].second);
    for (int k = 0; k < n; ++k) add(oct[size_t(k)].first, -oct[size_t(k)].second);
    for (int k = n - 1; k >= 0; --k) add(oct[size_t(k)].second, -oct[size_t(k)].first);
    if (ring.size() > 1 && ring.back() == ring.front()) ring.pop_back();
    return ring;
}

// The ring position whose direction is nearest to the angle (degrees).
size_t NearestOnRing(const std::vector<std::pair<int, int>>& ring, int degrees) {
    const double pi = std::acos(-1.0);
    size_t best = 0;
    double bestDistance = 1e9;
    for (size_t k = 0; k < ring.size(); ++k) {
        const double angle = std::atan2(double(ring[k].second), double(ring[k].first)) * 180.0 / pi;
        const double distance = std::abs(std::remainder(angle - degrees, 360.0));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = k;
        }
    }
    return best;
}

void DrawLetters(Screen& s, int x, int y, const std::string& text) {
    const GraphicsDevice& d = Device();
    const uint8_t c = d.colour;
    if (d.font == DefaultFont) {
        const int n = d.size;
        for (const char ch : text) {
            const Glyph8x8& glyph = Font8x8(uint8_t(ch));
            for (int row = 0; row < 8; ++row) {
                for (int column = 0; column < 8; ++column) {
                    if (!(glyph[size_t(row)] & (0x80 >> column))) continue;
                    for (int dy = 0; dy < n; ++dy)
                        for (int dx = 0; dx < n; ++dx) Plot(s, x + column * n + dx, y + row * n + dy, c);
                }
            }
            x += 8 * n;
        }
        return;
    }
    // The stroked font: font units scaled by size * 0.3 pixels, the top of a capital at y.
    const double scale = d.size * 0.3;
    auto px = [&](double units) { return int(std::lround(units * scale)); };
    int advanced = 0;
    for (const char ch : text) {
        const StrokeGlyph& glyph = StrokedFont(uint8_t(ch));
        const int left = x + px(advanced);
        for (const auto& stroke : glyph.strokes) {
            for (size_t k = 0; k < stroke.size(); ++k) {
                const StrokePoint a = stroke[k == 0 ? 0 : k - 1], b = stroke[k];
                if (k == 0 && stroke.size() > 1) continue;  // a single point is a dot
                DrawLine(s, left + px(a.x), y + px(a.y), left + px(b.x), y + px(b.y), c, Solid);
            }
        }
        advanced += glyph.advance;
    }
}

// A text write is one step of the screen, whatever pixels its letters take.
void DrawText(Screen& s, int x, int y, const std::string& text) {
    QuietPixels letters(s);
    DrawLetters(s, x, y, text);
    letters.Done();
}

int Width(const std::string& text) {
    const GraphicsDevice& d = Device();
    if (d.font == DefaultFont) return int(text.size()) * 8 * d.size;
    int units = 0;
    for (const char ch : text) units += StrokedFont(uint8_t(ch)).advance;
    return int(std::lround(units * d.size * 0.3));
}

}  // namespace

void InitGraph(int16_t& driver, int16_t& mode, const std::string& /*path: no driver files here*/) {
    Machine& m = TheMachine();
    if (driver != Detect && driver != VGA) {
        m.graphics.result = grNotDetected;
        return;
    }
    if (driver == VGA && mode != VGAHi) {
        m.graphics.result = grInvalidMode;
        return;
    }
    if (m.graphicsOff || !m.frontend->GraphicsAvailable()) {
        m.graphics.result = grNotDetected;
        return;
    }
    driver = VGA;
    mode = VGAHi;
    m.screen.SetMode(Mode::Vga640x480x16);
    m.graphics = GraphicsDevice{};
    deviceScreen = &m.screen;
    Drew();
}

int16_t GraphResult() { return std::exchange(Device().result, int16_t(grOk)); }

void CloseGraph() {
    if (!Up()) {
        deviceScreen = nullptr;
        return;
    }
    deviceScreen = nullptr;
    TheScreen().SetMode(Mode::Text80x25);
    Drew();
}

void ClearDevice() {
    Screen& s = Canvas();
    std::fill(s.pixels.begin(), s.pixels.end(), uint8_t{0});
    s.OneStep(Change::Clear);
    GraphicsDevice& d = Device();
    d.x = d.y = 0;
    Drew();
}

int16_t GetMaxX() { return int16_t(Canvas().width - 1); }
int16_t GetMaxY() { return int16_t(Canvas().height - 1); }

void SetColor(uint16_t colour) {
    Canvas();
    Device().colour = uint8_t(colour & 15);
}

uint16_t GetColor() {
    Canvas();
    return Device().colour;
}

void SetPalette(uint16_t entry, int16_t value) {
    Screen& s = Canvas();
    s.egaPalette[entry & 15] = uint8_t(value & 63);
    s.OneStep(Change::Palette);
    Drew();
}

void SetBkColor(uint16_t colour) {
    Screen& s = Canvas();
    GraphicsDevice& d = Device();
    d.background = uint8_t(colour & 15);
    s.egaPalette[0] = s.egaPalette[d.background];
    s.OneStep(Change::Palette);
    Drew();
}

uint16_t GetBkColor() {
    Canvas();
    return Device().background;
}

void PutPixelSlowly(int16_t x, int16_t y, uint16_t colour) {
    Machine& m = TheMachine();
    Plot(Canvas(m), x, y, uint8_t(colour & 15));
    Drew(m);
}

uint16_t GetPixelSlowly(int16_t x, int16_t y) {
    const Screen& s = Canvas(TheMachine());
    return s.Inside(x, y) ? s.Pixel(x, y) : 0;
}

void PixelsDue() {
    Machine& m = TheMachine();
    m.drawsSinceTick = 0;
    m.frontend->Drawing(m.screen);
}

void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    DrawStyledLine(Canvas(), x1, y1, x2, y2);
    Drew();
}

void MoveTo(int16_t x, int16_t y) {
    Canvas();
    Device().x = x;
    Device().y = y;
}

void LineTo(int16_t x, int16_t y) {
    GraphicsDevice& d = Device();
    DrawStyledLine(Canvas(), d.x, d.y, x, y);
    d.x = x;
    d.y = y;
    Drew();
}

void Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    Screen& s = Canvas();
    DrawStyledLine(s, x1, y1, x2, y1);
    DrawStyledLine(s, x2, y1, x2, y2);
    DrawStyledLine(s, x2, y2, x1, y2);
    DrawStyledLine(s, x1, y2, x1, y1);
    Drew();
}

void SetLineStyle(uint16_t style, uint16_t pattern, uint16_t /*thickness: lines are one pixel wide*/) {
    Canvas();
    if (style > UserBitLn) return;
    Device().linePattern = style == UserBitLn ? pattern : Patterns[style];
}

void Circle(int16_t x, int16_t y, uint16_t radius) {
    Screen& s = Canvas();
    const uint8_t colour = Device().colour;
    for (const auto& [a, b] : CircleOctant(radius)) {
        const std::pair<int, int> eight[8] = {{a, b}, {b, a}, {-a, b}, {-b, a}, {a, -b}, {b, -a}, {-a, -b}, {-b, -a}};
        for (const auto& [dx, dy] : eight) Plot(s, x + dx, y - dy, colour);
    }
    Drew();
}

void Arc(int16_t x, int16_t y, uint16_t startAngle, uint16_t endAngle, uint16_t radius) {
    Screen& s = Canvas();
    const std::vector<std::pair<int, int>> ring = CircleRing(radius);
    const int start = startAngle % 360, end = endAngle % 360;
    const bool whole = start == end && startAngle != endAngle;
    const size_t from = NearestOnRing(ring, start);
    const size_t to = whole ? (from + ring.size() - 1) % ring.size() : NearestOnRing(ring, end);
    const uint8_t colour = Device().colour;
    for (size_t k = from;; k = (k + 1) % ring.size()) {
        Plot(s, x + ring[k].first, y - ring[k].second, colour);
        if (k == to) break;
    }
    Drew();
}

void OutText(const std::string& cp866) {
    Screen& s = Canvas();
    GraphicsDevice& d = Device();
    DrawText(s, d.x, d.y, cp866);
    d.x = int16_t(uint16_t(d.x + Width(cp866)));
    Drew();
}

void OutTextXY(int16_t x, int16_t y, const std::string& cp866) {
    DrawText(Canvas(), x, y, cp866);
    Drew();
}

void SetTextStyle(uint16_t font, uint16_t /*direction: text runs horizontally*/, uint16_t size) {
    Canvas();
    GraphicsDevice& d = Device();
    d.font = font == DefaultFont ? DefaultFont : ComplexFont;
    d.size = std::clamp<uint16_t>(size, 1, 10);
    if (d.font == ComplexFont) StrokedFont(' ');  // loaded now, so a missing file shows at once
}

void StartGraphicsOrExit() {
    int16_t driver = VGA, mode = VGAHi;
    InitGraph(driver, mode, "d:\\lab\\drivers");
    if (GraphResult() != grOk) Halt(1);
}

}  // namespace pc
