// The collection's handlers in the window under a virtual X display: the
// question is on the screen before anything runs, "Don't run" runs nothing,
// "Run" is remembered for the next start and asked again once the handler
// line changes, and a handler that never ends is ended with its whole
// process group by Escape and by the close box.
#include <string>

#include <gtest/gtest.h>

#include "host/shared/consent_prompt.h"
#include "sdl_gallery.h"
#include "window_fixture.h"

namespace {

TEST(WindowRun, HandlersAskFirstAndStayUnderTheUsersHand) {
  if (Shell("command -v xvfb-run openbox xprop >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "xvfb-run, openbox or xprop is not installed";
  }
  const std::string pxavu = PXAVU_BINARY_DIR "/pxavu";
  TempFolder root("pxavu-window");
  ASSERT_FALSE(root.Path.empty());
  WriteGallery(root.Path);
  const std::string handler = "sh forever.sh";
  std::ofstream(root.Path + "/gallery.lst") << ".txt\t" << handler
                                            << "\r\n#\r\nstripes\tWarm stripes\r\nrings\tCool rings\r\n";
  std::ofstream(root.Path + "/stripes.txt") << "";
  std::ofstream(root.Path + "/forever.sh") << "sleep 1000 & echo $! $$ > pids\nwait\n";

  const std::string driver = PXAVU_SOURCE_DIR "/tests/host/window_handler_drive.sh";
  int status = Shell("COMSPEC='" PXAVU_SOURCE_DIR "/tools/dos-shell' xvfb-run -a -s '-screen 0 1280x1024x24' sh '" +
                     driver + "' '" + pxavu + "' '" + root.Path + "' >'" + root.Path + "/drive.txt' 2>&1");
  std::string log = FileText(root.Path + "/drive.txt") + FileText(root.Path + "/stderr.txt");
  EXPECT_EQ(status, 0) << log;
  for (const char* step : {"ok: a)", "ok: b)", "ok: c)", "ok: d)"}) EXPECT_NE(log.find(step), std::string::npos) << log;
  for (const char* run : {"a", "b", "c", "d"}) {
    EXPECT_EQ(FileText(root.Path + "/exit_" + run), "0\n") << "run " << run << "\n" << log;
  }

  // The question with its two buttons was on the screen, and was not while
  // the remembered handler ran.
  ConsentPrompt prompt = DrawConsentPrompt("gallery.lst", {{".txt", handler}});
  const struct {
    const char* Shot;
    bool Asked;
  } shots[] = {{"prompt_a.png", true}, {"prompt_d.png", true}, {"running_c.png", false}};
  for (const auto& shot : shots) {
    Rgb shown;
    ASSERT_TRUE(ReadPng(root.Path + "/" + shot.Shot, shown)) << shot.Shot << "\n" << log;
    const PromptButton& run = prompt.Run;
    const PromptButton& dontRun = prompt.DontRun;
    EXPECT_EQ(shown.At(run.X + 4, run.Y + 4) == 0x2E5A2E, shot.Asked) << shot.Shot;
    EXPECT_EQ(shown.At(dontRun.X + 4, dontRun.Y + 4) == 0x5A2E2E, shot.Asked) << shot.Shot;
  }
}

}  // namespace
