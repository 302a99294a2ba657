/*
 * Keeps the installed tool palette in one atomic pointer, which install replaces and
 * sharedInstance reads.
 */
#include "model/objects/ObjectsToolPaletteServices.h"

#include <atomic>

namespace {
std::atomic<ObjectsToolPaletteServices*> g_palette{nullptr};
}

ObjectsToolPaletteServices* ObjectsToolPaletteServices::sharedInstance() { return g_palette.load(); }

void ObjectsToolPaletteServices::install(ObjectsToolPaletteServices* palette) { g_palette.store(palette); }
