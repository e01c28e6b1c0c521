// userdefs.cfg through the real binary: a byte-order mark changes nothing,
// and bad settings leave progs.dat as it was. What the settings store in each
// slot is held to the golden game directories (golden_test.cpp).
#include <gtest/gtest.h>

#include <string>

#include "game_dir.h"
#include "image_diff.h"
#include "progs_builder.h"
#include "run_tool.h"
#include "settings_cases.h"
#include "tool_messages.h"

namespace {

// A userdefs.cfg saved with a UTF-8 byte-order mark gives the same progs.dat
// as the same file without it, and its errors name the same lines.
TEST(Settings, AByteOrderMarkChangesNothing) {
  const std::string mark = "\xEF\xBB\xBF";
  Bytes sample = read_file(VARNEL_SOURCE_DIR "/examples/userdefs.cfg");
  const std::string texts[] = {
      std::string(sample.begin(), sample.end()),
      "// maps\r\nUSER_MAP1 = \"dm1\";\r\nUSER_MAP2 = \"dm2\" ;\r\n",
      "\n\nUSER_MOTD6_1 = \"x\";",
  };
  const Progs progs = complete_progs();
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 40));
    Game plain(progs.bytes, text), marked(progs.bytes, mark + text);
    RunResult without = plain.run();
    RunResult with = marked.run();
    EXPECT_EQ(with.status, without.status);
    EXPECT_EQ(with.out, without.out);
    EXPECT_EQ(with.err, without.err);
    EXPECT_EQ(image_difference(marked.progs_now(), plain.progs_now(), places_of(progs)), "");
    if (without.status != 0) {
      EXPECT_EQ(marked.progs_untouched(), "");
    }
  }
}

// The refused texts of the shared list that run end to end: the parser's
// message on standard error, and progs.dat not written at all.
TEST(Settings, BadSettingsLeaveProgsDatUnchanged) {
  const Bytes progs = complete_progs().bytes;
  for (const RefusedSettings& c : refused_settings()) {
    if (!c.end_to_end) continue;
    SCOPED_TRACE(c.name);
    Game game(progs, c.text);
    RunResult result = game.run();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, kReading);
    EXPECT_EQ(result.err, "Error: " + c.message);
    EXPECT_EQ(game.progs_untouched(), "");
    EXPECT_EQ(game.settings_untouched(), "");
  }
}

}  // namespace
