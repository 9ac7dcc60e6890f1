// The script number language: expressions read strictly left to right, the
// assignment statement of "!" lines and `calc`, and the conditions of `if`.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "script/random.h"
#include "script/variables.h"

namespace tallow {

/// What the evaluator works on. `report` receives the error texts "無効数式"
/// (bad expression) and "代入エラー" (assignment not carried out); it may be
/// empty. `on_store` sees every value actually stored by an assignment, with
/// the kind letter ('F','E','T','V','S','G','P'), the index as written (for
/// 'P' the pointer index n, not V[n]) and the value (0 or 1 for flags); it may
/// be empty. The engine refreshes its menus on stores to S000 and S028.
struct ExpressionContext {
  Variables& vars;
  ScriptRandom& random;
  std::function<void(std::string_view message)> report;
  std::function<void(char kind, int index, int32_t value)> on_store;
};

/// Evaluates the expression at the start of `text` (Shift-JIS bytes) up to the
/// first terminator ("=", "<", ">", ";", "!", "&", "|", "]", ","), a NUL or
/// the end. Operators apply strictly left to right with 32-bit wrap-around;
/// "/" and "%" by 0 give 0. Any other byte (a blank, a lower-case letter, a
/// two-byte character...) or a variable index that is not all digits reports
/// "無効数式" and gives 0. Draws from `ctx.random` for each "R" reference.
int32_t EvaluateExpression(std::string_view text, ExpressionContext& ctx);

/// Runs the statements of an assignment (the text after "!" or "calc "),
/// separated by ";": upper-cases a..z, removes blanks, tabs and full-width
/// spaces, then stores each "<letter><index>=<expression>". An unknown letter,
/// an index that is not all digits, a pointer (P) to outside V000..V999 or a
/// flag value other than 0/1 for E or T reports "代入エラー" and that
/// statement stores nothing (an F flag given another value is left alone
/// silently). A bad expression stores 0, except a bad variable index inside
/// it, which drops the statement. Empty statements are skipped.
void ExecuteAssignment(std::string_view text, ExpressionContext& ctx);

/// The same as ExecuteAssignment, done the plain way: the whole text is
/// normalised first, then run statement by statement. ExecuteAssignment reads
/// the usual capitals-only statements straight from the text instead; this
/// form is kept as the reference that its results are checked against.
void ExecuteAssignmentPlain(std::string_view text, ExpressionContext& ctx);

/// Evaluates a condition such as "(V001>=3&F010=1)": the text after an
/// optional "(" up to the first ")" (at most 400 bytes once blanks are dropped
/// and a..z upper-cased) is a chain of "<expr><cmp><expr>" clauses with the
/// comparisons = == ! != < <= > >= (signed), joined by "&" and "|" from left
/// to right with short circuit and no precedence; "," just goes on to the next
/// clause. A clause without a known comparison is false. A bad variable index
/// reports "無効数式" and makes the whole condition false.
bool EvaluateCondition(std::string_view text, ExpressionContext& ctx);

}  // namespace tallow
