// Highway's run-time choice of instruction set, made here instead of in libhwy: loading
// that library runs a static initialiser that measures its timer for about 5 ms at every
// start of every program linked with it, longer than a whole full-view picture takes to
// compute. The kernels' HWY_DYNAMIC_DISPATCH needs only these three procedures (and the
// tests the fourth, builds with Highway's own checks on the fifth); each says the same as
// the library's.
//
// The chosen target is process-wide, as Highway's own is: one atomic mask, written once
// by the first dispatch (or by a test), never a per-picture setting.
#include <hwy/targets.h>
#if HWY_ARCH_X86
#include <cpuid.h>
#endif

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace hwy {
namespace {

#if HWY_ARCH_X86
// A feature bit of CPUID leaf (and subleaf) in register ECX, for the features that not
// every compiler's __builtin_cpu_supports can name (clang 14 knows no f16c, lzcnt or vaes).
bool cpuidEcx(unsigned leaf, unsigned subleaf, unsigned bit) {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid_count(leaf, subleaf, &eax, &ebx, &ecx, &edx) == 0) return false;
  return (ecx >> bit) & 1u;
}
#endif

// Whether the processor and the system offer every feature Highway's target needs; a
// feature the compiler's test cannot name keeps the target out (slower, never wrong:
// every target draws the same picture).
int64_t detectedTargets() {
  int64_t targets = HWY_BASELINE_SCALAR;
#if HWY_ARCH_X86
  const bool ssse3 =
      __builtin_cpu_supports("sse2") && __builtin_cpu_supports("sse3") && __builtin_cpu_supports("ssse3");
  const bool sse4 = ssse3 && __builtin_cpu_supports("sse4.1") && __builtin_cpu_supports("sse4.2") &&
                    __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("aes");
  const bool avx2 = sse4 && __builtin_cpu_supports("avx") && __builtin_cpu_supports("avx2") &&
                    __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
                    __builtin_cpu_supports("fma") && cpuidEcx(1, 0, 29) && cpuidEcx(0x80000001u, 0, 5);
  const bool avx3 = avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
                    __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512bw");
  const bool avx3dl = avx3 && __builtin_cpu_supports("avx512vnni") && __builtin_cpu_supports("vpclmulqdq") &&
                      __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
                      cpuidEcx(7, 0, 9) && __builtin_cpu_supports("avx512vpopcntdq") &&
                      __builtin_cpu_supports("avx512bitalg");
  if (ssse3) targets |= HWY_SSSE3;
  if (sse4) targets |= HWY_SSE4;
  if (avx2) targets |= HWY_AVX2;
  if (avx3) targets |= HWY_AVX3;
  if (avx3dl) targets |= HWY_AVX3_DL;
#endif
  return targets;
}

std::atomic<int64_t> targetsForTest{0};

}  // namespace

int64_t SupportedTargets() {
  const int64_t forTest = targetsForTest.load();
  return forTest != 0 ? forTest : detectedTargets();
}

void SetSupportedTargetsForTest(int64_t targets) {
  targetsForTest.store(targets);
  GetChosenTarget().DeInit();
}

ChosenTarget& GetChosenTarget() {
  static ChosenTarget chosen;
  return chosen;
}

// A failed check of Highway's own, made only where its checks are on (the sanitizer and
// unoptimised builds): where and what, then the end.
void Abort(const char* file, int line, const char* format, ...) {
  char what[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(what, sizeof what, format, args);
  va_end(args);
  std::fprintf(stderr, "Abort at %s:%d: %s\n", file, line, what);
  std::abort();
}

}  // namespace hwy
