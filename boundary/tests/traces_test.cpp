// Every demo's trace, through the built programs and their gallery scripts: JSON Lines of every
// step numbered from 1, ending with the run's last step (as many steps as a watch of the same run
// in this process sees, and the pixels it wrote last are those of the end snapshot), and a run
// with a trace leaves the same files, transcript and snapshots as one without.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "boundary/pc/machine.h"
#include "boundary/pc/screen.h"
#include "circrast/program.h"
#include "clip2d/program.h"
#include "clip3d/program.h"
#include "horizon/program.h"
#include "linerast/program.h"
#include "rotate2d/program.h"
#include "scale2d/program.h"
#include "seedfill/program.h"
#include "shade3d/program.h"
#include "testing/json_lines.h"
#include "testing/program_run.h"

namespace {

struct Demo {
    const char* name;
    void (*body)();
};

void PrintTo(const Demo& d, std::ostream* out) { *out << d.name; }

// Counts the steps of the screen.
struct StepCount final : pc::ScreenWatch {
    uint64_t steps = 0;
    void PixelWritten(const pc::Screen&, int, int, uint8_t) override { ++steps; }
    void Stepped(const pc::Screen&, pc::Change) override { ++steps; }
    void Waiting(const pc::Screen&, uint32_t) override {}
};

// Every file under folder by its path there, with its bytes.
std::map<std::string, std::string> FilesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = rasterlab::ReadFile(e.path());
    return files;
}

struct DemoTrace : ProgramRun, ::testing::WithParamInterface<Demo> {
    const std::string name = GetParam().name;
    const std::string script = ReadFile(fs::path(RASTERLAB_SOURCE_DIR) / "gallery" / "scripts" / (name + ".txt"));

    // The built demo run headless from its gallery script in a folder of its own under dir.
    int RunBuilt(const std::string& folder, const std::string& settings) {
        fs::create_directories(dir / folder / "snaps");
        std::ofstream(dir / folder / "script.txt", std::ios::binary) << script;
        return rasterlab::RunBuilt(dir / folder, name,
                                   "RASTERLAB_INPUT=script.txt RASTERLAB_SNAPSHOTS=snaps " + settings);
    }

    // The steps of the same run in this process, as a watch of its screen counts them.
    uint64_t StepsInProcess(int& code) {
        StepCount count;
        pc::StartMachine(pc::MakeHeadless({script, "", &transcript, &notices, true}));
        pc::TheMachine().watches.Add(pc::TheScreen(), &count);
        code = pc::RunBody(GetParam().body);
        pc::TheMachine().watches.Remove(pc::TheScreen(), &count);
        return count.steps;
    }
};

TEST_P(DemoTrace, HoldsEveryStepAndChangesNothingOfTheRun) {
    int code = -1;
    const uint64_t steps = StepsInProcess(code);
    ASSERT_EQ(RunBuilt("traced", "RASTERLAB_TRACE=trace.jsonl"), code);
    ASSERT_EQ(RunBuilt("plain", ""), code);

    const std::vector<rasterlab::Json> trace = rasterlab::ReadJsonLines((dir / "traced" / "trace.jsonl").string());
    ASSERT_EQ(trace.size(), steps) << "the trace does not end with the run's last step";
    double time = 0;
    for (size_t i = 0; i < trace.size(); ++i) {
        ASSERT_EQ(trace[i]["step"].Whole(), static_cast<long long>(i + 1));
        ASSERT_GE(trace[i]["time"].number, time) << "step " << i + 1;
        time = trace[i]["time"].number;
    }

    // The pixels written since the screen was last cleared or written over by text, as the
    // end snapshot holds them.
    std::map<std::pair<long long, long long>, long long> written;
    for (const rasterlab::Json& step : trace) {
        const std::string& change = step["change"].text;
        if (change == "clear" || change == "text") written.clear();
        else if (change == "pixel") written[{step["x"].Whole(), step["y"].Whole()}] = step["entry"].Whole();
    }
    pc::Image end;
    ASSERT_TRUE(pc::ReadPng((dir / "traced" / "snaps" / "end.png").string(), end));
    for (const auto& [at, entry] : written)
        ASSERT_EQ(end.index[size_t(at.second) * size_t(end.width) + size_t(at.first)], entry)
            << "pixel " << at.first << "," << at.second;

    fs::remove(dir / "traced" / "trace.jsonl");
    EXPECT_EQ(FilesUnder(dir / "traced"), FilesUnder(dir / "plain"));
}

INSTANTIATE_TEST_SUITE_P(Demos, DemoTrace,
                         ::testing::Values(Demo{"linerast", linerast::Program}, Demo{"circrast", circrast::Program},
                                           Demo{"seedfill", seedfill::Program}, Demo{"scale2d", scale2d::Program},
                                           Demo{"rotate2d", rotate2d::Program}, Demo{"clip2d", clip2d::Program},
                                           Demo{"horizon", horizon::Program}, Demo{"clip3d", clip3d::Program},
                                           Demo{"shade3d", shade3d::Program}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
