#include "boundary/pc/console.h"

#include <string>

#include "boundary/pc/fonts.h"
#include "boundary/pc/frontend.h"
#include "boundary/pc/keyboard.h"
#include "boundary/pc/machine.h"
#include "boundary/pc/text.h"

namespace pc {
namespace {

constexpr uint8_t Cr = 13, Lf = 10, Bs = 8, Tab = 9;
constexpr size_t LineLimit = 127;  // what the line editor takes before Enter

ConsoleState& C() { return TheMachine().console; }

// Draws one character cell at the cursor: on the text page, or in 8x16 cells on the graphics
// screen while a graphics mode is up.
void PutCell(uint8_t ch) {
    Screen& s = TheScreen();
    const int column = s.cursorColumn, row = s.cursorRow;
    if (s.mode == Mode::Text80x25) {
        s.At(column, row) = Cell{ch, C().attr};
        s.OneStep(Change::Text);
        return;
    }
    const Glyph8x16& glyph = Font8x16(ch);
    const uint8_t fg = C().attr & 0x0F, bg = 0;
    QuietPixels cell(s);
    int py = row * 16;
    for (const uint8_t line : glyph) {
        for (int x = 0; x < 8; ++x) {
            const int px = column * 8 + x;
            if (s.Inside(px, py)) s.SetPixel(px, py, (line & (0x80 >> x)) ? fg : bg);
        }
        ++py;
    }
    cell.Done();
    Drew();
}

void ScrollUp() {
    Screen& s = TheScreen();
    if (s.mode != Mode::Text80x25) {
        s.cursorRow = TextRows - 1;
        return;
    }
    for (int row = 1; row < TextRows; ++row)
        for (int column = 0; column < TextColumns; ++column) s.At(column, row - 1) = s.At(column, row);
    for (int column = 0; column < TextColumns; ++column) s.At(column, TextRows - 1) = Cell{' ', C().attr};
    s.cursorRow = TextRows - 1;
    s.OneStep(Change::Text);
}

void NewLine() {
    Screen& s = TheScreen();
    if (++s.cursorRow >= TextRows) ScrollUp();
}

// The console's own output of one byte: control characters move the cursor.
void Emit(uint8_t ch) {
    Screen& s = TheScreen();
    switch (ch) {
        case Cr: s.cursorColumn = 0; break;
        case Lf: NewLine(); break;
        case Bs:
            if (s.cursorColumn > 0) --s.cursorColumn;
            break;
        case 7: break;
        default:
            PutCell(ch);
            if (++s.cursorColumn >= TextColumns) {
                s.cursorColumn = 0;
                NewLine();
            }
    }
    ++s.changes;
}

// The transcript gets lines ended by '\n': CR LF and lone CRs become one line end.
void ToTranscript(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes)
        if (c == '\n') out += '\n';
        else if (c != '\r') out += c;
    if (!out.empty()) TheFrontend().Transcript(out);
}

void Output(const std::string& bytes) {
    for (const char c : bytes) Emit(uint8_t(c));
    ToTranscript(bytes);
}

// A Tab stays in the line as typed, for Read to skip as a blank, and shows as one blank cell,
// so Backspace takes it back like any other character.
uint8_t EchoOf(uint8_t key) { return key == Tab ? ' ' : key; }

// The line editor: typed characters are echoed at the cursor, Backspace takes one back, Enter
// ends the line. An extended key's two parts are dropped together.
void TypeLine() {
    std::string echo;
    std::string typed;
    for (;;) {
        const uint8_t key = ReadKey();
        if (key == 0) {
            ReadKey();
            continue;
        }
        if (key == Cr) break;
        if (key == Bs) {
            if (!typed.empty()) {
                typed.pop_back();
                echo.pop_back();
                Emit(Bs);
                PutCell(' ');
            }
            continue;
        }
        if ((key < 32 && key != Tab) || typed.size() >= LineLimit) continue;
        typed += char(key);
        echo += char(EchoOf(key));
        Emit(EchoOf(key));
    }
    Emit(Cr);
    Emit(Lf);
    ToTranscript(echo + "\n");
    C().line = typed + "\r\n";
    C().pos = 0;
}

bool LineUsedUp() { return C().pos >= C().line.size(); }

uint8_t NextChar() {
    if (LineUsedUp()) TypeLine();
    return uint8_t(C().line[C().pos]);
}

// One item of Read: blanks and line ends before it are skipped (taking new lines as needed),
// and it runs up to the next character of code 32 or less, which stays for the next read.
std::string ReadItem() {
    while (NextChar() <= ' ') ++C().pos;
    std::string item;
    while (!LineUsedUp() && uint8_t(C().line[C().pos]) > ' ') item += C().line[C().pos++];
    return item;
}

// A failed read leaves its result pending; with checking on that ends the program.
bool Failed(int number) {
    SetIoError(number);
    CheckIo();
    return false;
}

// A key is there for ReadKey without waiting: the second part of a two-part key, or a keystroke.
bool KeyThere() { return C().pendingScan >= 0 || KeystrokeWaiting(); }

}  // namespace

void ClrScr() {
    Screen& s = TheScreen();
    for (Cell& cell : s.text) cell = Cell{' ', C().attr};
    s.cursorColumn = 0;
    s.cursorRow = 0;
    s.OneStep(Change::Clear);
}

void GotoXY(int column, int row) {
    if (column < 1 || column > TextColumns || row < 1 || row > TextRows) return;
    Screen& s = TheScreen();
    s.cursorColumn = column - 1;
    s.cursorRow = row - 1;
    ++s.changes;
}

void TextColor(uint8_t colour) { C().attr = uint8_t((C().attr & 0x70) | (colour & 0x8F)); }

void Write(const std::string& cp866) { Output(cp866); }
void WriteLn() { Output("\r\n"); }
void WriteLn(const std::string& cp866) { Output(cp866 + "\r\n"); }

bool ReadInt32(int32_t& value) {
    if (IoErrorPending()) return false;
    const std::optional<int32_t> v = ParseInt32(ReadItem());
    if (!v) return Failed(rte::InvalidNumber);
    value = *v;
    return true;
}

bool ReadReal(double& value) {
    if (IoErrorPending()) return false;
    const std::optional<double> v = ParseReal(ReadItem());
    if (!v) return Failed(rte::InvalidNumber);
    value = *v;
    return true;
}

bool ReadChar(char& c) {
    if (IoErrorPending()) return false;
    c = char(NextChar());
    if (c != char(Cr)) ++C().pos;  // the line end stays until ReadLn takes it
    return true;
}

void ReadLn() {
    if (IoErrorPending()) return;
    if (LineUsedUp()) TypeLine();
    C().pos = C().line.size();
}

bool ReadLnReal(double& value) {
    const bool ok = ReadReal(value);
    ReadLn();
    return ok;
}

uint8_t ReadKey() {
    ConsoleState& c = C();
    // Every read is a look, also one that finds its key already there.
    if (KeyThere()) LookAtKeyboard(Look::Peek);
    if (c.pendingScan >= 0) {
        const uint8_t scan = uint8_t(c.pendingScan);
        c.pendingScan = -1;
        return scan;
    }
    while (!KeystrokeWaiting()) LookAtKeyboard(Look::Wait);
    const int32_t key = TakeKeystroke();
    const uint8_t ch = uint8_t(key & 0xFF);
    if (ch == 0) c.pendingScan = (key >> 8) & 0xFF;
    return ch;
}

bool KeyPressed() {
    if (KeyThere()) {
        LookAtKeyboard(Look::Peek);
        return true;
    }
    if (LookAtKeyboard(Look::Poll) && KeystrokeWaiting()) return true;
    TheFrontend().PassTime(1, TheScreen());
    return false;
}

void Delay(uint32_t ms) {
    TheScreen().Held(ms);
    TheFrontend().PassTime(ms, TheScreen());
    LookAtKeyboard(Look::DelayEnd);
}

}  // namespace pc
