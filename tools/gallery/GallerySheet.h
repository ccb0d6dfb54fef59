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
    int columns = 0; // cells per line, lines top to bottom; 0: all on one line
  };

  static constexpr float kMargin = 14.f;
  static constexpr float kPanelGap = 12.f;
  static constexpr float kPadding = 10.f;
  static constexpr float kCellGap = 8.f;

  explicit GallerySheet(std::string resourceDir);

  /** A row of panels under the rows already added. */
  void AddRow(std::vector<Panel> row);

  /** Size at scale 1, in pixels. */
  int Width() const;
  int Height() const;

  /** Renders the sheet at the draw scale (the image is the size times the scale, rounded) and writes
   * it to path. False with a message in error when it cannot; throws std::runtime_error when a heading or
   * caption does not fit its place. */
  bool Write(const std::string& path, float scale, std::string& error);

private:
  struct Origin
  {
    float x, y;
  };
  /** Where each cell goes, from the top-left of the panel's content; width and height get the content's
   * size. A content width wider than the cells need spreads each line's cells evenly across it. */
  static std::vector<Origin> CellOrigins(const Panel& panel, float& width, float& height,
                                         float contentWidth = 0.f);
  static float PanelWidth(const Panel& panel);
  static float PanelHeight(const Panel& panel);
  static float RowHeight(const std::vector<Panel>& row);
  static float RowWidth(const std::vector<Panel>& row);
  /** The widest row's width: every row is stretched to it. */
  float ContentWidth() const;

  std::string mResourceDir;
  std::vector<std::vector<Panel>> mRows;
};
