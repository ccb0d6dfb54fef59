#include "GallerySheet.h"

#include "GalleryLook.h"
#include "GalleryPanelControl.h"
#include "IPattern.h"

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
  const int w = std::min(ui.ImageWidth(), cairo_image_surface_get_width(image) - x0);
  const int h = std::min(ui.ImageHeight(), cairo_image_surface_get_height(image) - y0);
  for (int y = 0; y < h; ++y)
  {
    for (int x = 0; x < w; ++x)
    {
      const IColor c = ui.GetPixel(x, y);
      const uint32_t px = 0xff000000u | static_cast<uint32_t>(c.R) << 16 | static_cast<uint32_t>(c.G) << 8 |
                          static_cast<uint32_t>(c.B);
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

float GallerySheet::PanelWidth(const Panel& panel) noexcept
{
  float w = 2.f * kPadding - kCellGap;
  for (const GalleryCell& cell : panel.cells)
    w += cell.Width() + kCellGap;
  return w;
}

float GallerySheet::PanelHeight(const Panel& panel) noexcept
{
  float h = 0.f;
  for (const GalleryCell& cell : panel.cells)
    h = std::max(h, cell.Height());
  return GalleryPanelControl::kHeadingHeight + h + kPadding;
}

float GallerySheet::RowHeight(const std::vector<Panel>& row) noexcept
{
  float h = 0.f;
  for (const Panel& panel : row)
    h = std::max(h, PanelHeight(panel));
  return h;
}

float GallerySheet::RowWidth(const std::vector<Panel>& row) noexcept
{
  float w = -kPanelGap;
  for (const Panel& panel : row)
    w += PanelWidth(panel) + kPanelGap;
  return w;
}

int GallerySheet::Width() const noexcept
{
  float w = 0.f;
  for (const auto& row : mRows)
    w = std::max(w, RowWidth(row));
  return static_cast<int>(std::ceil(w + 2.f * kMargin));
}

int GallerySheet::Height() const noexcept
{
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
  float y = kMargin;
  for (auto& row : mRows)
  {
    const float rowHeight = RowHeight(row);
    float x = kMargin;
    for (Panel& panel : row)
    {
      const float w = PanelWidth(panel);
      ui->AttachControl(new GalleryPanelControl(IRECT(x, y, x + w, y + rowHeight), panel.title, panel.blurb));
      float cx = x + kPadding;
      for (GalleryCell& cell : panel.cells)
      {
        placed.push_back({&cell, cx, y + GalleryPanelControl::kHeadingHeight});
        cx += cell.Width() + kCellGap;
      }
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
  cairo_surface_flush(image.get());
  Paste(*ui, image.get(), 0, 0);
  plug.SetUI(nullptr, nullptr);
  ui.reset();

  // Whole design pixels keep each picture on whole device pixels at every scale of the sheet.
  for (const Placed& p : placed)
  {
    p.cell->Render(scale, mResourceDir);
    Paste(*p.cell->Surface(), image.get(), static_cast<int>(std::lround(p.x * scale)),
          static_cast<int>(std::lround(p.y * scale)));
  }
  cairo_surface_mark_dirty(image.get());
  const cairo_status_t status = cairo_surface_write_to_png(image.get(), path.c_str());
  if (status != CAIRO_STATUS_SUCCESS)
  {
    error = "cannot write " + path + ": " + cairo_status_to_string(status);
    return false;
  }
  return true;
}
