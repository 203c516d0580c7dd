#include "clip3d/program.h"

#include "boundary/pc/console.h"
#include "boundary/pc/runtime.h"
#include "boundary/pc/text.h"
#include "clip3d/display.h"

namespace clip3d {

const std::array<const char*, 5> MenuItems = {
    "1. Создание тела", "2. Создание прямой", "3. Произвести отсечение", "4. Показать в граф. режиме", "5. Выход",
};

namespace {

constexpr uint8_t HeadingColour = 15;  // white
constexpr uint8_t PlainColour = 7;     // light grey

void Heading(const char* title) {
    pc::ClrScr();
    pc::TextColor(HeadingColour);
    pc::WriteLn(pc::CP(title));
    pc::TextColor(PlainColour);
}

void Message(const char* text) { pc::WriteLn(pc::CP(text)); }

void MessageAndKey(const char* text) {
    Message(text);
    pc::ReadKey();
}

// Six numbers for two points, each asked with its own prompt (the X prompts have a Cyrillic Ha).
void ReadTwoPoints(const std::array<const char*, 6>& prompts, Vec3& a, Vec3& b) {
    a.X = ReadNumber(pc::CP(prompts[0]));
    a.Y = ReadNumber(pc::CP(prompts[1]));
    a.Z = ReadNumber(pc::CP(prompts[2]));
    b.X = ReadNumber(pc::CP(prompts[3]));
    b.Y = ReadNumber(pc::CP(prompts[4]));
    b.Z = ReadNumber(pc::CP(prompts[5]));
}

}  // namespace

// With checking off a bad item leaves its error pending, so the ReadLn after it does nothing
// and the next try goes on with the rest of the same line.
int32_t ReadNumber(const std::string& prompt) {
    for (;;) {
        pc::Write(prompt + " ");
        int32_t value = 0;
        pc::SetIoChecking(false);
        pc::ReadInt32(value);
        pc::ReadLn();
        const uint16_t result = pc::IOResult();
        pc::SetIoChecking(true);
        if (result == 0) return value;
        Message("Допущена ошибка при вводе! Повторите ввод.");
    }
}

bool CreateBody(Body& body) {
    Heading(MenuItems[0]);
    Vec3 left, right;
    ReadTwoPoints({"Введите Х координату левой точки:", "Введите Y координату левой точки:",
                   "Введите Z координату левой точки:", "Введите Х координату правой точки:",
                   "Введите Y координату правой точки:", "Введите Z координату правой точки:"},
                  left, right);
    body.Init(left, right);
    return true;
}

bool CreateSegment(SpaceSegment& segment) {
    Heading(MenuItems[1]);
    Vec3 first, second;
    ReadTwoPoints({"Введите Х координату первой точки:", "Введите Y координату первой точки:",
                   "Введите Z координату первой точки:", "Введите Х координату второй точки:",
                   "Введите Y координату второй точки:", "Введите Z координату второй точки:"},
                  first, second);
    segment.Init(first, second);
    return true;
}

namespace {

// Everything the program holds for its run; zero at the start.
// NOLINTBEGIN(readability-identifier-naming): upper-case fields keep the program's own names
struct ProgramState {
    Body TheBody;
    SpaceSegment TheSegment;
    bool BodyCreated = false;
    bool SegmentCreated = false;
    char Choice = 0;
};
// NOLINTEND(readability-identifier-naming)

void WriteMenu() {
    pc::ClrScr();
    pc::TextColor(HeadingColour);
    for (const char* item : MenuItems) pc::WriteLn(pc::CP(item));
    pc::WriteLn();
    pc::TextColor(PlainColour);
    pc::Write(pc::CP("Ваш выбор: "));
}

void Act(ProgramState& s) {
    switch (s.Choice) {
        case '1': s.BodyCreated = CreateBody(s.TheBody); break;
        case '2': s.SegmentCreated = CreateSegment(s.TheSegment); break;
        case '3':
            if (s.SegmentCreated && s.BodyCreated) s.TheSegment.Clip(s.TheBody);
            else MessageAndKey("Вы не создали либо тело, либо прямую");
            break;
        case '4':
            if (s.SegmentCreated || s.BodyCreated) {
                if (!Show(s.TheBody, s.TheSegment, s.BodyCreated, s.SegmentCreated, s.Choice))
                    MessageAndKey("Графический режим невозможен");
            } else {
                MessageAndKey("Вы не создали не тело, ни прямую");
            }
            break;
        case '5':
            pc::ClrScr();
            Message("До свидания :)");
            break;
        default:
            pc::WriteLn();
            MessageAndKey("Такого выбора мы не ожидали");
            break;
    }
}

}  // namespace

void Program() {
    ProgramState s;
    pc::ClrScr();
    do {
        WriteMenu();
        // Only the first character counts; the rest of the line is dropped.
        pc::ReadChar(s.Choice);
        pc::ReadLn();
        Act(s);
    } while (s.Choice != '5');
}

}  // namespace clip3d
