// Highway 1.0's WebAssembly target has no double lanes, so the renderer's vector code is
// compiled for its portable 128-bit target alone, which the compiler turns into WebAssembly
// SIMD (f64x2) with -msimd128: the same operations in the same order, so the same results.
// With a single target, Highway's dispatch names the target's namespace before the
// renderer's own; the alias lets that name resolve.
#pragma once

namespace kelp_render {
namespace N_EMU128 {}
}  // namespace kelp_render
namespace N_EMU128 {
namespace kelp_render = ::kelp_render::N_EMU128;
}  // namespace N_EMU128
