#pragma once

#include <chrono>
#include <functional>
#include <string>

typedef struct _XDisplay Display;

namespace vchost
{
/** A plug-in's editor in a window of the host, as a Linux DAW shows it, whatever the plug-in's format: the
 *  host's top-level X11 window is the parent of the editor, the host's loop serves the editor (the format
 *  says how), and input is played with XTest as a user would give it. Needs an X display (DISPLAY);
 *  failures throw std::runtime_error. UI thread only. */
class HostedEditor
{
public:
  virtual ~HostedEditor();
  HostedEditor(const HostedEditor&) = delete;
  HostedEditor& operator=(const HostedEditor&) = delete;

  /** Opens the editor in a new host window of the editor's size. */
  virtual void Open() = 0;
  /** Closes the editor and destroys the host window; nothing when closed. */
  virtual void Close() = 0;
  virtual bool IsOpen() const noexcept = 0;
  int Width() const noexcept { return mWidth; }
  int Height() const noexcept { return mHeight; }

  /** Runs the host's loop for the given time. */
  void Run(int milliseconds);
  /** Runs the loop until done() holds or the time is up; returns done(). */
  bool RunUntil(const std::function<bool()>& done, int timeoutMs);

  // Input at window coordinates of the editor, given through the X server.
  enum EModifier
  {
    kNone = 0,
    kShift = 1,
    kCtrl = 2,
    kAlt = 4
  };
  void Click(int x, int y, int button = 1, int modifiers = kNone);
  void DoubleClick(int x, int y);
  void Drag(int x1, int y1, int x2, int y2, int modifiers = kNone);
  /** Types plain text (letters, digits, . , - / space). */
  void Type(const std::string& text);
  /** Presses a named key ("Return", "Escape", "BackSpace", ...). */
  void Key(const std::string& name);

  /** Writes what the window shows as a PNG file (beside the target, then over it); false with *error set
   *  when it cannot. */
  bool Screenshot(const std::string& path, std::string* error = nullptr);

protected:
  using Clock = std::chrono::steady_clock;

  /** Opens the host's connection to the X server; throws without a display or XTest. */
  HostedEditor();

  /** One turn of the host's loop for the editor: waits at most until `until` for what the editor needs. */
  virtual void Serve(Clock::time_point until) = 0;

  /** The host's top-level window, mapped, of the given size; the editor's parent. */
  void CreateHostWindow(int width, int height);
  void DestroyHostWindow();
  /** The host follows the editor's size request. */
  void ResizeHostWindow(int width, int height);

  Display* mDisplay = nullptr;
  unsigned long mWindow = 0;
  int mWidth = 0;
  int mHeight = 0;

private:
  void MoveTo(int x, int y);
  void Modifiers(int modifiers, bool press);
  void PressKeysym(unsigned long keysym, bool shift);
};
} // namespace vchost
