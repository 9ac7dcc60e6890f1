// Expression evaluator, assignment executor and condition evaluator.
#include "script/expression.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "resources/name_case.h"

namespace tallow {
namespace {

constexpr std::string_view kBadExpression = "無効数式";
constexpr std::string_view kBadAssignment = "代入エラー";
constexpr size_t kConditionMaxBytes = 400;
// Assignment texts up to this long are normalised without an allocation: a
// script line's 2,047 bytes and its NUL.
constexpr size_t kShortTextBytes = 2048;

enum class Op : uint8_t { Add, Sub, Mul, Div, Rem, And, Or, Xor };

// Invalid: a bad expression, worth 0. Abandon: a variable index that is not a
// number, so the statement or condition using it cannot be carried out.
enum class Status : uint8_t { Ok, Invalid, Abandon };

struct Evaluation {
  int32_t value = 0;
  Status status = Status::Ok;
};

// A variable reference: its value and how many bytes it spans.
struct Operand {
  int32_t value = 0;
  size_t length = 0;
  Status status = Status::Ok;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The letters that name a variable (R, the random value, is read apart).
bool IsVariableLetter(char c) {
  switch (c) {
    case 'F': case 'E': case 'T': case 'V': case 'S': case 'G': case 'P':
      return true;
    default:
      return false;
  }
}

// Text in the engine ends at its first NUL, wherever the caller cut the view.
std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

void Report(ExpressionContext& ctx, std::string_view message) {
  if (ctx.report) ctx.report(message);
}

bool IsTerminator(char c) {
  switch (c) {
    case '=': case '<': case '>': case ';': case '!': case '&': case '|': case ']': case ',':
      return true;
    default:
      return false;
  }
}

std::optional<Op> SingleOperator(char c) {
  switch (c) {
    case '+': return Op::Add;
    case '-': return Op::Sub;
    case '*': return Op::Mul;
    case '/': return Op::Div;
    case '%': return Op::Rem;
    default: return std::nullopt;
  }
}

// The operator named by the byte after "_".
std::optional<Op> UnderscoreOperator(char c) {
  switch (c) {
    case '&': return Op::And;
    case '|': return Op::Or;
    case 'X': return Op::Xor;
    default: return std::nullopt;
  }
}

// 32-bit arithmetic that wraps instead of overflowing; division goes through
// 64 bits so that INT32_MIN / -1 wraps to INT32_MIN instead of trapping.
int32_t Apply(Op op, int32_t a, int32_t b) {
  const auto ua = static_cast<uint32_t>(a);
  const auto ub = static_cast<uint32_t>(b);
  switch (op) {
    case Op::Add: return static_cast<int32_t>(ua + ub);
    case Op::Sub: return static_cast<int32_t>(ua - ub);
    case Op::Mul: return static_cast<int32_t>(ua * ub);
    case Op::Div: return b == 0 ? 0 : static_cast<int32_t>(static_cast<int64_t>(a) / b);
    case Op::Rem: return b == 0 ? 0 : static_cast<int32_t>(static_cast<int64_t>(a) % b);
    case Op::And: return static_cast<int32_t>(ua & ub);
    case Op::Or: return static_cast<int32_t>(ua | ub);
    case Op::Xor: return static_cast<int32_t>(ua ^ ub);
  }
  return 0;
}

// The number in the `width` bytes at `pos`; nullopt when the text is shorter
// or any of them is not a digit.
std::optional<int> ReadIndex(std::string_view text, size_t pos, size_t width) {
  if (pos > text.size() || text.size() - pos < width) return std::nullopt;
  int value = 0;
  for (char c : text.substr(pos, width)) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Fixed index widths: T0000..T9999, G0..G9, the others three digits.
size_t IndexWidth(char letter) {
  if (letter == 'T') return 4;
  if (letter == 'G') return 1;
  return 3;
}

// "R" and its bound: the byte after "R" (a digit or a sign) and up to six
// more digits. A bound of 0 or below gives 0.
Operand ReadRandom(std::string_view text, size_t pos, ScriptRandom& random) {
  const size_t start = pos + 1;
  if (start >= text.size()) return {0, 0, Status::Abandon};
  size_t end = start + 1;
  while (end < text.size() && end - start <= 6 && IsDigit(text[end])) ++end;
  std::string_view field = text.substr(start, end - start);
  bool negative = false;
  if (field[0] == '-' || field[0] == '+') {
    negative = field[0] == '-';
    field.remove_prefix(1);
  }
  if (field.empty()) return {0, 0, Status::Abandon};
  int64_t bound = 0;
  for (char c : field) {
    if (!IsDigit(c)) return {0, 0, Status::Abandon};
    bound = bound * 10 + (c - '0');
  }
  if (negative) bound = -bound;
  return {random.Below(static_cast<int32_t>(bound)), end - pos, Status::Ok};
}

// The variable reference whose letter is at `pos`; nullopt when that byte
// starts no reference.
std::optional<Operand> ReadReference(std::string_view text, size_t pos, const Variables& vars,
                                     ScriptRandom& random) {
  const char letter = text[pos];
  if (letter == 'R') return ReadRandom(text, pos, random);
  if (!IsVariableLetter(letter)) return std::nullopt;
  const size_t width = IndexWidth(letter);
  const std::optional<int> index = ReadIndex(text, pos + 1, width);
  if (!index) return Operand{0, 0, Status::Abandon};
  const auto n = static_cast<size_t>(*index);
  Operand operand{0, 1 + width, Status::Ok};
  switch (letter) {
    case 'F': operand.value = vars.F.Test(*index) ? 1 : 0; break;
    case 'E': operand.value = vars.E.Test(*index) ? 1 : 0; break;
    case 'T': operand.value = vars.T.Test(*index) ? 1 : 0; break;
    case 'V': operand.value = vars.V[n]; break;
    case 'S': operand.value = vars.S[n]; break;
    case 'G': operand.value = vars.G[n]; break;
    case 'P': {
      const int32_t target = vars.V[n];
      if (target < 0 || static_cast<size_t>(target) >= vars.V.size()) return Operand{0, 0, Status::Invalid};
      operand.value = vars.V[static_cast<size_t>(target)];
      break;
    }
  }
  return operand;
}

// `text` holds no NUL: the callers have cut it at the first one.
Evaluation Evaluate(std::string_view text, const Variables& vars, ScriptRandom& random) {
  int32_t accumulator = 0;
  uint32_t operand = 0;
  Op op = Op::Add;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (IsTerminator(c)) break;
    if (IsDigit(c)) {
      // Digits also extend a value just read from a variable: V0015 is V001 * 10 + 5.
      operand = operand * 10u + static_cast<uint32_t>(c - '0');
      ++i;
      continue;
    }
    std::optional<Op> next = SingleOperator(c);
    size_t op_length = 1;
    if (c == '_') {
      next = i + 1 < text.size() ? UnderscoreOperator(text[i + 1]) : std::nullopt;
      if (!next) return {0, Status::Invalid};
      op_length = 2;
    }
    if (next) {
      accumulator = Apply(op, accumulator, static_cast<int32_t>(operand));
      operand = 0;
      op = *next;
      i += op_length;
      continue;
    }
    const std::optional<Operand> reference = ReadReference(text, i, vars, random);
    if (!reference) return {0, Status::Invalid};
    if (reference->status != Status::Ok) return {0, reference->status};
    operand = static_cast<uint32_t>(reference->value);
    i += reference->length;
  }
  return {Apply(op, accumulator, static_cast<int32_t>(operand)), Status::Ok};
}

// Upper-cases a..z and drops blanks, walking whole Shift-JIS characters so
// that a trail byte is never changed or taken for the start of another
// character. With `drop_all_blanks` tabs and full-width spaces go too. Stops
// before the character that would pass `max_bytes`. Writes to `out`, which
// has room for min(text.size(), max_bytes) bytes, and returns the bytes written.
size_t UpperCaseWithoutBlanks(std::string_view text, bool drop_all_blanks, size_t max_bytes, char* out) {
  size_t written = 0;
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<uint8_t>(text[i]);
    if (IsSjisLeadByte(b) && i + 1 < text.size()) {
      const auto trail = static_cast<uint8_t>(text[i + 1]);
      i += 2;
      if (drop_all_blanks && b == 0x81 && trail == 0x40) continue;  // full-width space
      if (written + 2 > max_bytes) break;
      out[written++] = static_cast<char>(b);
      out[written++] = static_cast<char>(trail);
      continue;
    }
    ++i;
    if (b == ' ' || (drop_all_blanks && b == '\t')) continue;
    if (written + 1 > max_bytes) break;
    out[written++] = static_cast<char>(b >= 'a' && b <= 'z' ? b - ('a' - 'A') : b);
  }
  return written;
}

// Whether UpperCaseWithoutBlanks could change `text`: a lower-case letter, a
// blank or tab, or a byte of a two-byte character (a full-width space).
// Every line of an assignment passes here: the test is written without
// branches so that the compiler can take many bytes at a time.
bool NeedsNormalising(std::string_view text) {
  unsigned found = 0;
  for (const char c : text) {
    const auto b = static_cast<uint8_t>(c);
    found |= static_cast<unsigned>(static_cast<uint8_t>(b - 'a') < 26) | static_cast<unsigned>(b == ' ') |
             static_cast<unsigned>(b == '\t') | static_cast<unsigned>(b >> 7);
  }
  return found != 0;
}

// Stores a value that has passed the checks of the statement; reports and
// returns without storing when the target refuses it.
void Store(char letter, int index, int32_t value, ExpressionContext& ctx) {
  Variables& vars = ctx.vars;
  const auto n = static_cast<size_t>(index);
  const bool is_flag_value = value == 0 || value == 1;
  switch (letter) {
    case 'V': vars.V[n] = value; break;
    case 'S': vars.S[n] = value; break;
    case 'G': vars.G[n] = value; break;
    case 'P': {
      const int32_t target = vars.V[n];
      if (target < 0 || static_cast<size_t>(target) >= vars.V.size()) return Report(ctx, kBadAssignment);
      vars.V[static_cast<size_t>(target)] = value;
      break;
    }
    case 'F':
      if (!is_flag_value) return;
      vars.F.Assign(index, value == 1);
      break;
    case 'E':
    case 'T':
      if (!is_flag_value) return Report(ctx, kBadAssignment);
      if (letter == 'E') {
        vars.E.Assign(index, value == 1);
      } else {
        vars.T.Assign(index, value == 1);
      }
      break;
    default:
      return Report(ctx, kBadAssignment);
  }
  if (ctx.on_store) ctx.on_store(letter, index, value);
}

// One statement: "<letter><index>" then one byte (the "=", not examined) and
// the value expression, which ends at the next ";" (or other terminator).
void RunStatement(std::string_view statement, ExpressionContext& ctx) {
  if (statement.empty() || statement[0] == ';') return;
  const char letter = statement[0];
  if (!IsVariableLetter(letter)) return Report(ctx, kBadAssignment);
  const size_t width = IndexWidth(letter);
  const std::optional<int> index = ReadIndex(statement, 1, width);
  if (!index) return Report(ctx, kBadAssignment);
  const size_t value_start = std::min(statement.size(), 1 + width + 1);
  const Evaluation result = Evaluate(statement.substr(value_start), ctx.vars, ctx.random);
  if (result.status != Status::Ok) Report(ctx, kBadExpression);
  if (result.status == Status::Abandon) return;
  Store(letter, *index, result.value, ctx);
}

bool IsComparisonByte(char c) {
  switch (c) {
    case ',': case '!': case '&': case '<': case '=': case '>': case '|':
      return true;
    default:
      return false;
  }
}

// Bytes taken by the character at `pos` (0 at or past the end).
size_t CharWidth(std::string_view text, size_t pos) {
  if (pos >= text.size()) return 0;
  return IsSjisLeadByte(static_cast<uint8_t>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

// Position of the first comparison or joining byte at or after `from`, whole
// characters at a time; text.size() when there is none.
size_t FindComparison(std::string_view text, size_t from) {
  size_t i = from;
  while (i < text.size()) {
    if (IsComparisonByte(text[i])) return i;
    i += CharWidth(text, i);
  }
  return text.size();
}

bool Compare(char op, bool or_equal, int32_t left, int32_t right) {
  switch (op) {
    case '=': return left == right;
    case '!': return left != right;
    case '<': return or_equal ? left <= right : left < right;
    case '>': return or_equal ? left >= right : left > right;
    default: return false;
  }
}

}  // namespace

int32_t EvaluateExpression(std::string_view text, ExpressionContext& ctx) {
  const Evaluation result = Evaluate(UpToNul(text), ctx.vars, ctx.random);
  if (result.status != Status::Ok) Report(ctx, kBadExpression);
  return result.value;
}

void ExecuteAssignment(std::string_view text, ExpressionContext& ctx) {
  text = UpToNul(text);
  // Script lines are mostly written in capitals without blanks already; the
  // others are normalised on the stack unless they are longer than a line.
  std::array<char, kShortTextBytes> local;
  std::string long_text;
  std::string_view rest = text;
  if (NeedsNormalising(text)) {
    char* out = local.data();
    if (text.size() > local.size()) {
      long_text.resize(text.size());
      out = long_text.data();
    }
    rest = std::string_view(out, UpperCaseWithoutBlanks(text, true, text.size(), out));
  }
  while (true) {
    RunStatement(rest, ctx);
    const size_t separator = rest.find(';');
    if (separator == std::string_view::npos) return;
    rest.remove_prefix(separator + 1);
  }
}

bool EvaluateCondition(std::string_view text, ExpressionContext& ctx) {
  text = UpToNul(text);
  if (!text.empty() && text[0] == '(') text.remove_prefix(1);
  text = text.substr(0, text.find(')'));
  std::array<char, kConditionMaxBytes> copy;
  const std::string_view clauses(copy.data(), UpperCaseWithoutBlanks(text, false, copy.size(), copy.data()));

  // Each side reports a bad expression; a bad variable index abandons the
  // whole condition.
  auto evaluate_side = [&](size_t from) -> std::optional<int32_t> {
    const Evaluation side = Evaluate(clauses.substr(std::min(from, clauses.size())), ctx.vars, ctx.random);
    if (side.status != Status::Ok) Report(ctx, kBadExpression);
    if (side.status == Status::Abandon) return std::nullopt;
    return side.value;
  };

  size_t pos = 0;
  while (true) {
    const std::optional<int32_t> left = evaluate_side(pos);
    if (!left) return false;
    // The comparison is searched from the clause's second character on.
    const size_t op_pos = FindComparison(clauses, pos + std::max<size_t>(CharWidth(clauses, pos), 1));
    const char op = op_pos < clauses.size() ? clauses[op_pos] : '\0';
    const bool or_equal = op_pos + 1 < clauses.size() && clauses[op_pos + 1] == '=';
    const std::optional<int32_t> right = evaluate_side(op_pos + (or_equal ? 2 : 1));
    if (!right) return false;
    const bool result = Compare(op, or_equal, *left, *right);

    // The clause ends at the first operator byte from the second character
    // after the operator on ("<=" thus does not end at its "=").
    const size_t after_op = op_pos + 1;
    const size_t end = FindComparison(clauses, after_op + std::max<size_t>(CharWidth(clauses, after_op), 1));
    if (end >= clauses.size()) return result;
    if (clauses[end] == '&' && !result) return false;
    if (clauses[end] == '|' && result) return true;
    pos = end + 1;
  }
}

}  // namespace tallow
