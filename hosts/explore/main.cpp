// kelp-orbit-explore: fly into the deep with a mouse; the picture at rest is exact.
#include <cstdio>

#include "hosts/explore/explorer.h"

int main(int argc, char** argv) {
  ExploreRequest request;
  std::string message;
  if (const int end = parseExploreCommand(argc, argv, request, message); end >= 0) {
    if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
    return end;
  }
  return request.script.empty() ? runWindow(request) : playScript(request);
}
