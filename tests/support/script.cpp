/*
 * Composes replay script text from small pieces: each mouse line is followed by its own poll, and
 * clicks are built by joining mouseAt results.
 */
#include "tests/support/script.h"

#include <sstream>

std::string mouseAt(int x, int y, int buttons) {
  std::ostringstream s;
  // Column 20, row 180 with the left button becomes "mouse 40 180 1".
  s << "mouse " << 2 * x << " " << y << " " << buttons << "\npoll\n";
  return s.str();
}

std::string leftClickAt(int x, int y) { return mouseAt(x, y, 1) + mouseAt(x, y, 0); }
std::string rightClickAt(int x, int y) { return mouseAt(x, y, 2) + mouseAt(x, y, 0); }
std::string clickInPlace(int x, int y) { return mouseAt(x, y, 0) + leftClickAt(x, y); }

std::string keys(const std::vector<int>& codes) {
  std::ostringstream s;
  s << "key";
  for (int c : codes) s << " " << c;
  s << "\n";
  return s.str();
}

std::string dumpAs(const std::string& name) { return "mouse 639 199 0\npoll\ndump " + name + "\n"; }
