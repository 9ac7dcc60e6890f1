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
// Deferred: the reading stopped before a random value was drawn (below).
enum class Status : uint8_t { Ok, Invalid, Abandon, Deferred };

struct Evaluation {
  int32_t value = 0;
  Status status = Status::Ok;
  const char* stop = nullptr;  // where the reading ended
};

// What a byte means to the evaluator. A NUL ends an expression like a
// terminator: text in the engine ends at its first NUL, so callers may pass
// a whole line buffer.
enum class ByteClass : uint8_t { Other, Digit, Terminator, Operator, Underscore, Variable, Random };

struct ByteInfo {
  ByteClass kind = ByteClass::Other;
  Op op = Op::Add;  // for Operator, and for the byte after "_"
  bool operator_after_underscore = false;
  // Dropped by the normalising of assignment texts, or possibly part of a
  // two-byte character: blank, tab, any byte from 0x80 on. Normalising
  // changes nothing else but the case of a..z, which keeps every byte in
  // its place.
  bool moves_bytes = false;
};

using ByteTable = std::array<ByteInfo, 256>;

constexpr ByteTable kBytes = [] {
  ByteTable table{};
  for (int c = '0'; c <= '9'; ++c) table[static_cast<size_t>(c)].kind = ByteClass::Digit;
  for (char c : std::string_view("=<>;!&|],")) table[static_cast<uint8_t>(c)].kind = ByteClass::Terminator;
  table[0].kind = ByteClass::Terminator;
  const std::pair<char, Op> single[] = {{'+', Op::Add}, {'-', Op::Sub}, {'*', Op::Mul}, {'/', Op::Div}, {'%', Op::Rem}};
  for (const auto& [c, op] : single) table[static_cast<uint8_t>(c)] = {ByteClass::Operator, op, false, false};
  table['_'].kind = ByteClass::Underscore;
  const std::pair<char, Op> after_underscore[] = {{'&', Op::And}, {'|', Op::Or}, {'X', Op::Xor}};
  for (const auto& [c, op] : after_underscore) {
    table[static_cast<uint8_t>(c)].op = op;
    table[static_cast<uint8_t>(c)].operator_after_underscore = true;
  }
  for (char c : std::string_view("FETVSGP")) table[static_cast<uint8_t>(c)].kind = ByteClass::Variable;
  table['R'].kind = ByteClass::Random;
  table[' '].moves_bytes = true;
  table['\t'].moves_bytes = true;
  for (int c = 0x80; c <= 0xFF; ++c) table[static_cast<size_t>(c)].moves_bytes = true;
  return table;
}();

// The same for assignment text read before normalising: a..z read as A..Z.
constexpr ByteTable kFoldedBytes = [] {
  ByteTable table = kBytes;
  for (int c = 'a'; c <= 'z'; ++c) table[static_cast<size_t>(c)] = kBytes[static_cast<size_t>(c - ('a' - 'A'))];
  return table;
}();

const ByteInfo& Info(char c) { return kBytes[static_cast<uint8_t>(c)]; }

char UpperAscii(char c) { return static_cast<unsigned>(c - 'a') < 26u ? static_cast<char>(c - ('a' - 'A')) : c; }

bool IsVariableLetter(char c) { return Info(c).kind == ByteClass::Variable; }

// Text in the engine ends at its first NUL, wherever the caller cut the view.
std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

void Report(ExpressionContext& ctx, std::string_view message) {
  if (ctx.report) ctx.report(message);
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

// Fixed index widths: T0000..T9999, G0..G9, the others three digits.
size_t IndexWidth(char letter) {
  if (letter == 'T') return 4;
  if (letter == 'G') return 1;
  return 3;
}

// The number in the `width` bytes at `p`; -1 when fewer than `width` bytes
// are left before `end` or any of them is not a digit.
int ReadIndex(const char* p, const char* end, size_t width) {
  if (static_cast<size_t>(end - p) < width) return -1;
  int value = 0;
  bool bad = false;
  for (size_t k = 0; k < width; ++k) {
    const unsigned digit = static_cast<uint8_t>(p[k]) - unsigned{'0'};
    bad |= digit > 9;
    value = value * 10 + static_cast<int>(digit);
  }
  return bad ? -1 : value;
}

// The value of variable `letter` `index` (an index its width allows).
// Invalid for a pointer (P) to outside V.
Status ReadVariable(char letter, int index, const Variables& vars, int32_t& value) {
  const auto n = static_cast<size_t>(index);
  if (letter == 'V') {  // the usual one
    value = vars.V[n];
    return Status::Ok;
  }
  switch (letter) {
    case 'F': value = vars.F.Test(index) ? 1 : 0; break;
    case 'E': value = vars.E.Test(index) ? 1 : 0; break;
    case 'T': value = vars.T.Test(index) ? 1 : 0; break;
    case 'V': value = vars.V[n]; break;
    case 'S': value = vars.S[n]; break;
    case 'G': value = vars.G[n]; break;
    default: {  // 'P'
      const int32_t target = vars.V[n];
      if (target < 0 || static_cast<size_t>(target) >= vars.V.size()) return Status::Invalid;
      value = vars.V[static_cast<size_t>(target)];
      break;
    }
  }
  return Status::Ok;
}

// "R" at `p` and its bound: the byte after "R" (a digit or a sign) and up to
// six more digits. A bound of 0 or below gives 0. Sets `next` past the field.
Status ReadRandom(const char* p, const char* end, ScriptRandom& random, int32_t& value, const char*& next) {
  const char* field = p + 1;
  if (field >= end) return Status::Abandon;
  const char* field_end = field + 1;
  while (field_end < end && field_end - field <= 6 && Info(*field_end).kind == ByteClass::Digit) ++field_end;
  bool negative = false;
  const char* digit = field;
  if (*digit == '-' || *digit == '+') {
    negative = *digit == '-';
    ++digit;
  }
  if (digit == field_end) return Status::Abandon;
  int64_t bound = 0;
  for (; digit < field_end; ++digit) {
    if (Info(*digit).kind != ByteClass::Digit) return Status::Abandon;
    bound = bound * 10 + (*digit - '0');
  }
  value = random.Below(static_cast<int32_t>(negative ? -bound : bound));
  next = field_end;
  return Status::Ok;
}

// Reads the expression in [p, end) up to its first terminator (or NUL).
// `stop` is where reading ended: the terminator, the end, or the byte that
// made the expression bad. With `kRaw` the text is an assignment's before
// normalising: a..z read as A..Z, and an "R" reference stops the reading
// (Status::Deferred) before anything is drawn, so that the caller may
// evaluate the text again without drawing twice.
template <bool kRaw>
Evaluation Evaluate(const char* p, const char* end, const Variables& vars, ScriptRandom& random) {
  const ByteTable& table = kRaw ? kFoldedBytes : kBytes;
  int32_t accumulator = 0;
  uint32_t operand = 0;
  Op op = Op::Add;
  // The usual shape first, a token at a time: an operand (a variable or a
  // number, either extended by digits), then an operator or the terminator.
  // Anything else is left to the byte loop below, which goes on from where
  // this one stopped with the same registers.
  while (p < end) {
    const char c = *p;
    const ByteClass kind = table[static_cast<uint8_t>(c)].kind;
    if (kind == ByteClass::Variable) {
      const char letter = kRaw ? UpperAscii(c) : c;
      const size_t width = IndexWidth(letter);
      const int index = ReadIndex(p + 1, end, width);
      if (index < 0) break;
      int32_t value = 0;
      if (letter == 'V') {
        value = vars.V[static_cast<size_t>(index)];
      } else if (ReadVariable(letter, index, vars, value) != Status::Ok) {
        break;
      }
      operand = static_cast<uint32_t>(value);
      p += 1 + width;
    } else if (kind != ByteClass::Digit) {
      break;
    }
    for (; p < end && static_cast<unsigned>(*p - '0') < 10u; ++p) {
      operand = operand * 10u + static_cast<uint32_t>(*p - '0');
    }
    if (p == end) break;
    const ByteInfo& next = table[static_cast<uint8_t>(*p)];
    if (next.kind == ByteClass::Terminator) {
      return {Apply(op, accumulator, static_cast<int32_t>(operand)), Status::Ok, p};
    }
    size_t op_length = 1;
    Op next_op = next.op;
    const ByteInfo* second = p + 1 < end ? &table[static_cast<uint8_t>(p[1])] : nullptr;
    if (next.kind == ByteClass::Underscore && second && second->operator_after_underscore) {
      op_length = 2;
      next_op = second->op;
    } else if (next.kind != ByteClass::Operator) {
      break;
    }
    accumulator = Apply(op, accumulator, static_cast<int32_t>(operand));
    operand = 0;
    op = next_op;
    p += op_length;
  }
  while (p < end) {
    const char c = *p;
    const ByteInfo& info = table[static_cast<uint8_t>(c)];
    switch (info.kind) {
      case ByteClass::Digit:
        // Digits also extend a value just read from a variable: V0015 is V001 * 10 + 5.
        operand = operand * 10u + static_cast<uint32_t>(c - '0');
        ++p;
        continue;
      case ByteClass::Terminator:
        return {Apply(op, accumulator, static_cast<int32_t>(operand)), Status::Ok, p};
      case ByteClass::Operator:
        accumulator = Apply(op, accumulator, static_cast<int32_t>(operand));
        operand = 0;
        op = info.op;
        ++p;
        continue;
      case ByteClass::Underscore: {
        if (p + 1 >= end) return {0, Status::Invalid, p};
        const ByteInfo& second = table[static_cast<uint8_t>(p[1])];
        if (!second.operator_after_underscore) return {0, Status::Invalid, p};
        accumulator = Apply(op, accumulator, static_cast<int32_t>(operand));
        operand = 0;
        op = second.op;
        p += 2;
        continue;
      }
      case ByteClass::Variable: {
        const char letter = kRaw ? UpperAscii(c) : c;
        const size_t width = IndexWidth(letter);
        const int index = ReadIndex(p + 1, end, width);
        if (index < 0) return {0, Status::Abandon, p};
        int32_t value = 0;
        if (ReadVariable(letter, index, vars, value) != Status::Ok) return {0, Status::Invalid, p};
        operand = static_cast<uint32_t>(value);
        p += 1 + width;
        continue;
      }
      case ByteClass::Random: {
        if (kRaw) return {0, Status::Deferred, p};
        int32_t value = 0;
        const Status status = ReadRandom(p, end, random, value, p);
        if (status != Status::Ok) return {0, status, p};
        operand = static_cast<uint32_t>(value);
        continue;
      }
      case ByteClass::Other:
        return {0, Status::Invalid, p};
    }
  }
  return {Apply(op, accumulator, static_cast<int32_t>(operand)), Status::Ok, p};
}

Evaluation Evaluate(std::string_view text, const Variables& vars, ScriptRandom& random) {
  return Evaluate<false>(text.data(), text.data() + text.size(), vars, random);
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

// Stores a value that has passed the checks of the statement; reports and
// returns without storing when the target refuses it.
inline void Store(char letter, int index, int32_t value, ExpressionContext& ctx) {
  Variables& vars = ctx.vars;
  const auto n = static_cast<size_t>(index);
  const bool is_flag_value = value == 0 || value == 1;
  if (letter == 'V') {  // the usual one
    vars.V[n] = value;
    if (ctx.on_store) ctx.on_store(letter, index, value);
    return;
  }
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
  const char* const end = statement.data() + statement.size();
  const int index = ReadIndex(statement.data() + 1, end, width);
  if (index < 0) return Report(ctx, kBadAssignment);
  const size_t value_start = std::min(statement.size(), 1 + width + 1);
  const Evaluation result = Evaluate<false>(statement.data() + value_start, end, ctx.vars, ctx.random);
  if (result.status != Status::Ok) Report(ctx, kBadExpression);
  if (result.status == Status::Abandon) return;
  Store(letter, index, result.value, ctx);
}

// The plain assignment loop over a text without NULs: normalised as a whole
// (on the stack unless it is longer than a script line), then statement by
// statement, each next one found after the first ";".
void RunNormalised(std::string_view text, ExpressionContext& ctx) {
  std::array<char, kShortTextBytes> local;
  std::string long_text;
  char* out = local.data();
  if (text.size() > local.size()) {
    long_text.resize(text.size());
    out = long_text.data();
  }
  std::string_view rest(out, UpperCaseWithoutBlanks(text, true, text.size(), out));
  while (true) {
    RunStatement(rest, ctx);
    const size_t separator = rest.find(';');
    if (separator == std::string_view::npos) return;
    rest.remove_prefix(separator + 1);
  }
}

// The next statement's start: after the first ";" at or after `p`, or the
// NUL or end that finishes the text.
const char* AfterSeparator(const char* p, const char* end) {
  while (p < end && *p != ';' && *p != '\0') ++p;
  return p < end && *p == ';' ? p + 1 : p;
}

// A statement the fast path could not finish, run as the plain loop would:
// its bytes up to the next ";" decide. Single-byte text is normalised here,
// a statement at a time (a..z and blanks change in place or vanish, and a
// ";" cannot hide in a two-byte character). Returns the next statement's
// start, or nullptr when the statement holds a two-byte character or its
// value expression starts past the ";": then nothing has been run and the
// plain loop must take the text from `p` on.
const char* RunStatementCarefully(const char* p, const char* end, ExpressionContext& ctx) {
  std::array<char, kShortTextBytes> local;
  size_t length = 0;
  const char* separator = p;
  for (; separator < end && *separator != ';' && *separator != '\0'; ++separator) {
    const auto b = static_cast<uint8_t>(*separator);
    if (b >= 0x80 || length == local.size()) return nullptr;
    if (b == ' ' || b == '\t') continue;
    local[length++] = static_cast<char>(b - (static_cast<unsigned>(b - 'a') < 26u ? 'a' - 'A' : 0));
  }
  const std::string_view statement(local.data(), length);
  const bool ends_in_separator = separator < end && *separator == ';';
  if (ends_in_separator && !statement.empty() && IsVariableLetter(statement[0]) &&
      statement.size() == 1 + IndexWidth(statement[0])) {
    return nullptr;
  }
  RunStatement(statement, ctx);
  return ends_in_separator ? separator + 1 : separator;
}

// One statement at `p` read straight from the script text. Returns the next
// statement's start, or nullptr as RunStatementCarefully does.
//
// Normalising upper-cases a..z in place and otherwise only drops blanks,
// tabs and full-width spaces, never moving a ";" among the other bytes. A
// statement whose letter, index, "=" byte and value expression (up to its
// terminator) hold no byte that could move therefore reads the same raw
// (with a..z taken as A..Z) as normalised, and the bytes after the
// terminator only matter for finding the next ";". Anything else goes the
// careful way before a value is stored, an error reported or a random value
// drawn.
const char* RunRawStatement(const char* p, const char* end, ExpressionContext& ctx) {
  const char letter = UpperAscii(*p);
  if (!IsVariableLetter(letter)) return RunStatementCarefully(p, end, ctx);
  const size_t width = IndexWidth(letter);
  const int index = ReadIndex(p + 1, end, width);
  const char* const equals = p + 1 + width;
  if (index < 0 || equals >= end || Info(*equals).moves_bytes || *equals == ';' || *equals == '\0') {
    return RunStatementCarefully(p, end, ctx);
  }
  const Evaluation result = Evaluate<true>(equals + 1, end, ctx.vars, ctx.random);
  if (result.status != Status::Ok) return RunStatementCarefully(p, end, ctx);
  Store(letter, index, result.value, ctx);
  return AfterSeparator(result.stop, end);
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
  const Evaluation result = Evaluate(text, ctx.vars, ctx.random);  // a NUL ends it
  if (result.status != Status::Ok) Report(ctx, kBadExpression);
  return result.value;
}

// Script lines are mostly written in capitals without blanks: their
// statements run straight from the text, and the first one that would read
// differently once normalised hands the rest to the plain loop. The text
// ends at its first NUL, which the statements stop at.
void ExecuteAssignment(std::string_view text, ExpressionContext& ctx) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end && *p != '\0') {
    if (*p == ';') {  // an empty statement
      ++p;
      continue;
    }
    const char* next = RunRawStatement(p, end, ctx);
    if (!next) return RunNormalised(UpToNul(std::string_view(p, static_cast<size_t>(end - p))), ctx);
    p = next;
  }
}

void ExecuteAssignmentPlain(std::string_view text, ExpressionContext& ctx) { RunNormalised(UpToNul(text), ctx); }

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
