// The formulas' names.
#include "render/formula.h"

#include <charconv>

namespace {
// One table serves both directions: formulaOf searches it by name, nameOf by kind. The text in
// formulaNames is separate and must be kept in step by hand.
constexpr struct {
  FormulaKind kind;
  const char* name;
} Names[] = {
    {FormulaKind::Mandelbrot, "mandelbrot"},
    {FormulaKind::Multibrot, "multibrot"},
    {FormulaKind::BurningShip, "burning-ship"},
    {FormulaKind::Tricorn, "tricorn"},
    {FormulaKind::Celtic, "celtic"},
    {FormulaKind::Buffalo, "buffalo"},
    {FormulaKind::PerpendicularBurningShip, "perpendicular-burning-ship"},
};
}  // namespace

std::optional<Formula> formulaOf(std::string_view text) {
  const size_t colon = text.find(':');
  // Without a colon the count is npos, so the whole text is the name; "multibrot:5" gives
  // "multibrot".
  const std::string_view name = text.substr(0, colon);
  for (const auto& n : Names) {
    if (name != n.name) continue;
    Formula f;
    f.kind = n.kind;
    if (n.kind != FormulaKind::Multibrot) {
      // Even an empty power is refused here: "celtic:" names nothing.
      if (colon != std::string_view::npos) return std::nullopt;
      return f;
    }
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view power = text.substr(colon + 1);
    int32_t d = 0;
    const auto [at, error] = std::from_chars(power.data(), power.data() + power.size(), d);
    // from_chars stops at the first non-digit, so "5x" parses as 5 but fails the end check. The
    // range also keeps log2OfPower's table index in bounds.
    if (error != std::errc() || at != power.data() + power.size() || power.empty() || d < MinMultibrotPower ||
        d > MaxMultibrotPower)
      return std::nullopt;
    f.power = d;
    return f;
  }
  return std::nullopt;
}

std::string nameOf(const Formula& formula) {
  for (const auto& n : Names)
    if (n.kind == formula.kind)
      return formula.kind == FormulaKind::Multibrot ? std::string(n.name) + ":" + std::to_string(formula.power)
                                                    : std::string(n.name);
  // Reached only by a kind outside the table; withFormula falls back to Mandelbrot likewise.
  return "mandelbrot";
}

const char* formulaNames() {
  return "mandelbrot, multibrot:D (D 3 to 8), burning-ship, tricorn, celtic, buffalo, perpendicular-burning-ship";
}
