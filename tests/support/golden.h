// Golden files: expected outputs kept in tests/golden and accepted by a person.
//
// A whole screen (a dump: 64,000 indices and the 768 palette bytes) is kept as NAME.png, a
// paletted PNG that holds the exact indices and, widened, the exact palette: the file a
// person looks at is the file compared. Anything else, and the screens that were golden
// before pictures were (startup), is kept as NAME.bin, a screen with NAME.png beside it.
//
// Every comparison with a golden file goes through expectGolden. When one differs, the
// actual output is written as NAME-actual.bin (and a screen as NAME-actual.png) in a
// folder that is kept, and the failure names it. After a person has looked at the new
// pictures, running the tests with KELP_UPDATE_GOLDEN=1 rewrites every golden file that a
// test compares; those tests are then reported as skipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Whether this run rewrites the golden files (KELP_UPDATE_GOLDEN=1).
bool updatingGoldenFiles();
// The golden bytes of NAME (a screen as a dump); empty when there are none.
std::vector<uint8_t> goldenBytes(const std::string& name);
// Records a failure unless actual equals the golden bytes of NAME; rewrites the golden
// file instead when updatingGoldenFiles().
void expectGolden(const std::string& name, const std::vector<uint8_t>& actual);
