/*
 * Tests the desktop file and message dialogs by putting a fake zenity or kdialog script alone on
 * PATH. Each fake records the arguments it was given, one per line, and prints a chosen path or
 * exits with a chosen code. The tests check the arguments passed, how the answer is read back,
 * what happens without any dialog program (the message box is drawn inside the editor), and the
 * signal handling the dialog runs with.
 */
#include "DesktopDialogs.h"
#include "GraphicsFixture.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

using namespace gfxtest;

namespace
{

/** Ignores a signal for its life, as a host may, and restores the earlier handling after. */
class ScopedIgnoredSignal
{
public:
  // Starts from a zero-filled sigaction so the mask and flags are empty, then sets the handler to
  // ignore.
  explicit ScopedIgnoredSignal(int signal) : mSignal(signal)
  {
    struct sigaction ignore
    {
    };
    ignore.sa_handler = SIG_IGN;
    // Saves the earlier handling in mPrevious so the destructor can put it back.
    sigaction(mSignal, &ignore, &mPrevious);
  }
  ~ScopedIgnoredSignal() { sigaction(mSignal, &mPrevious, nullptr); }
  // Not copyable, so the earlier handling is restored only once.
  ScopedIgnoredSignal(const ScopedIgnoredSignal&) = delete;
  ScopedIgnoredSignal& operator=(const ScopedIgnoredSignal&) = delete;

private:
  int mSignal;
  struct sigaction mPrevious
  {
  };
};

/** A folder holding a stand-in dialog program, put alone on PATH for the test's life. */
class FakeDialogPath
{
public:
  /** script: body of a /bin/sh script; its arguments are written one per line to args.txt. */
  FakeDialogPath(const char* program, const std::string& script)
  {
    char tmpl[] = "/tmp/vc-dialogs-XXXXXX";
    // mkdtemp creates a unique folder by replacing the X's in tmpl in place, and mDir keeps a copy
    // of that name.
    mDir = mkdtemp(tmpl);
    const std::string path = mDir + "/" + program;
    // Each argument is appended to args.txt on its own line, so an argument that contains a
    // newline reads back as two entries.
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << mDir
                        << "/args.txt'; done\n"
                        << script << "\n";
    chmod(path.c_str(), 0755);
    const char* old = std::getenv("PATH");
    mOldPath = old ? old : "";
    // PATH holds only this folder, so only the fake can be found under the dialog program's name.
    setenv("PATH", mDir.c_str(), 1);
  }
  ~FakeDialogPath()
  {
    setenv("PATH", mOldPath.c_str(), 1);
    std::remove((mDir + "/args.txt").c_str());
    std::remove((mDir + "/zenity").c_str());
    std::remove((mDir + "/kdialog").c_str());
    rmdir(mDir.c_str());
  }
  // Returns the recorded arguments; when the program never ran there is no file and the list is
  // empty.
  std::vector<std::string> Args() const
  {
    std::ifstream in(mDir + "/args.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }

private:
  std::string mDir;
  std::string mOldPath;
};

} // namespace

TEST(DesktopDialogs, FilePromptRunsZenityWithAnArgumentVectorAndReadsTheChosenPath)
{
  struct Case
  {
    EFileAction action;
    const char* script;
    const char* expectName;
    const char* expectDir;
    std::vector<std::string> expectArgs;
  };
  // The start name holds a quote and $(x), and the chosen path holds a space and a semicolon; both
  // come back unchanged, which shows the arguments are passed as a vector and not through a shell.
  const Case cases[] = {
      {EFileAction::Save,
       "echo '/home/u/my presets/a;b.fxp'",
       "/home/u/my presets/a;b.fxp",
       "/home/u/my presets",
       {"--file-selection", "--filename=/start dir/it's $(x).fxp", "--file-filter=*.fxp", "--save",
        "--confirm-overwrite"}},
      {EFileAction::Open,
       "echo /tmp/x.fxp",
       "/tmp/x.fxp",
       "/tmp",
       {"--file-selection", "--filename=/start dir/it's $(x).fxp", "--file-filter=*.fxp"}},
      {EFileAction::Open,
       "exit 1",
       "",
       "/start dir",
       {"--file-selection", "--filename=/start dir/it's $(x).fxp", "--file-filter=*.fxp"}},
  };
  // Cancelling (exit 1) empties the name and keeps the folder; a chosen file sets both the name
  // and its folder.
  for (const Case& c : cases)
  {
    FakeDialogPath fake("zenity", c.script);
    Surface s;
    WDL_String name("it's $(x).fxp"), dir("/start dir");
    s.g->PromptForFile(name, dir, c.action, "fxp");
    EXPECT_STREQ(name.Get(), c.expectName);
    EXPECT_STREQ(dir.Get(), c.expectDir);
    EXPECT_EQ(fake.Args(), c.expectArgs);
  }
}

TEST(DesktopDialogs, KdialogServesWhenZenityIsMissing)
{
  FakeDialogPath fake("kdialog", "echo /k/chosen.fxp");
  Surface s;
  WDL_String name(""), dir("/k");
  s.g->PromptForFile(name, dir, EFileAction::Open, "fxp");
  EXPECT_STREQ(name.Get(), "/k/chosen.fxp");
  // kdialog gets the folder with a trailing slash as its start, and the filter as a glob.
  EXPECT_EQ(fake.Args(), (std::vector<std::string>{"--getopenfilename", "/k/", "*.fxp"}));
}

TEST(DesktopDialogs, WithoutADialogProgramThePromptIsCancelledAndTheMessageBoxIsDrawnInTheEditor)
{
  FakeDialogPath fake("unrelated", "exit 0");
  Surface s(300, 200);
  WDL_String name("a.fxp"), dir("/d");
  // With no dialog program the prompt acts as a cancel: the name is emptied and the folder is
  // kept.
  s.g->PromptForFile(name, dir, EFileAction::Save, "fxp");
  EXPECT_STREQ(name.Get(), "");
  EXPECT_STREQ(dir.Get(), "/d");

  int clicks = 0;
  // A button covering the whole editor shows whether clicks leak through the message box.
  s.g->AttachControl(new IVButtonControl(
      s.g->GetBounds(), [&](IControl*) { ++clicks; }, "under"));
  for (EKey closer : {EKey::Unknown, EKey::Return, EKey::Escape})
  {
    std::vector<EMsgBoxResult> answers;
    // Without a dialog program the box is drawn in the editor and the answer arrives later through
    // the callback, so the call itself returns kNoResult.
    EXPECT_EQ(s.g->ShowMessageBox("Product 1.0.2", "Line one\nLine two", kMB_OK,
                                  [&](EMsgBoxResult r) { answers.push_back(r); }),
              kNoResult);
    ASSERT_TRUE(s.g->IsMessageBoxOpen());
    s.g->Draw();
    EXPECT_EQ(s.g->GetPixel(150, 60), IColor(255, 240, 240, 240)); // the box, over the dimmed editor
    // Clicks outside the box are swallowed, so neither the box nor the button under it reacts.
    s.g->OnMouseDown(20, 20, IMouseMod(true));                     // beside the box: nothing happens
    s.g->OnMouseUp(20, 20, IMouseMod(true));
    EXPECT_TRUE(s.g->IsMessageBoxOpen());
    EXPECT_EQ(clicks, 0);
    // Each pass closes the box a different way: by clicking OK, by Return, or by Escape, and each
    // gives one kOK.
    if (closer == EKey::Unknown)
    {
      const IRECT ok = s.g->GetMessageBoxButtonRect();
      s.g->OnMouseDown(ok.MW(), ok.MH(), IMouseMod(true));
    }
    else
      s.g->OnKeyDown(closer);
    EXPECT_FALSE(s.g->IsMessageBoxOpen());
    EXPECT_EQ(answers, (std::vector<EMsgBoxResult>{kOK}));
  }
}

TEST(DesktopDialogs, MessageBoxShowsTextAndCaption)
{
  FakeDialogPath fake("zenity", "exit 0");
  Surface s;
  EXPECT_EQ(s.g->ShowMessageBox("Product 1.0.2", "Line one\nLine two", kMB_OK), kOK);
  // The caption holds a newline, so its argument reads back as the two entries "--title=Line one"
  // and "Line two".
  EXPECT_EQ(fake.Args(), (std::vector<std::string>{"--info", "--no-markup", "--title=Line one", "Line two",
                                                   "--text=Product 1.0.2"}));
}

TEST(DesktopDialogs, TheSurfaceTellsWhetherItCanAskForAFile)
{
  struct Case
  {
    const char* program;
    bool seam;
    bool can;
  } cases[] = {{"zenity", false, true},
               {"kdialog", false, true},
               {"unrelated", false, false},
               {"unrelated", true, true}};
  for (const Case& c : cases)
  {
    FakeDialogPath fake(c.program, "exit 1");
    Surface s;
    if (c.seam)
      s.g->SetPromptForFileFunc([](WDL_String&, WDL_String&, EFileAction, const char*) { return false; });
    // True when zenity or kdialog is on PATH, or when a prompt function has been set in their
    // place.
    EXPECT_EQ(s.g->CanPromptForFile(), c.can) << c.program << (c.seam ? " with the seam" : "");
  }
}

TEST(DesktopDialogs, AChosenFileIsReadAlsoWhenTheHostIgnoresChildExits)
{
  FakeDialogPath fake("zenity", "echo /tmp/chosen.fxp");
  Surface s;
  WDL_String name("a.fxp"), dir("/tmp");
  {
    // With SIGCHLD ignored the dialog's output must still be read and the chosen path taken.
    ScopedIgnoredSignal ignored(SIGCHLD);
    s.g->PromptForFile(name, dir, EFileAction::Open, "fxp");
  }
  EXPECT_STREQ(name.Get(), "/tmp/chosen.fxp");
}

TEST(DesktopDialogs, TheDialogStartsWithDefaultSignalHandling)
{
  // The script ends itself with SIGTERM; had it inherited the host's "ignore", it would answer a path.
  FakeDialogPath fake("zenity", "kill -TERM $$\necho /tmp/not-after-sigterm.fxp");
  Surface s;
  WDL_String name("a.fxp"), dir("/tmp");
  {
    // The script's own SIGTERM ends it before its echo, so the empty name shows the dialog was not
    // started with the host's ignore.
    ScopedIgnoredSignal ignored(SIGTERM);
    s.g->PromptForFile(name, dir, EFileAction::Open, "fxp");
  }
  EXPECT_STREQ(name.Get(), "");
}

TEST(DesktopDialogs, AFolderTextNamingAFileStartsTheDialogInThatFilesFolder)
{
  struct Case
  {
    const char* dir;
    const char* start;
  };
  // SAVE passes the last chosen file as the folder text.
  const Case cases[] = {{"/tmp", "--filename=/tmp/warm.fxp"},
                        {"/tmp/", "--filename=/tmp/warm.fxp"},
                        {"/a/b/warm.fxp", "--filename=/a/b/warm.fxp"},
                        {"warm.fxp", "--filename=warm.fxp"},
                        {"", "--filename=warm.fxp"}};
  // Folder text and name are joined without a doubled slash; folder text that already ends in the
  // name is used as it is, and empty folder text leaves the name alone.
  for (const Case& c : cases)
  {
    FakeDialogPath fake("zenity", "exit 1");
    Surface s;
    WDL_String name("warm.fxp"), dir(c.dir);
    s.g->PromptForFile(name, dir, EFileAction::Save, "fxp");
    const std::vector<std::string> args = fake.Args();
    ASSERT_GE(args.size(), 2u);
    EXPECT_EQ(args[1], c.start) << c.dir;
    EXPECT_STREQ(dir.Get(), c.dir); // cancelled save keeps the folder text
  }
}
