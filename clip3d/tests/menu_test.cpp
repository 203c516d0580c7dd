// The menu, its dialogs and messages, run headless end to end.
#include <fstream>
#include <gtest/gtest.h>

#include "boundary/pc/machine.h"
#include "boundary/pc/screen.h"
#include "clip3d/program.h"
#include "clip3d/tests/run_helpers.h"
#include "testing/program_run.h"

namespace clip3d {
namespace {

using e2e::Count;
using e2e::Outcome;
using e2e::RunClip3d;

const std::string Menu =
    "1. Создание тела\n2. Создание прямой\n3. Произвести отсечение\n"
    "4. Показать в граф. режиме\n5. Выход\n\nВаш выбор: ";
const std::string Unexpected = "Такого выбора мы не ожидали\n";
const std::string BadNumber = "Допущена ошибка при вводе! Повторите ввод.\n";
// The X prompts have the Cyrillic capital Ha, not the Latin letter.
const std::string Ha = "\u0425";

TEST(Clip3dMenu, LayoutAndColoursAndTheWaitAfterAMessage) {
    // The script ends while the program waits for the key after the message.
    const Outcome run = RunClip3d("x\n");
    EXPECT_EQ(run.code, 124);
    EXPECT_EQ(run.transcript, Menu + "x\n\n" + Unexpected);
    const auto lines = pc::TextLines(pc::TheScreen());
    EXPECT_EQ(lines[0], "1. Создание тела");
    EXPECT_EQ(lines[3], "4. Показать в граф. режиме");
    EXPECT_EQ(lines[4], "5. Выход");
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], "Ваш выбор: x");
    EXPECT_EQ(lines[7], "");
    EXPECT_EQ(lines[8], "Такого выбора мы не ожидали");
    const pc::Screen& s = pc::TheScreen();
    for (int row = 0; row < 5; ++row) EXPECT_EQ(s.At(0, row).attr & 0x0F, 15) << "menu line " << row;
    EXPECT_EQ(s.At(0, 6).attr & 0x0F, 7);   // the prompt
    EXPECT_EQ(s.At(11, 6).attr & 0x0F, 7);  // the echo of the answer
    EXPECT_EQ(s.At(0, 8).attr & 0x0F, 7);   // the message
}

TEST(Clip3dMenu, FiveSaysGoodbyeAndEndsAtOnce) {
    const Outcome run = RunClip3d("5\n");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.transcript, Menu + "5\nДо свидания :)\n");
    const auto lines = pc::TextLines(pc::TheScreen());
    EXPECT_EQ(lines[0], "До свидания :)");
    for (int row = 1; row < pc::TextRows; ++row) EXPECT_EQ(lines[size_t(row)], "") << row;
}

TEST(Clip3dMenu, OnlyTheDigitsOneToFiveAct) {
    // Each answer, then the key that the message waits for, then 5.
    for (const char* answer : {"x", "A", "g", "0", "6", " 1", " 5", "", "Ж"}) {
        const Outcome run = RunClip3d(std::string(answer) + "\nk5\n");
        EXPECT_EQ(run.code, 0) << '"' << answer << '"';
        EXPECT_EQ(Count(run.transcript, "\n\n" + Unexpected), 1u) << '"' << answer << '"';
        EXPECT_EQ(Count(run.transcript, "Введите"), 0u) << answer;
        EXPECT_EQ(Count(run.transcript, Menu), 2u) << answer;
    }
}

TEST(Clip3dMenu, OnlyTheFirstCharacterCounts) {
    const Outcome run = RunClip3d("12\n1\n2\n3\n4\n5\n6\n5x\n");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.transcript, Menu + "12\n" + "1. Создание тела\n" + "Введите " + Ha + " координату левой точки: 1\n" +
                                  "Введите Y координату левой точки: 2\n" + "Введите Z координату левой точки: 3\n" +
                                  "Введите " + Ha + " координату правой точки: 4\n" +
                                  "Введите Y координату правой точки: 5\n" + "Введите Z координату правой точки: 6\n" +
                                  Menu + "5x\nДо свидания :)\n");
}

TEST(Clip3dMenu, SegmentDialogPromptsAndHeading) {
    const Outcome run = RunClip3d("2\n-1\n-2\n-3\n4\n5\n6\n5\n");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.transcript, Menu + "2\n" + "2. Создание прямой\n" + "Введите " + Ha +
                                  " координату первой точки: -1\n" + "Введите Y координату первой точки: -2\n" +
                                  "Введите Z координату первой точки: -3\n" + "Введите " + Ha +
                                  " координату второй точки: 4\n" + "Введите Y координату второй точки: 5\n" +
                                  "Введите Z координату второй точки: 6\n" + Menu + "5\nДо свидания :)\n");
}

TEST(Clip3dMenu, DialogHeadingIsWhiteOnAClearedScreenAndPromptsGrey) {
    const Outcome run = RunClip3d("1\n");  // ends waiting for the first number
    EXPECT_EQ(run.code, 124);
    const auto lines = pc::TextLines(pc::TheScreen());
    EXPECT_EQ(lines[0], "1. Создание тела");
    EXPECT_EQ(lines[1], "Введите " + Ha + " координату левой точки:");
    EXPECT_EQ(lines[2], "");
    const pc::Screen& s = pc::TheScreen();
    EXPECT_EQ(s.At(0, 0).attr & 0x0F, 15);
    EXPECT_EQ(s.At(0, 1).attr & 0x0F, 7);
    EXPECT_EQ(s.cursorRow, 1);
    EXPECT_EQ(s.cursorColumn, 34);  // after the prompt and its space
}

TEST(Clip3dMenu, ARejectedItemLetsTheRestOfItsLineAnswerAtOnce) {
    const Outcome run = RunClip3d("1\nabc 7\n0\n0\n100\n100\n100\n5\n");
    EXPECT_EQ(run.code, 0);
    const std::string x = "Введите " + Ha + " координату левой точки: ";
    EXPECT_EQ(run.transcript, Menu + "1\n1. Создание тела\n" + x + "abc 7\n" + BadNumber + x +
                                  "Введите Y координату левой точки: 0\n" + "Введите Z координату левой точки: 0\n" +
                                  "Введите " + Ha + " координату правой точки: 100\n" +
                                  "Введите Y координату правой точки: 100\n" +
                                  "Введите Z координату правой точки: 100\n" + Menu + "5\nДо свидания :)\n");
}

TEST(Clip3dMenu, NumbersAreSigned32BitAndRejectedOtherwise) {
    // Each bad answer is refused with the same prompt again; a good one ends the dialog's
    // first question, and the rest of its line is dropped.
    const Outcome run = RunClip3d(
        "1\n2147483648\n-2147483649\n12abc\n1.5\n\n  -2147483648 99\n2147483647\n$10\n0\n0\n0\n5\n");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(Count(run.transcript, BadNumber), 4u);
    EXPECT_EQ(Count(run.transcript, "левой точки: "), 3u + 4u);
    // The empty line is skipped: the read waits for the next one.
    EXPECT_NE(run.transcript.find(BadNumber + "Введите " + Ha + " координату левой точки: \n  -2147483648 99\n"),
              std::string::npos)
        << run.transcript;
    EXPECT_EQ(Count(run.transcript, "Введите Z координату правой точки: 0\n"), 1u);
}

TEST(Clip3dMenu, ClippingAndShowNeedTheirObjects) {
    const std::string noBoth = "Вы не создали либо тело, либо прямую\n";
    const std::string neither = "Вы не создали не тело, ни прямую\n";
    {
        const Outcome run = RunClip3d("3\nk4\nk5\n");
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.transcript, Menu + "3\n" + noBoth + Menu + "4\n" + neither + Menu + "5\nДо свидания :)\n");
    }
    {  // A segment alone cannot be clipped.
        const Outcome run = RunClip3d("2\n0\n0\n0\n1\n1\n1\n3\nk5\n");
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(Count(run.transcript, "3\n" + noBoth + Menu), 1u);
    }
    {  // Nor a body alone.
        const Outcome run = RunClip3d("1\n0\n0\n0\n1\n1\n1\n3\n");
        EXPECT_EQ(run.code, 124);  // waits for the key after the message
        EXPECT_EQ(Count(run.transcript, "3\n" + noBoth), 1u);
    }
    {  // Both: clipping says nothing and waits for nothing.
        const Outcome run = RunClip3d("1\n0\n0\n0\n1\n1\n1\n2\n0\n0\n0\n1\n1\n1\n3\n5\n");
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(Count(run.transcript, "3\n" + Menu + "5\n"), 1u);
    }
}

TEST(Clip3dMenu, NoGraphicsIsAnsweredAndTheMenuComesBack) {
    const Outcome run = RunClip3d("1\n0\n0\n0\n100\n100\n100\n4\n", "", false);
    EXPECT_EQ(run.code, 124);  // waits for the key
    EXPECT_EQ(Count(run.transcript, "4\nГрафический режим невозможен\n"), 1u);
    const Outcome again = RunClip3d("2\n0\n0\n0\n100\n100\n100\n4\n{Space}5\n", "", false);
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(Count(again.transcript, "4\nГрафический режим невозможен\n" + Menu + "5\n"), 1u);
}

TEST(Clip3dMenu, ATurnBeyond32BitsEndsWithRuntimeError207) {
    // About the origin (no body): Y = 2e9 (cos a + sin a) leaves 32 bits at 5 degrees.
    const Outcome run = RunClip3d("2\n0\n2000000000\n2000000000\n0\n0\n0\n4\ng{wait 5000}{Esc}5\n");
    EXPECT_EQ(run.code, 207);
    EXPECT_NE(run.transcript.find("Runtime error 207"), std::string::npos);
}

// The executable itself: settings from the environment, the transcript on standard output.
using Clip3dExecutable = InTempFolder;

TEST_F(Clip3dExecutable, HelpAndGraphicsOff) {
    std::ofstream(dir / "script") << "2\n0\n0\n0\n9\n9\n9\n4\nk5\n";
    EXPECT_EQ(rasterlab::RunBuilt(dir, "clip3d", "RASTERLAB_INPUT=script RASTERLAB_GRAPHICS=off"), 0);
    const std::string transcript = rasterlab::ReadFile(dir / "out.txt");
    EXPECT_EQ(Count(transcript, "Графический режим невозможен\n"), 1u) << transcript;
    EXPECT_EQ(Count(transcript, "До свидания :)\n"), 1u);

    EXPECT_EQ(rasterlab::RunBuilt(dir, "clip3d", "", "--help"), 0);
    const std::string text = rasterlab::ReadFile(dir / "out.txt");
    for (const char* word :
         {"RASTERLAB_DISPLAY", "RASTERLAB_INPUT", "RASTERLAB_SNAPSHOTS", "RASTERLAB_GRAPHICS", "Esc"})
        EXPECT_NE(text.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace clip3d
