/*
 * Lays out rows of titled panels, each holding a grid of picture cells, and renders the result to
 * one PNG. Every size helper rests on CellOrigins: panel, row and sheet sizes all come from it at
 * scale 1. Write calls it again with each panel's stretched content width to place the cells.
 * Write draws the panel boxes on a headless surface and copies that frame into a cairo RGB image.
 * It then renders each cell at the same scale and pastes it over its place before writing the
 * file.
 */
#include "GallerySheet.h"

#include "GalleryLook.h"
#include "GalleryPanelControl.h"
#include "IPattern.h"

#include "PngFile.h"
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

using namespace iplug::igraphics;

namespace
{
// Lets a unique_ptr own a cairo surface, so the image is destroyed on every return path out of
// Write.
struct SurfaceDeleter
{
  void operator()(cairo_surface_t* s) const noexcept { cairo_surface_destroy(s); }
};
using Image = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

/** Copies a surface's last frame into the image with its top-left at device pixel (x0, y0). The frames are
 *  opaque (every surface paints black under its controls), so the image needs no alpha. */
void Paste(const IGraphics& ui, cairo_surface_t* image, int x0, int y0)
{
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  // Clips the copy to the image, so a surface reaching past the right or bottom edge loses only
  // its overhang.
  const int w = std::min(ui.ImageWidth(), cairo_image_surface_get_width(image) - x0);
  const int h = std::min(ui.ImageHeight(), cairo_image_surface_get_height(image) - y0);
  for (int y = 0; y < h; ++y)
  {
    for (int x = 0; x < w; ++x)
    {
      const IColor c = ui.GetPixel(x, y);
      // Packs the colour as 0xffRRGGBB, the 32-bit pixel word that CAIRO_FORMAT_RGB24 uses.
      const uint32_t px = 0xff000000u | static_cast<uint32_t>(c.R) << 16 | static_cast<uint32_t>(c.G) << 8 |
                          static_cast<uint32_t>(c.B);
      // Rows are addressed by stride, because cairo may pad a row beyond width * 4 bytes.
      std::memcpy(data + static_cast<size_t>(y0 + y) * stride + static_cast<size_t>(x0 + x) * 4, &px, 4);
    }
  }
}
} // namespace

GallerySheet::GallerySheet(std::string resourceDir) : mResourceDir(std::move(resourceDir)) {}

void GallerySheet::AddRow(std::vector<Panel> row)
{
  mRows.push_back(std::move(row));
}

std::vector<GallerySheet::Origin> GallerySheet::CellOrigins(const Panel& panel, float& width, float& height,
                                                            float contentWidth)
{
  std::vector<Origin> origins;
  // A columns value of 0 puts all cells on one line; with 5 cells and columns 2, the lines hold 2,
  // 2 and 1 cells.
  const size_t perLine = panel.columns > 0 ? static_cast<size_t>(panel.columns) : panel.cells.size();
  width = 0.f;
  height = 0.f;
  for (size_t first = 0; first < panel.cells.size(); first += perLine)
  {
    const size_t last = std::min(first + perLine, panel.cells.size());
    // Starts at minus one gap, so n cells add only the n - 1 gaps between them.
    float lineWidth = -kCellGap;
    for (size_t i = first; i < last; ++i)
      lineWidth += panel.cells[i].Width() + kCellGap;
    // Spare width goes around the cells in equal parts (half a part at each end), on whole pixels.
    const float part = std::max(0.f, contentWidth - lineWidth) / static_cast<float>(last - first);
    // Example: content width 200 and two 60-wide cells give lineWidth 128 and part 36, so the
    // cells start at x 18 and 18 + 60 + 8 + 36 = 122. With the default content width of 0, part is
    // 0 and the cells sit packed from x 0.
    float x = part / 2.f, lineHeight = 0.f;
    for (size_t i = first; i < last; ++i)
    {
      origins.push_back({std::round(x), height});
      x += panel.cells[i].Width() + kCellGap + part;
      lineHeight = std::max(lineHeight, panel.cells[i].Height());
    }
    // The reported width is the widest line's natural width, without any spread.
    width = std::max(width, lineWidth);
    height += lineHeight + kCellGap;
  }
  // Drops the gap added after the last line; the max keeps a panel with no cells at height 0
  // rather than -8.
  height = std::max(0.f, height - kCellGap);
  return origins;
}

float GallerySheet::PanelWidth(const Panel& panel)
{
  float w = 0.f, h = 0.f;
  CellOrigins(panel, w, h);
  return w + 2.f * kPadding;
}

float GallerySheet::PanelHeight(const Panel& panel)
{
  float w = 0.f, h = 0.f;
  CellOrigins(panel, w, h);
  // There is padding below the cells only; the heading height stands in for top padding.
  return GalleryPanelControl::kHeadingHeight + h + kPadding;
}

float GallerySheet::RowHeight(const std::vector<Panel>& row)
{
  float h = 0.f;
  for (const Panel& panel : row)
    h = std::max(h, PanelHeight(panel));
  return h;
}

float GallerySheet::RowWidth(const std::vector<Panel>& row)
{
  float w = -kPanelGap;
  for (const Panel& panel : row)
    w += PanelWidth(panel) + kPanelGap;
  return w;
}

float GallerySheet::ContentWidth() const
{
  float w = 0.f;
  for (const auto& row : mRows)
    w = std::max(w, RowWidth(row));
  return w;
}

int GallerySheet::Width() const
{
  // Rounded up, so fractional content is never cut off.
  return static_cast<int>(std::ceil(ContentWidth() + 2.f * kMargin));
}

int GallerySheet::Height() const
{
  // Adds margins top and bottom, minus one gap, because n rows have only n - 1 gaps between them.
  float h = 2.f * kMargin - kPanelGap;
  for (const auto& row : mRows)
    h += RowHeight(row) + kPanelGap;
  return static_cast<int>(std::ceil(h));
}

bool GallerySheet::Write(const std::string& path, float scale, std::string& error)
{
  // The panels on the sheet's own surface; each row's panels stretch to the row's height.
  GalleryPlugin plug;
  auto ui = std::make_unique<IGraphicsHeadless>(plug, Width(), Height(), 60, scale);
  plug.SetUI(ui.get(), ui.get());
  ui->SetResourcePath(mResourceDir.c_str());
  GalleryLook::LoadFonts(*ui);
  ui->AttachPanelBackground(IPattern(GalleryLook::kSheet));
  struct Placed
  {
    GalleryCell* cell;
    float x, y;
  };
  std::vector<Placed> placed;
  // Each row is stretched to the widest: its panels share the spare width in proportion to their own.
  const float contentWidth = ContentWidth();
  float y = kMargin;
  for (auto& row : mRows)
  {
    const float rowHeight = RowHeight(row);
    const float natural = RowWidth(row);
    // Only the panels stretch, not the gaps. Example: content 500 and a row of two 200-wide panels
    // (natural 412) gives stretch (500 - 12) / (412 - 12) = 1.22. The first panel becomes 244
    // wide, and the last fills 14 + 500 - 270 = 244.
    const float stretch = (contentWidth - kPanelGap * static_cast<float>(row.size() - 1)) /
                          (natural - kPanelGap * static_cast<float>(row.size() - 1));
    float x = kMargin;
    for (size_t p = 0; p < row.size(); ++p)
    {
      Panel& panel = row[p];
      // The last panel takes whatever is left up to the right margin, so rounding of the earlier
      // panels never leaves the right edges of the rows unequal.
      const float w =
          p + 1 == row.size() ? kMargin + contentWidth - x : std::round(PanelWidth(panel) * stretch);
      const float textWidth = w - 2.f * GalleryPanelControl::kTextInset;
      // Title and blurb are checked against the width between the panel's text insets, after
      // stretching.
      GalleryLook::CheckFits(*ui, GalleryLook::TitleText(), panel.title, textWidth);
      GalleryLook::CheckFits(*ui, GalleryLook::BlurbText(), panel.blurb, textWidth);
      ui->AttachControl(new GalleryPanelControl(IRECT(x, y, x + w, y + rowHeight), panel.title, panel.blurb));
      float cw = 0.f, ch = 0.f;
      // Cells are spread against the stretched content width, so a wider panel shares its spare
      // room among its cells.
      const std::vector<Origin> origins = CellOrigins(panel, cw, ch, w - 2.f * kPadding);
      // Stores pointers into mRows' cells, which stay put because the rows are not changed until
      // the cells have been rendered below.
      for (size_t i = 0; i < panel.cells.size(); ++i)
        placed.push_back({&panel.cells[i], x + kPadding + origins[i].x,
                          y + GalleryPanelControl::kHeadingHeight + origins[i].y});
      x += w + kPanelGap;
    }
    y += rowHeight + kPanelGap;
  }
  ui->Draw(true);

  Image image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, ui->ImageWidth(), ui->ImageHeight()));
  if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS)
  {
    error = "cannot make an image of " + std::to_string(ui->ImageWidth()) + " x " +
            std::to_string(ui->ImageHeight()) + " pixels";
    return false;
  }
  // Cairo needs a flush before its pixel data is written directly, and mark_dirty afterwards.
  cairo_surface_flush(image.get());
  Paste(*ui, image.get(), 0, 0);
  // The plug-in drops its pointers to the surface before the surface is destroyed; the panel frame
  // is already in the image by then.
  plug.SetUI(nullptr, nullptr);
  ui.reset();

  // Each picture lands on the device pixel nearest its place; at whole scales that is exact.
  for (const Placed& p : placed)
  {
    // Each cell draws on a surface of its own at the sheet's scale, after the sheet's surface is
    // gone.
    p.cell->Render(scale, mResourceDir);
    Paste(*p.cell->Surface(), image.get(), static_cast<int>(std::lround(p.x * scale)),
          static_cast<int>(std::lround(p.y * scale)));
  }
  cairo_surface_mark_dirty(image.get());
  // Gives the writer's result; any message it produces goes into error.
  return vcfiles::WritePngReplacing(image.get(), path, &error);
}
