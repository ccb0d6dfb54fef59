#pragma once

#include "GalleryCell.h"

#include <string>
#include <vector>

/** The gallery's sheet: rows of panels, one per class, each holding that class's pictures side by side. It
 *  draws the panels on a surface of its own, renders every picture at the same scale and pastes it in, and
 *  writes the whole as one PNG. Runs on one thread, which stands in for the UI thread. */
class GallerySheet
{
public:
  struct Panel
  {
    std::string title;
    std::string blurb;
    std::vector<GalleryCell> cells;
  };

  static constexpr float kMargin = 14.f;
  static constexpr float kPanelGap = 12.f;
  static constexpr float kPadding = 10.f;
  static constexpr float kCellGap = 8.f;

  explicit GallerySheet(std::string resourceDir);

  /** A row of panels under the rows already added. */
  void AddRow(std::vector<Panel> row);

  /** Size at scale 1, in pixels. */
  int Width() const noexcept;
  int Height() const noexcept;

  /** Renders the sheet at the draw scale (the image is the size times the scale, rounded down) and writes
   * it to path. False with a message in error when it cannot. */
  bool Write(const std::string& path, float scale, std::string& error);

private:
  static float PanelWidth(const Panel& panel) noexcept;
  static float PanelHeight(const Panel& panel) noexcept;
  static float RowHeight(const std::vector<Panel>& row) noexcept;
  static float RowWidth(const std::vector<Panel>& row) noexcept;

  std::string mResourceDir;
  std::vector<std::vector<Panel>> mRows;
};
