/*
 * Exercises the footer of MainGUI: the about box over the lower-left footer, the LOAD and SAVE
 * buttons, the file prompt they open, the preset path they remember, the messages they send to the
 * plug-in and the failure text they show. The fixture replaces the surface's file prompt with a
 * ScriptedPrompt that logs each offer and returns scripted answers, and its message box with a
 * recorder that answers OK, so no dialog appears. Helpers build temporary paths, snapshot a folder
 * to prove failures write nothing, and empty PATH to reach the case where no dialog program can be
 * found.
 */
#include "EditorFixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

using namespace iplug::igraphics;

namespace
{
// The file prompt seam: records what the editor offered and answers with the next scripted choice
// (an empty choice cancels).
struct ScriptedPrompt
{
  // One offer of the prompt: the name and folder the editor proposed, whether it opens or saves,
  // and the extension filter.
  struct Call
  {
    std::string name;
    std::string dir;
    EFileAction action;
    std::string ext;
  };
  std::vector<Call> calls;
  std::vector<std::string> answers;

  // The returned lambda keeps a pointer to this object, so the ScriptedPrompt must outlive every
  // surface it is installed on. Answers are used front first; once the list is empty each call
  // answers empty, which cancels. Only name is written back, so dir stays as offered.
  IGraphics::PromptForFileFunc Func()
  {
    return [this](WDL_String& name, WDL_String& dir, EFileAction action, const char* ext)
    {
      calls.push_back({name.Get(), dir.Get(), action, ext});
      const std::string answer = answers.empty() ? "" : answers.front();
      if (!answers.empty())
        answers.erase(answers.begin());
      // Returning false is how a cancel is reported to the editor.
      if (answer.empty())
        return false;
      name.Set(answer.c_str());
      return true;
    };
  }
};

class ButtonsTest : public EditorFixture
{
protected:
  struct Shown
  {
    std::string text, caption;
    EMsgBoxType type;
  };

  // Installed on the surface opened by the fixture's constructor; a test that closes and reopens
  // gets a new surface without these functions.
  ButtonsTest()
  {
    ui->SetPromptForFileFunc(prompt.Func());
    ui->SetMessageBoxFunc(
        [this](const char* text, const char* caption, EMsgBoxType type)
        {
          shown.push_back({text, caption, type});
          // Every box is answered OK, as if the user pressed it.
          return kOK;
        });
  }

  // Middles of the LOAD (449 to 547) and SAVE (645 to 743) buttons, whose row runs from 547 to
  // 577.
  void Load() { Click(498.f, 562.f); }
  void Save() { Click(694.f, 562.f); }

  ScriptedPrompt prompt;
  std::vector<Shown> shown;
};

std::string TempPath(const char* name)
{
  return (std::filesystem::temp_directory_path() / (std::string("vc_editor_") + name)).string();
}

/** PATH names only an empty folder for the object's life: no dialog program can be found. */
class NoProgramsOnPath
{
public:
  NoProgramsOnPath()
  {
    const char* old = std::getenv("PATH");
    mOldPath = old ? old : "";
    // The process id in the folder name keeps parallel test processes from sharing it.
    mDir = std::filesystem::temp_directory_path() / ("vc_editor_no_programs_" + std::to_string(getpid()));
    std::filesystem::create_directories(mDir);
    // PATH is overwritten for the whole process until the destructor restores it; a PATH that was
    // unset comes back as an empty one.
    setenv("PATH", mDir.c_str(), 1);
  }
  ~NoProgramsOnPath()
  {
    setenv("PATH", mOldPath.c_str(), 1);
    std::error_code ec;
    // The error_code overload keeps a failed removal in the destructor from throwing.
    std::filesystem::remove_all(mDir, ec);
  }
  // Not copyable: each copy would restore PATH and remove the folder again.
  NoProgramsOnPath(const NoProgramsOnPath&) = delete;
  NoProgramsOnPath& operator=(const NoProgramsOnPath&) = delete;

private:
  std::string mOldPath;
  std::filesystem::path mDir;
};

/** Every entry under a folder with its contents, to show that nothing was touched. */
std::map<std::string, std::string> Snapshot(const std::filesystem::path& dir)
{
  std::map<std::string, std::string> entries;
  // Folders map to a marker text and files to their bytes, so two equal snapshots mean the same
  // names, kinds and contents.
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
  {
    std::string content = "<folder>";
    if (e.is_regular_file())
    {
      std::ifstream in(e.path(), std::ios::binary);
      content.assign(std::istreambuf_iterator<char>(in), {});
    }
    entries[e.path().string()] = content;
  }
  return entries;
}
} // namespace

TEST_F(ButtonsTest, AClickAnywhereOverTheLowerLeftFooterShowsTheAboutBox)
{
  // Over the title, over "Made in Italy", and over the empty ends of the footer; not its top 20 pixels.
  const float points[][2] = {{204, 562}, {204, 582}, {12, 590}, {395, 555}};
  for (const auto& p : points)
    Click(p[0], p[1]);
  // y 540 lies in the footer but above the about control, which starts at 552, so this click must
  // not open the box.
  Click(204, 540);
  // Four boxes, one for each listed point and none for the click at 540.
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].text, "VelmoraCoilwave 1.0.2");
  EXPECT_EQ(shown[0].caption, std::string("Copyright 2022 Velmora\nBuilt on ") + __DATE__);
  EXPECT_EQ(shown[0].type, kMB_OK);
  // The about box never opens a file prompt.
  EXPECT_TRUE(prompt.calls.empty());
}

TEST_F(ButtonsTest, SaveWritesTheFxpFileThatLoadBringsBack)
{
  const std::string path = TempPath("roundtrip.fxp");
  // Removed first so a file left by an earlier run cannot make the existence check pass.
  std::remove(path.c_str());
  plug.GetParam(kTime)->Set(80);
  plug.GetParam(kDryWet)->Set(64);

  prompt.answers = {path};
  Save();
  ASSERT_EQ(prompt.calls.size(), 1u);
  EXPECT_EQ(prompt.calls[0].action, EFileAction::Save);
  // The extension filter is passed without a dot.
  EXPECT_EQ(prompt.calls[0].ext, "fxp");
  EXPECT_STREQ(Gui()->PresetPath().Get(), path.c_str());
  ASSERT_TRUE(std::filesystem::exists(path));
  // The size is pinned, so any change in what is saved fails here.
  EXPECT_EQ(std::filesystem::file_size(path), 84u);
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {};
  in.read(magic, 4);
  // fxp files begin with the chunk magic CcnK.
  EXPECT_EQ(std::string(magic, 4), "CcnK");

  plug.GetParam(kTime)->Set(40);
  plug.GetParam(kDryWet)->Set(10);
  prompt.answers = {path};
  Load();
  ASSERT_EQ(prompt.calls.size(), 2u);
  EXPECT_EQ(prompt.calls[1].action, EFileAction::Open);
  // The load prompt is offered the path just saved as its name.
  EXPECT_EQ(prompt.calls[1].name, path);
  EXPECT_EQ(plug.GetParam(kTime)->Value(), 80.0);
  EXPECT_NEAR(plug.GetParam(kDryWet)->Value(), 64.0, 1e-4);
  // Every parameter is announced after a load: the cache follows.
  EXPECT_EQ(plug.mParamCache[kTime].load(), 80.0);
  EXPECT_TRUE(shown.empty()) << "nothing to report";
  std::remove(path.c_str());
}

TEST_F(ButtonsTest, PromptsStartFromTheLastPathAndCancelsSendNothing)
{
  struct Step
  {
    const char* button;
    const char* answer;
    const char* offeredName;
    const char* offeredDir;
    const char* pathAfter;
  };
  // LOAD offers the whole remembered path as the name and no folder; SAVE offers the part after
  // the last separator as the name and the whole path as the folder.
  const Step steps[] = {
      {"SAVE", "", "", "", ""},                                   // nothing chosen yet
      {"LOAD", "", "", "", ""},                                   // cancelled: path empty
      {"LOAD", "/a/b/warm.fxp", "", "", "/a/b/warm.fxp"},         // file missing: sent all the same
      {"SAVE", "", "warm.fxp", "/a/b/warm.fxp", "/a/b/warm.fxp"}, // cancelled save keeps the path
      {"SAVE", "/c/cold.fxp", "warm.fxp", "/a/b/warm.fxp", "/c/cold.fxp"},
      {"LOAD", "", "/c/cold.fxp", "", ""}, // a cancelled load empties it
  };
  std::vector<std::string> sent;
  // The steps run in order on one editor, each starting from the path the step before left.
  for (const Step& s : steps)
  {
    SCOPED_TRACE(std::string(s.button) + " " + s.answer);
    prompt.answers = {s.answer};
    const size_t before = prompt.calls.size();
    if (std::string(s.button) == "LOAD")
      Load();
    else
      Save();
    ASSERT_EQ(prompt.calls.size(), before + 1);
    EXPECT_EQ(prompt.calls.back().name, s.offeredName);
    EXPECT_EQ(prompt.calls.back().dir, s.offeredDir);
    EXPECT_STREQ(Gui()->PresetPath().Get(), s.pathAfter);
  }
}

TEST_F(ButtonsTest, MessagesCarryTheFullPathWithItsZero)
{
  // A plug-in that records what the buttons send.
  struct Recorder : VelmoraCoilwave
  {
    Recorder() : VelmoraCoilwave(iplug::InstanceInfo{}) {}
    bool OnMessage(int tag, int ctrlTag, int size, const void* data) override
    {
      // Exactly size bytes are copied, so a terminating zero counted in size shows up in data.
      sent.push_back({tag, ctrlTag, std::string(static_cast<const char*>(data), static_cast<size_t>(size))});
      return true;
    }
    struct Msg
    {
      int tag, ctrlTag;
      std::string data;
    };
    std::vector<Msg> sent;
  } rec;
  IGraphicsHeadless surface(rec, 800, 600, 60, 1.f);
  rec.SetUI(&surface, &surface);
  MainGUI gui(&surface, "Velmora Coilwave");
  ScriptedPrompt scripted;
  surface.SetPromptForFileFunc(scripted.Func());

  // Three clicks use the three answers in order: a load, a cancelled save that sends nothing, and
  // a save.
  scripted.answers = {"/x/y/a.fxp", "", "/x/z.fxp"};
  const float clicks[][2] = {{498.f, 562.f}, {694.f, 562.f}, {694.f, 562.f}}; // LOAD, SAVE cancelled, SAVE
  for (const auto& p : clicks)
  {
    surface.OnMouseDown(p[0], p[1], IMouseMod(true));
    surface.OnMouseUp(p[0], p[1], IMouseMod(true));
  }
  // The surface is unbound from rec before the locals go out of scope.
  rec.SetUI(nullptr, nullptr);
  // Only two messages, since the cancelled save sent none.
  ASSERT_EQ(rec.sent.size(), 2u);
  EXPECT_EQ(rec.sent[0].tag, kMsgTagLoadPreset);
  EXPECT_EQ(rec.sent[0].ctrlTag, 0);
  // The data is the path followed by its terminating zero, so size is the length plus one.
  EXPECT_EQ(rec.sent[0].data, std::string("/x/y/a.fxp") + '\0');
  EXPECT_EQ(rec.sent[1].tag, kMsgTagSavePreset);
  EXPECT_EQ(rec.sent[1].data, std::string("/x/z.fxp") + '\0');
}

TEST_F(ButtonsTest, SaveOffersTheTextAfterTheLastSeparatorOfEitherKind)
{
  struct Case
  {
    const char* path;
    const char* name;
  };
  // The name is the text after whichever of '/' and '\\' comes last; no separator gives the whole
  // text and a trailing separator an empty name.
  const Case cases[] = {
      {"/Users/a/Presets/warm.fxp", "warm.fxp"},
      {"C:\\Presets\\warm.fxp", "warm.fxp"},
      {"warm.fxp", "warm.fxp"},
      {"/a/b/", ""},
      {"C:\\x/y\\z.fxp", "z.fxp"},
      {"C:\\x\\y/z.fxp", "z.fxp"},
      {"", ""},
  };
  for (const Case& c : cases)
  {
    WDL_String out;
    MainGUI::DefaultSaveName(c.path, out);
    EXPECT_STREQ(out.Get(), c.name) << c.path;
  }
}

TEST_F(ButtonsTest, AReopenedEditorStartsWithAnEmptyPathAndZeroLevels)
{
  // The loaded path and the lit level belong to the MainGUI, which is rebuilt on Open, so both
  // start over after reopening.
  prompt.answers = {"/a/b/warm.fxp"};
  Load();
  plug.mPeaks[0].store(0.3);
  plug.OnIdle();
  Close();
  Open();
  EXPECT_STREQ(Gui()->PresetPath().Get(), "");
  EXPECT_EQ(Gui()->Levels()[0], 0.0);
}

TEST_F(ButtonsTest, AFailedLoadOrSaveSaysWhyInTheMessageBoxAndTouchesNothing)
{
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("vc_editor_failures_" + std::to_string(getpid()));
  // Cleared first so leftovers from an earlier run do not change the snapshot.
  fs::remove_all(dir);
  // A folder named like a preset, so that both saving and loading meet a directory.
  fs::create_directories(dir / "folder.fxp");
  plug.GetParam(kTime)->Set(77);
  // A valid preset of this plug-in in memory, from which the damaged files below are built.
  const std::vector<uint8_t> own = plug.MakeFXPData();
  auto write = [&](const char* name, const std::string& bytes)
  { std::ofstream(dir / name, std::ios::binary) << bytes; };
  std::string foreign(own.begin(), own.end());
  // The four bytes at offset 16, where an fxp header holds the plug-in ID, are replaced, so the
  // file is well formed but belongs to another plug-in.
  foreign.replace(16, 4, "abcd");
  write("other.fxp", foreign);
  // Only the first 40 bytes, which the load reports as cut short.
  write("cut.fxp", std::string(own.begin(), own.begin() + 40));
  // Plain text without the fxp magic.
  write("notes.fxp", "just some text");
  write("kept.fxp", std::string(own.begin(), own.end()));

  struct Case
  {
    const char* button;
    std::string answer;
    const char* text;
  };
  // /dev/full is a character device: both buttons refuse it as not a regular file, and the message
  // names only its last part, full.
  const Case cases[] = {
      {"SAVE", "/dev/full", "Could not save full:\nNot a regular file"},
      {"SAVE", (dir / "folder.fxp").string(), "Could not save folder.fxp:\nIs a directory"},
      {"SAVE", (dir / "missing" / "a.fxp").string(), "Could not save a.fxp:\nNo such file or directory"},
      {"LOAD", (dir / "none.fxp").string(), "Could not load none.fxp:\nNo such file or directory"},
      {"LOAD", (dir / "folder.fxp").string(), "Could not load folder.fxp:\nIs a directory"},
      {"LOAD", (dir / "other.fxp").string(), "Could not load other.fxp:\nNot a preset of this plug-in"},
      {"LOAD", (dir / "cut.fxp").string(), "Could not load cut.fxp:\nThe file is cut short"},
      {"LOAD", (dir / "notes.fxp").string(), "Could not load notes.fxp:\nNot a preset file"},
      {"LOAD", "/dev/full", "Could not load full:\nNot a regular file"},
  };
  // The cache and the snapshot are taken first, so a failure that announced parameters or wrote a
  // file shows up after the loop.
  const double cachedTime = plug.mParamCache[kTime].load();
  const auto before = Snapshot(dir);
  for (const Case& c : cases)
  {
    SCOPED_TRACE(std::string(c.button) + " " + c.answer);
    shown.clear();
    prompt.answers = {c.answer};
    if (std::string(c.button) == "LOAD")
      Load();
    else
      Save();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, c.text);
    EXPECT_EQ(shown[0].caption, "VelmoraCoilwave");
    EXPECT_EQ(shown[0].type, kMB_OK);
  }
  EXPECT_EQ(plug.GetParam(kTime)->Value(), 77.0);
  EXPECT_EQ(plug.mParamCache[kTime].load(), cachedTime) << "nothing announced";
  EXPECT_EQ(Snapshot(dir), before);
  // The device is still a character file, so the failed save did not replace it.
  EXPECT_TRUE(fs::is_character_file("/dev/full"));

  // The good file still loads, silently.
  shown.clear();
  prompt.answers = {(dir / "kept.fxp").string()};
  // Time is moved to 40 so that loading kept.fxp visibly restores 77.
  plug.GetParam(kTime)->Set(40);
  Load();
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(plug.GetParam(kTime)->Value(), 77.0);
  fs::remove_all(dir);
}

TEST_F(ButtonsTest, AFailureMessageShowsTheFileNameAndKeepsItsLineShort)
{
  struct Case
  {
    EFileAction action;
    const char* path;
    const char* why;
    const char* text;
  };
  // A long name loses its middle, cut on whole UTF-8 characters ("\xc3\xa9", "\xc3\xbc" are two bytes).
  const Case cases[] = {
      {EFileAction::Save, "/a/b/warm.fxp", "No space left on device",
       "Could not save warm.fxp:\nNo space left on device"},
      {EFileAction::Open, "C:\\p\\cold.fxp", "Not a preset file",
       "Could not load cold.fxp:\nNot a preset file"},
      {EFileAction::Open, "/a/b/", "Is a directory", "Could not load /a/b/:\nIs a directory"},
      {EFileAction::Open, "x.fxp", "", "Could not load x.fxp:\nUnknown error"},
      {EFileAction::Save,
       "/p/aaaaaaaaaaaaa\xc3\xa9"
       "bbbbbbbbbbbbbbbbbbbb\xc3\xbc"
       "cccccccca.fxp",
       "Read-only file system", "Could not save aaaaaaaaaaaaa...cccccccca.fxp:\nRead-only file system"},
  };
  // Open gives load and Save gives save in the text, an empty reason becomes Unknown error, and a
  // path ending in a separator is shown whole. In the long case the head keeps the 13 a's and
  // drops the two-byte character after them whole, and the tail keeps cccccccca.fxp.
  for (const Case& c : cases)
    EXPECT_EQ(MainGUI::PresetFileFailureText(c.action, c.path, c.why), c.text) << c.path;
}

TEST_F(ButtonsTest, WithoutADialogProgramLoadAndSaveSayWhatToInstall)
{
  NoProgramsOnPath noPrograms;
  // Without the scripted prompt the surface falls back to its own, which needs a dialog program
  // from PATH and finds none.
  ui->SetPromptForFileFunc(nullptr);
  prompt.answers = {"/a/b/warm.fxp"};
  Load();
  Save();
  ASSERT_EQ(shown.size(), 2u);
  for (const Shown& s : shown)
  {
    EXPECT_NE(s.text.find("install zenity or kdialog"), std::string::npos) << s.text;
    EXPECT_EQ(s.caption, "VelmoraCoilwave");
  }
  // No path is remembered when no prompt could be shown.
  EXPECT_STREQ(Gui()->PresetPath().Get(), "");

  // With nothing to show it either, the box is drawn in the editor and holds the clicks until OK.
  ui->SetMessageBoxFunc(nullptr);
  Load();
  ASSERT_TRUE(ui->IsMessageBoxOpen());
  ui->Draw(true);
  // A point inside the drawn box, beside its centred text.
  EXPECT_EQ(ui->GetPixel(225, 300), IColor(255, 240, 240, 240)); // the box, beside its centred lines
  const IRECT ok = ui->GetMessageBoxButtonRect();
  Click(ok.MW(), ok.MH());
  EXPECT_FALSE(ui->IsMessageBoxOpen());
  // The message box recorder was removed, so the drawn box adds nothing to shown.
  EXPECT_EQ(shown.size(), 2u);
}
