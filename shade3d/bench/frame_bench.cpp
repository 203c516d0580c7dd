// One unpaced frame of the viewer: turn, clear, draw, copy.
#include <benchmark/benchmark.h>

#include "boundary/pc/machine.h"
#include "boundary/pc/vga.h"
#include "shade3d/frame_buffer.h"
#include "shade3d/shading.h"
#include "shade3d/solid.h"

namespace {

// A display that shows frames at once and has no keys.
class Unpaced final : public pc::Frontend {
public:
    std::optional<pc::KeyEvent> LookAtKeyboard(pc::Look, const pc::Screen&) override { return {}; }
    void PassTime(uint32_t, const pc::Screen&) override {}
    void Frame(const pc::Screen&) override {}
    void Drawing(const pc::Screen&) override {}
    void Ending(const pc::Screen&, int) override {}
    bool GraphicsAvailable() const override { return true; }
    uint64_t Now() const override { return 0; }
    void Transcript(const std::string&) override {}
    void Notice(const std::string&) override {}
};

void BM_Frame(benchmark::State& state) {
    pc::StartMachine(std::make_unique<Unpaced>());
    pc::SetVideoMode(0x13);
    shade3d::LoadPalette();
    auto fb = shade3d::TakeFrameBuffer();
    shade3d::Solid solid = shade3d::StartSolid();
    const shade3d::LightDirection light = shade3d::AimLight({});
    for (auto _ : state) {
        // All three turning keys held: the busiest frame, with the depth order changing.
        shade3d::TurnSolid(solid, shade3d::SpinStep, shade3d::SpinStep, shade3d::SpinStep);
        shade3d::ClearWindow(*fb, shade3d::WindowBackground);
        shade3d::DrawSolid(solid, light, *fb);
        shade3d::CopyWindow(*fb);
        benchmark::DoNotOptimize(fb->data());
    }
}
BENCHMARK(BM_Frame);

}  // namespace

BENCHMARK_MAIN();
