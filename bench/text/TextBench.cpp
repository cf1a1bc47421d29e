// Laying out a level question the way a best-fit text does (one layout per size tried), in a
// Latin, a Korean and two CJK languages: Han and kana break between characters, so their lines
// are found one character at a time.
#include "engine/platform/TextRasterizer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string kTexts[] = {
    "Which animal lives in Australia? Drag it to the map.",
    "호주에 사는 동물은 무엇일까요? 지도로 끌어다 놓으세요.",
    "オーストラリアに住む動物はどれ？地図まで運ぼう。",
    "哪种动物生活在澳大利亚？把它拖到地图上。",
};

void LayOutQuestion(benchmark::State& state) {
    const std::string& text = kTexts[state.range(0)];
    eng::TextStyle style;
    style.size = 62;
    style.bold = true;
    style.wrapWidth = 1000;
    for (auto _ : state) {
        auto layout = eng::TextRasterizer::LayOut(text, style);
        benchmark::DoNotOptimize(layout);
    }
}
BENCHMARK(LayOutQuestion)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace
