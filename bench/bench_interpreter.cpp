// Interpreter speed on lines that show nothing: assignments, labels and
// `go` jumps run with skipping on, through the real engine (a headless
// TForm1), against a loop that only copies the same lines one by one into a
// 2,048-byte buffer, timed in the same iterations.
//
// The script holds 1,250 sections of eight lines (a label, six assignment
// lines, a jump) in file order; the jumps visit every section once in a
// shuffled order, forward and backward through the whole buffer, and the
// last one jumps to the label on the script's last line. The story buffer
// holds 256 KiB, so one pass over the script is 10,001 lines; an iteration
// runs ten passes, 100,010 lines. `ratio` is the interpreter's time per line
// over the copy loop's (the target is 5 or less).
#include <benchmark/benchmark.h>

#include "bench/bench_game.h"
#include "bench/bench_rotation.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "resources/script_store.h"

namespace {

using tallow::bench::RunRotated;
using tallow::bench::Timed;

constexpr int kSections = 1250;
constexpr int kPasses = 10;

// Assignment lines, cycled through the sections; some written in lower
// case, which the assignment upper-cases first.
constexpr std::array<const char*, 6> kAssignments = {
    "!V001=V001+1;V002=V001*3", "!V003=V002-V001_&1023", "!V004=V004+V003%7",
    "!F010=1;S050=V004/3",      "!v005=v005+1;t0042=1",  "!V006=V001*V002+V003-V004",
};

// One engine line: the bytes and the NUL that ends it.
void AddLine(std::string& script, const std::string& line) {
  script += line;
  script += '\0';
}

std::string Label(int section) {
  char name[16];
  std::snprintf(name, sizeof name, "L%04d", section);
  return name;
}

// The sections in the order the jumps visit them: a fixed shuffle.
std::vector<int> VisitOrder() {
  std::vector<int> order(kSections);
  for (int i = 0; i < kSections; ++i) order[static_cast<size_t>(i)] = i;
  std::mt19937 rng(20240611);
  for (int i = kSections - 1; i > 0; --i) {
    const int j = static_cast<int>(rng() % static_cast<uint32_t>(i + 1));
    std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
  }
  return order;
}

// The script text, Shift-JIS (plain ASCII here) with NUL-ended lines.
std::string BuildScript() {
  const std::vector<int> order = VisitOrder();
  std::vector<int> next(kSections, -1);
  for (size_t i = 0; i + 1 < order.size(); ++i) next[static_cast<size_t>(order[i])] = order[i + 1];
  std::string script;
  AddLine(script, std::string("*go ").append(Label(order[0])));
  for (int s = 0; s < kSections; ++s) {
    AddLine(script, std::string(":").append(Label(s)));
    for (const char* line : kAssignments) AddLine(script, line);
    const int to = next[static_cast<size_t>(s)];
    // Every other jump names its label in lower case.
    std::string target = to < 0 ? "FIN" : Label(to);
    if (s % 2 == 1) target[0] = static_cast<char>(target[0] - 'A' + 'a');
    AddLine(script, std::string("*go ").append(target));
  }
  AddLine(script, ":FIN");
  return script;
}

constexpr int kLinesPerPass = 1 + kSections * 8;  // ":FIN" is jumped past

// The engine after its first pass: "main" is loaded, skipping is on.
struct Engine : tallow::bench::BenchEngine {
  Engine() : BenchEngine(BuildScript()) { form->interpreter.state.SkipState = 1; }

  // One pass from the first line to the script's end.
  void Pass() {
    tallow::ScriptStore& scripts = form->scripts;
    scripts.ReadPos = 0;
    scripts.NeedLine = true;
    while (scripts.ReadPos < scripts.story_size) form->interpreter.RunScriptStep();
  }
};

// What the interpreter does to fetch a line, and nothing else.
void CopyPass(std::span<const uint8_t> script, std::array<char, tallow::kLineBufferSize>& buffer) {
  const char* bytes = reinterpret_cast<const char*>(script.data());
  size_t pos = 0;
  while (pos < script.size()) {
    const void* nul = std::memchr(bytes + pos, 0, script.size() - pos);
    const size_t length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - (bytes + pos)) : script.size() - pos;
    const size_t kept = std::min(length, buffer.size() - 1);
    std::memcpy(buffer.data(), bytes + pos, kept);
    buffer[kept] = '\0';
    benchmark::DoNotOptimize(buffer.data());
    pos += length + 1;
  }
}

void BM_InterpreterLines(benchmark::State& state) {
  Engine engine;
  tallow::ScriptStore& scripts = engine.form->scripts;
  if (scripts.story_size == 0 || engine.form->interpreter.state.ScriptRunning == false) {
    state.SkipWithError("the bench script was not loaded (larger than the story buffer?)");
    return;
  }
  const int copy_lines_per_pass = static_cast<int>(std::count(scripts.story().begin(), scripts.story().end(), 0));
  std::array<char, tallow::kLineBufferSize> buffer{};
  int32_t& visits = engine.form->vars.V[1];
  visits = 0;
  std::vector<Timed> parts = {{[&] {
                                 for (int p = 0; p < kPasses; ++p) CopyPass(scripts.story(), buffer);
                               }},
                              {[&] {
                                 for (int p = 0; p < kPasses; ++p) engine.Pass();
                               }}};
  RunRotated(state, parts, 1);
  // Every section runs once a pass only when every jump found its label.
  const int64_t expected = static_cast<int64_t>(state.iterations()) * kPasses * kSections;
  if (visits != expected) state.SkipWithError("the script did not visit every section once a pass");
  const double n = static_cast<double>(state.iterations()) * kPasses;
  const double interp_rate = n * kLinesPerPass / parts[1].seconds;
  const double copy_rate = n * copy_lines_per_pass / parts[0].seconds;
  state.counters["interp_lines_per_s"] = interp_rate;
  state.counters["copy_lines_per_s"] = copy_rate;
  state.counters["ratio"] = copy_rate / interp_rate;
  state.counters["script_bytes"] = scripts.story_size;
}
BENCHMARK(BM_InterpreterLines)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
