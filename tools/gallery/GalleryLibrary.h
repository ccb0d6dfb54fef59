#pragma once

#include "GallerySheet.h"

/** Fills the sheet with the control library: a panel per class, a few telling states in each. */
class GalleryLibrary
{
public:
  static void AddTo(GallerySheet& sheet);

private:
  static GallerySheet::Panel Knobs();
  static GallerySheet::Panel Toggles();
  static GallerySheet::Panel ThresholdKnobs();
  static GallerySheet::Panel EditBoxes();
  static GallerySheet::Panel Groups();
  static GallerySheet::Panel Graphs();
  static GallerySheet::Panel BarMeters();
  static GallerySheet::Panel RadialMeters();
  static GallerySheet::Panel VUMeters();
};
