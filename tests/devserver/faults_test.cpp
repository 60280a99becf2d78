// The stand-in's fault switches as the command line and the control request give them.
#include "Faults.h"

#include <gtest/gtest.h>

#include "engine/core/Json.h"

using devserver::Fault;
using devserver::FaultKind;
using devserver::Faults;

// Each case lists all parsed fields, so it also pins what an omitted option becomes.
// "/user/init=deep:100000" gives size 100000 and leaves status 500 and count -1, while a body
// fault starts from status 200 until ",status=417" replaces it.
TEST(FaultSwitches, TextFormReadsEveryKindAndOption) {
  struct Case {
    const char* text;
    FaultKind kind;
    int status, size, count;
    bool after, plain;
    const char* body;
  } cases[] = {
      {"/userdata/all_gzip=status:412,plain,count=1", FaultKind::Status, 412, 0, 1, false, true, ""},
      {"/user/init=deep:100000", FaultKind::Deep, 500, 100000, -1, false, false, ""},
      {"*=huge:31457280,count=2", FaultKind::Huge, 500, 31457280, 2, false, false, ""},
      {"/user/init=body:{},count=1", FaultKind::Body, 200, 0, 1, false, false, "{}"},
      {"/mission/init=body:{\"error\":\"x\"},status=417,after", FaultKind::Body, 417, 0, -1, true, false,
       "{\"error\":\"x\"}"},
  };
  for (auto& c : cases) {
    std::string error;
    auto f = Faults::FromText(c.text, error);
    ASSERT_TRUE(f) << c.text << ": " << error;
    EXPECT_EQ(f->kind, c.kind) << c.text;
    EXPECT_EQ(f->status, c.status) << c.text;
    EXPECT_EQ(f->size, c.size) << c.text;
    EXPECT_EQ(f->count, c.count) << c.text;
    EXPECT_EQ(f->after, c.after) << c.text;
    EXPECT_EQ(f->plain, c.plain) << c.text;
    EXPECT_EQ(f->body, c.body) << c.text;
    // The control request's form reads back the same switch.
    auto again = Faults::FromJson(Faults::ToJson(*f), error);
    ASSERT_TRUE(again) << error;
    // The round trip is compared as JSON, after the fields themselves were checked against the
    // case above.
    EXPECT_EQ(Faults::ToJson(*again), Faults::ToJson(*f));
  }
  // In turn: a size of zero, a negative size, no size, a status below 100, and a word that is not
  // among the options. The error string is new for each, so an earlier message cannot satisfy the
  // check.
  for (const char* bad : {"/x=deep:0", "/x=huge:-1", "/x=deep", "/x=body:{},status=99", "/x=status:412,gzip"}) {
    std::string error;
    EXPECT_FALSE(Faults::FromText(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}
