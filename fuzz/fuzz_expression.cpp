// Fuzz target: script expressions, conditions and assignments from arbitrary
// bytes. The one-pass assignment must store, report and draw random numbers
// exactly as the plain loop does.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "script/expression.h"

namespace {

// Holds one run's variables, random source and event log, with the context wired so that every
// report and every store is appended to `events` in order; two runs can then be compared event for
// event.
struct Run {
  tallow::Variables vars;
  tallow::ScriptRandom random;
  std::vector<std::string> events;
  // Declared after `vars` and `random` because members are built in declaration order, so both
  // exist before `ctx` is given them.
  tallow::ExpressionContext ctx{vars, random, {}, {}};

  Run() {
    ctx.report = [this](std::string_view message) { events.emplace_back(message); };
    // A store of kind 'V', index 3 and value 7 is logged as "V3=7".
    ctx.on_store = [this](char kind, int index, int32_t value) {
      events.push_back(std::string(1, kind) + std::to_string(index) + "=" + std::to_string(value));
    };
  }
};

bool SameVariables(const tallow::Variables& a, const tallow::Variables& b) {
  return a.V == b.V && a.S == b.S && a.G == b.G &&
         std::equal(a.F.bytes().begin(), a.F.bytes().end(), b.F.bytes().begin()) &&
         std::equal(a.E.bytes().begin(), a.E.bytes().end(), b.E.bytes().begin()) &&
         std::equal(a.T.bytes().begin(), a.T.bytes().end(), b.T.bytes().begin());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Run fast;
  Run plain;
  tallow::ExecuteAssignment(text, fast.ctx);
  tallow::ExecuteAssignmentPlain(text, plain.ctx);
  // Both runs start from default-constructed random sources, so equal next draws show that both
  // paths drew the same amount.
  if (fast.events != plain.events || !SameVariables(fast.vars, plain.vars) ||
      fast.random.Next() != plain.random.Next()) {
    std::abort();
  }
  // Only crashes count here: the results are not checked, and both calls see the state the
  // assignment left.
  tallow::EvaluateExpression(text, fast.ctx);
  tallow::EvaluateCondition(text, fast.ctx);
  return 0;
}
