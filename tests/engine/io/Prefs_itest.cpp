#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <chrono>
#include <fstream>
#include <thread>

#include "engine/io/Prefs.h"
#include "support/io/LogCapture.h"
#include "support/io/TempDir.h"

using engine::Prefs;
namespace fs = std::filesystem;

namespace {
struct PrefsFile : testing::Test {
  testio::TempDir dir;
  void TearDown() override { Prefs::Close(); }
};

int CountCorruptCopies(const fs::path& dir) {
  int n = 0;
  for (auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().starts_with("prefs.sqlite.corrupt-");
  return n;
}
}  // namespace

TEST_F(PrefsFile, PersistsAcrossReopenAndCreatesDirectory) {
  fs::path sub = dir.Path() / "a" / "b";
  ASSERT_TRUE(Prefs::Open(sub));
  EXPECT_TRUE(Prefs::IsOpenOnDisk());
  EXPECT_EQ(Prefs::FilePath(), sub / "prefs.sqlite");
  Prefs::SetString("TermsOfUse", "1");
  Prefs::SetInt("n", 42);
  Prefs::SetFloat("f", 2.25f);
  Prefs::Close();
  EXPECT_FALSE(Prefs::HasKey("n"));
  ASSERT_TRUE(Prefs::Open(sub));
  EXPECT_EQ(Prefs::GetString("TermsOfUse"), "1");
  EXPECT_EQ(Prefs::GetInt("n"), 42);
  EXPECT_EQ(Prefs::GetFloat("f"), 2.25f);
}

// A process killed right after a write finds the value at its next start.
TEST_F(PrefsFile, WriteIsDurableWhenTheCallReturns) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Prefs::Open(dir.Path());
    Prefs::SetString("SkinsSave", "{\"a\":1}");
    Prefs::SetInt("counter", 3);
    ::raise(SIGKILL);  // no destructors, no close, no checkpoint
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_TRUE(Prefs::Open(dir.Path()));
  EXPECT_EQ(Prefs::GetString("SkinsSave"), "{\"a\":1}");
  EXPECT_EQ(Prefs::GetInt("counter"), 3);
}

TEST_F(PrefsFile, CorruptFileIsMovedAsideAndReplaced) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string damagedHeader = std::string("SQLite format 3\0", 16) + std::string(4080, '\x5a');
  const Case cases[] = {
      {"garbage", std::string(5000, 'x')},
      {"damaged pages", damagedHeader},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir.Path());
    fs::create_directories(dir.Path());
    {
      std::ofstream f(dir.Path() / "prefs.sqlite", std::ios::binary);
      f << c.bytes;
    }
    testio::LogCapture log;
    EXPECT_TRUE(Prefs::Open(dir.Path())) << c.name;
    EXPECT_EQ(log.Count(engine::LogLevel::Error, {"moved aside"}), 1) << c.name;
    EXPECT_EQ(CountCorruptCopies(dir.Path()), 1) << c.name;
    EXPECT_FALSE(Prefs::HasKey("x"));
    Prefs::SetInt("x", 1);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir.Path()));
    EXPECT_EQ(Prefs::GetInt("x"), 1) << c.name;
    Prefs::Close();
  }
}

TEST_F(PrefsFile, UnusableDirectoryFallsBackToMemory) {
  fs::path file = dir.Path() / "not-a-dir";
  std::ofstream(file) << "x";
  testio::LogCapture log;
  EXPECT_FALSE(Prefs::Open(file));
  EXPECT_FALSE(Prefs::IsOpenOnDisk());
  Prefs::SetInt("k", 1);
  EXPECT_EQ(Prefs::GetInt("k"), 1);
  EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
}

namespace {
// A second connection to the store file, as another process would hold it.
struct OtherHolder {
  sqlite3* db = nullptr;
  explicit OtherHolder(const fs::path& file) { sqlite3_open(file.c_str(), &db); }
  ~OtherHolder() { sqlite3_close(db); }
  int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};
}  // namespace

TEST_F(PrefsFile, AStoreLockedAtOpenIsNotReadableAndItsKeptWritesGoInWhenItFrees) {
  ASSERT_TRUE(Prefs::Open(dir.Path()));
  Prefs::SetInt("TermsOfUse", 1);
  Prefs::SetString("DesktopClientId", "client-7");
  Prefs::SetString("Old", "x");
  Prefs::Close();
  {
    OtherHolder other(dir.Path() / "prefs.sqlite");
    ASSERT_EQ(other.Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"), SQLITE_OK);
    testio::LogCapture log;
    EXPECT_FALSE(Prefs::Open(dir.Path()));
    EXPECT_FALSE(Prefs::IsOpenOnDisk());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, {"locked by another process", "kept in memory", "when it frees"}), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, {"moved aside"}), 0);
    EXPECT_EQ(CountCorruptCopies(dir.Path()), 0);
    // Nothing of the file can be read: a key that reads as absent may well be there.
    EXPECT_FALSE(Prefs::IsReadable());
    EXPECT_FALSE(Prefs::HasKey("DesktopClientId"));
    // This run's writes are kept and read back from memory.
    Prefs::SetInt("k", 2);
    Prefs::DeleteKey("Old");
    EXPECT_EQ(Prefs::GetInt("k"), 2);
    EXPECT_FALSE(Prefs::HasKey("Old"));
    EXPECT_EQ(Prefs::KeptWrites(), 2u);
    EXPECT_FALSE(Prefs::RetryPending()) << "still locked";
  }
  // The other holder is gone: the next retry opens the file and writes what was kept.
  EXPECT_TRUE(Prefs::RetryPending());
  EXPECT_TRUE(Prefs::IsReadable());
  EXPECT_TRUE(Prefs::IsOpenOnDisk());
  EXPECT_EQ(Prefs::KeptWrites(), 0u);
  EXPECT_EQ(Prefs::GetString("DesktopClientId"), "client-7") << "the player's identity, read at last";
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(dir.Path()));
  EXPECT_EQ(Prefs::GetInt("TermsOfUse"), 1);
  EXPECT_EQ(Prefs::GetInt("k"), 2);
  EXPECT_FALSE(Prefs::HasKey("Old"));
}

TEST_F(PrefsFile, WritesThatFindTheStoreLockedAreKeptInOrderAndWrittenWhenItFrees) {
  ASSERT_TRUE(Prefs::Open(dir.Path()));
  Prefs::SetString("a", "1");
  Prefs::SetString("gone", "1");
  OtherHolder other(dir.Path() / "prefs.sqlite");
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE; INSERT INTO prefs(key, kind, value) VALUES('b', 2, 'x');"), SQLITE_OK);
  testio::LogCapture log;
  Prefs::SetString("SkinsSave", "{}");
  EXPECT_EQ(log.Count(engine::LogLevel::Error, {"cannot write", "SkinsSave", "locked"}), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, {"SkinsSave", "kept in memory"}), 1);
  EXPECT_EQ(Prefs::GetString("a"), "1");  // reads still work
  EXPECT_TRUE(Prefs::IsReadable());
  EXPECT_EQ(Prefs::GetString("SkinsSave"), "{}") << "a kept write reads back";
  // Later writes queue behind the kept one without trying the file (and its wait) again.
  Prefs::SetString("SkinsSave", "{\"b\":2}");
  Prefs::SetInt("TermsOfUse", 1);
  Prefs::DeleteKey("gone");
  EXPECT_EQ(log.Count(engine::LogLevel::Error, {"cannot write"}), 1);
  EXPECT_EQ(Prefs::KeptWrites(), 3u);
  EXPECT_EQ(Prefs::GetString("SkinsSave"), "{\"b\":2}");
  EXPECT_FALSE(Prefs::HasKey("gone"));
  EXPECT_FALSE(Prefs::RetryPending()) << "still locked";
  other.Exec("COMMIT");
  EXPECT_TRUE(Prefs::RetryPending());
  EXPECT_EQ(Prefs::KeptWrites(), 0u);
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(dir.Path()));
  EXPECT_EQ(Prefs::GetString("SkinsSave"), "{\"b\":2}");
  EXPECT_EQ(Prefs::GetInt("TermsOfUse"), 1);
  EXPECT_FALSE(Prefs::HasKey("gone"));
  EXPECT_EQ(Prefs::GetString("b"), "x") << "the other program's write stays";
}

TEST_F(PrefsFile, AWriteKeptWhenTheRunEndsGetsALastTry) {
  ASSERT_TRUE(Prefs::Open(dir.Path()));
  {
    OtherHolder other(dir.Path() / "prefs.sqlite");
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE;"), SQLITE_OK);
    Prefs::SetInt("TermsOfUse", 1);
    EXPECT_EQ(Prefs::KeptWrites(), 1u);
  }
  Prefs::Close();  // the other program is gone by then
  ASSERT_TRUE(Prefs::Open(dir.Path()));
  EXPECT_EQ(Prefs::GetInt("TermsOfUse"), 1);
}

// Another program holds the write lock to the end of the run: what the store kept goes to a side
// file (written whole, then renamed), and the next start puts it into the store before anything
// reads it, newer than what the store held, then removes the file.
TEST_F(PrefsFile, WritesKeptToTheEndWaitInASideFileAndTheNextStartPutsThemIn) {
  const fs::path side = dir.Path() / "prefs.sqlite.kept";
  const std::string odd("a\0\xff\"b", 5);  // a text of any bytes comes back whole
  ASSERT_TRUE(Prefs::Open(dir.Path()));
  Prefs::SetString("DesktopClientId", "old-id");
  Prefs::SetString("Gone", "x");
  {
    OtherHolder other(dir.Path() / "prefs.sqlite");
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE;"), SQLITE_OK);
    Prefs::SetInt("TermsOfUse", 1);
    Prefs::SetString("DesktopClientId", odd);
    Prefs::SetFloat("Volume", 0.3f);
    Prefs::DeleteKey("Gone");
    EXPECT_EQ(Prefs::KeptWrites(), 4u);
    testio::LogCapture log;
    Prefs::Close();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, {"4 kept setting(s)", "prefs.sqlite.kept", "next start"}), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, {"lost"}), 0);
  }
  ASSERT_TRUE(fs::exists(side));
  EXPECT_FALSE(fs::exists(side.string() + ".tmp"));

  testio::LogCapture log;
  ASSERT_TRUE(Prefs::Open(dir.Path()));
  EXPECT_EQ(log.Count(engine::LogLevel::Info, {"4 setting(s) kept by the last run"}), 1);
  EXPECT_FALSE(fs::exists(side)) << "the store holds them now";
  EXPECT_EQ(Prefs::KeptWrites(), 0u);
  EXPECT_EQ(Prefs::GetInt("TermsOfUse"), 1);
  EXPECT_EQ(Prefs::GetString("DesktopClientId"), odd) << "the newer value, not the store's";
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume"), 0.3f);
  EXPECT_FALSE(Prefs::HasKey("Gone"));
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(dir.Path()));
  EXPECT_EQ(Prefs::GetString("DesktopClientId"), odd) << "in the file itself";
}

// The next start finds the store still locked: the side file's values are read back from memory
// meanwhile, and the file stays until they are in the store, whether a retry or a second open (as
// the boot makes when the runner's open found the store locked) finds it free.
TEST_F(PrefsFile, ASideFileWaitsWhileTheStoreIsStillLocked) {
  const fs::path side = dir.Path() / "prefs.sqlite.kept";
  for (bool openAgain : {false, true}) {
    SCOPED_TRACE(openAgain ? "open again" : "retry");
    ASSERT_TRUE(Prefs::Open(dir.Path()));
    Prefs::DeleteAll();
    {
      OtherHolder other(dir.Path() / "prefs.sqlite");
      ASSERT_EQ(other.Exec("BEGIN IMMEDIATE;"), SQLITE_OK);
      Prefs::SetInt("TermsOfUse", 1);
      Prefs::Close();
    }
    ASSERT_TRUE(fs::exists(side));
    {
      OtherHolder other(dir.Path() / "prefs.sqlite");
      ASSERT_EQ(other.Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"), SQLITE_OK);
      EXPECT_FALSE(Prefs::Open(dir.Path()));
      EXPECT_EQ(Prefs::GetInt("TermsOfUse"), 1) << "kept in memory like any write";
      Prefs::SetString("DesktopClientId", "client-9");
      EXPECT_FALSE(Prefs::RetryPending());
      EXPECT_TRUE(fs::exists(side));
    }
    if (openAgain) EXPECT_TRUE(Prefs::Open(dir.Path()));
    else EXPECT_TRUE(Prefs::RetryPending());
    EXPECT_EQ(Prefs::KeptWrites(), 0u);
    EXPECT_FALSE(fs::exists(side));
    Prefs::SetInt("Later", 3);
    EXPECT_EQ(Prefs::KeptWrites(), 0u) << "written straight to the store again";
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir.Path()));
    EXPECT_EQ(Prefs::GetInt("TermsOfUse"), 1);
    EXPECT_EQ(Prefs::GetString("DesktopClientId"), "client-9");
    EXPECT_EQ(Prefs::GetInt("Later"), 3);
    Prefs::Close();
  }
}

// The other program lets go within the last tries at exit: the writes go to the store itself.
TEST_F(PrefsFile, AStoreFreedWithinTheLastTriesTakesTheWritesItself) {
  ASSERT_TRUE(Prefs::Open(dir.Path()));
  OtherHolder other(dir.Path() / "prefs.sqlite");
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE;"), SQLITE_OK);
  Prefs::SetInt("TermsOfUse", 1);
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.Exec("COMMIT");
  });
  Prefs::Close();
  release.join();
  EXPECT_FALSE(fs::exists(dir.Path() / "prefs.sqlite.kept"));
  ASSERT_TRUE(Prefs::Open(dir.Path()));
  EXPECT_EQ(Prefs::GetInt("TermsOfUse"), 1);
}

// A side file that is not one (a hand edit, a file of another program) changes nothing.
TEST_F(PrefsFile, ASideFileThatIsNotOneIsLoggedAndRemoved) {
  ASSERT_TRUE(Prefs::Open(dir.Path()));
  Prefs::SetInt("TermsOfUse", 1);
  Prefs::Close();
  for (const char* text : {"not json", R"({"cleared":true})", R"({"cleared":true,"writes":[["!!",0,1]]})",
                           R"({"cleared":false,"writes":[["VGVybXNPZlVzZQ==",7,0]]})", "[[[[[[[[[[[[[[[[[[[[[[[[[[[["}) {
    SCOPED_TRACE(text);
    std::ofstream(dir.Path() / "prefs.sqlite.kept") << text;
    testio::LogCapture log;
    ASSERT_TRUE(Prefs::Open(dir.Path()));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, {"is not a list of kept settings"}), 1);
    EXPECT_FALSE(fs::exists(dir.Path() / "prefs.sqlite.kept"));
    EXPECT_EQ(Prefs::GetInt("TermsOfUse"), 1);
    Prefs::Close();
  }
}

TEST_F(PrefsFile, OnlyDamageMovesAStoreAside) {
  // Something SQLite cannot open at all (here a folder in the file's place) is not damage: it
  // stays where it is and the run keeps its settings in memory.
  fs::create_directories(dir.Path() / "prefs.sqlite");
  std::ofstream(dir.Path() / "prefs.sqlite" / "keep") << "x";
  testio::LogCapture log;
  EXPECT_FALSE(Prefs::Open(dir.Path()));
  EXPECT_FALSE(Prefs::IsOpenOnDisk());
  EXPECT_EQ(CountCorruptCopies(dir.Path()), 0);
  EXPECT_TRUE(fs::exists(dir.Path() / "prefs.sqlite" / "keep"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error, {"cannot be opened", "untouched"}), 1);
}
