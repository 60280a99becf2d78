/*
 * Creates a directory named after the running test and the process, and deletes it with everything
 * in it on destruction. The name depends on nothing else, so a test should hold one TempDir at a
 * time: a second would clear the first one's files.
 */
#pragma once
// A fresh directory under the test build's scratch area, removed when the test ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testio {

class TempDir {
 public:
  TempDir() {
    const char* base = std::getenv("RACING_TEST_TMP");
    // A variable that is set but empty counts as unset.
    std::filesystem::path root = base && *base ? base : std::filesystem::temp_directory_path();
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
    path_ = root / (name + "-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left behind. create_directories
    // then also makes missing parents, which are needed when a parameterised test has a slash in
    // its name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code form reports failure without throwing, which matters inside a destructor.
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace testio
