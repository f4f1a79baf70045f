// The fixture of the end-to-end tests: an X server, a window program and folders of their own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/xsession.h"
#include "tests/support/run.h"

// Every test has an X server, a window program and a replay directory of its own; what a
// failed test leaves (the program's output, the pictures that differ) is kept.
class WindowSession : public testing::Test {
 protected:
  void SetUp() override {
    scratch_ = std::make_unique<ScratchDir>();
    base_ = scratch_->path();
    work_ = base_ + "/window";
    replay_ = base_ + "/replay";
    std::filesystem::create_directory(work_);
    std::filesystem::create_directory(replay_);
    std::string why;
    if (!server_.start(base_ + "/xvfb.log", &why))
      GTEST_SKIP() << "no X server can be started here (" << why << ")";
    window_ = std::make_unique<WindowProgram>(server_, work_, base_);
  }

  // Most sessions run at twice the size: smaller screenshots, the same mapping to check.
  testing::AssertionResult startWindow(const std::vector<std::string>& args = {"--scale", "2"}) {
    std::string why;
    if (window_->start(args, 30000, &why)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << why;
  }

  void TearDown() override {
    if (window_) window_->kill();
    window_.reset();
    server_.stop();
    scratch_.reset();
  }

  std::unique_ptr<ScratchDir> scratch_;
  XServer server_;
  std::unique_ptr<WindowProgram> window_;
  std::string base_, work_, replay_;
};
